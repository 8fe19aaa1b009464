/*
 * Runs the window's four adapter commands against the record whose ip equals
 * g_link.workingAddress, and keeps g_link's share list. Each command first turns that record into
 * a CommandTarget holding its tag and address. With no such record it sends nothing and returns 0.
 * The exchange itself goes through adapter_commands with the window's link and tag. On success the
 * two address commands move both the record and workingAddress to the new address, so the next
 * command still finds the same adapter. Share names are appended at the tail, and a name already
 * in the list is skipped.
 */
#include "net/commands.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "net/adapter_commands.h"
#include "net/address_text.h"
#include "net/discovery.h"
#include "net/window_link.h"

namespace {

// The adapter at g_link.workingAddress as the commands address it, or nothing when no record
// has that address (nothing is then sent).
std::optional<CommandTarget> WorkingTarget() {
  const AdapterRecord* adapter = FindAdapterByAddress(g_link.workingAddress);
  if (!adapter) return std::nullopt;
  CommandTarget target{{}, adapter->ip};
  // The tag travels with the target, so the command carries this adapter's own tag.
  std::copy(adapter->deviceTag, adapter->deviceTag + kTagSize, target.deviceTag.begin());
  return target;
}

// The adapter at g_link.workingAddress now answers at newIp: bring its record's address, and the
// address bytes of its DeviceTag, up to date.
void MoveAdapterAddress(AdapterRecord* adapter, const char* newIp) {
  if (!adapter) return;
  uint8_t octets[4];
  // Bytes 6 to 9 of the tag hold the address, first octet first. When the new text does not parse,
  // the tag keeps its old bytes while the ip text still changes.
  if (ParseAddressText(newIp, octets)) std::memcpy(adapter->deviceTag + 6, octets, 4);
  CopyText(adapter->ip, newIp);
}

}  // namespace

int32_t AdminLogin() {
  const std::optional<CommandTarget> target = WorkingTarget();
  if (!target) return 0;
  return LogInToAdapter(WindowLink(), WindowClientTag(), *target, g_link.credentials);
}

int32_t FetchShareList() {
  // The list is emptied before the target check, so any failure leaves it empty rather than
  // holding the previous adapter's shares.
  ClearShareList(g_link.shareList);
  const std::optional<CommandTarget> target = WorkingTarget();
  if (!target) return 0;
  const auto names = ReadShareList(WindowLink(), WindowClientTag(), *target);
  if (!names) return 0;
  // A name repeated in the reply is kept once; for example, a reply of a, b, a gives two records,
  // a then b.
  for (const std::string& name : *names)
    if (!ShareListHasName(name.c_str())) AppendShare(name.c_str());
  return 1;
}

int32_t EnableDhcp() {
  const std::optional<CommandTarget> target = WorkingTarget();
  if (!target) return 0;
  const std::optional<std::string> newIp = RequestDhcp(WindowLink(), WindowClientTag(), *target);
  if (!newIp) return 0;
  // The record must be looked up before workingAddress changes below, because the lookup still
  // needs the old address.
  MoveAdapterAddress(FindAdapterByAddress(g_link.workingAddress), newIp->c_str());
  CopyText(g_link.workingAddress, newIp->c_str());
  return 1;
}

int32_t SetStaticAddress() {
  const std::optional<CommandTarget> target = WorkingTarget();
  if (!target) return 0;
  const PendingSettings& settings = g_link.pendingSettings;
  if (!RequestStaticAddress(WindowLink(), WindowClientTag(), *target, settings)) return 0;
  // The lookup uses the old address, which is still in workingAddress. The record then takes the
  // new netmask and gateway before its address moves.
  AdapterRecord* adapter = FindAdapterByAddress(g_link.workingAddress);
  if (adapter) {
    CopyText(adapter->netmask, settings.newNetmask);
    CopyText(adapter->gateway, settings.newGateway);
  }
  MoveAdapterAddress(adapter, settings.newIp);
  CopyText(g_link.workingAddress, settings.newIp);
  return 1;
}

std::unique_ptr<ShareRecord> NewShareRecord() {
  // With nothrow, a failed allocation gives null instead of throwing, and AppendShare then drops
  // the name.
  return std::unique_ptr<ShareRecord>(new (std::nothrow) ShareRecord());
}

int ShareListIsEmpty() {
  return g_link.shareList.count == 0 ? 1 : 0;
}

void AppendShare(const char* name) {
  std::unique_ptr<ShareRecord> record = NewShareRecord();
  if (!record) return;
  CopyText(record->name, name);

  LinkAtTail(g_link.shareList, std::move(record));
}

int ShareListHasName(const char* name) {
  if (ShareListIsEmpty()) return 0;
  for (const ShareRecord* record = g_link.shareList.head.get(); record;
       record = record->next.get()) {
    if (std::strcmp(record->name, name) == 0) return 1;
  }
  return 0;
}
