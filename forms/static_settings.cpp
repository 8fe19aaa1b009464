/*
 * Runs the two checks Apply makes on a new static address: the warning for the first blank field,
 * then whether the gateway falls in the new address's subnet, which SameSubnet decides from the
 * octets.
 */
#include "forms/static_settings.h"

#include "net/subnet.h"

const char* BlankFieldWarning(const AddressField& ip, const AddressField& netmask,
                              const AddressField& gateway) {
  if (ip.blank) return "Please input IP address!";
  if (netmask.blank) return "Please input net mask address!";
  if (gateway.blank) return "Please input gateway address!";
  return nullptr;
}

bool GatewayInSubnet(const AddressField& ip, const AddressField& netmask,
                     const AddressField& gateway) {
  return SameSubnet(ip.octets, gateway.octets, netmask.octets);
}
