/*
 * Reports blank fields before anything else, so the subnet test is only reached once the IP,
 * netmask and gateway all hold octets.
 */
#include "net/static_settings.h"

#include "net/subnet.h"

const char* StaticSettingsProblem(const AddressField& ip, const AddressField& netmask,
                                  const AddressField& gateway) {
  if (ip.blank) return "Please input IP address!";
  if (netmask.blank) return "Please input net mask address!";
  if (gateway.blank) return "Please input gateway address!";
  if (!SameSubnet(ip.octets, gateway.octets, netmask.octets)) return kGatewayOutsideSubnet;
  return nullptr;
}
