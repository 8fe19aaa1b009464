/*
 * Keeps each client's latest login in two maps that hold the same clients: tag to acceptance
 * number, and number to login, so the first entry is the oldest. Each change updates both maps.
 */
#include "sim/login_table.h"

namespace {

bool Expired(int64_t atMs, int64_t nowMs) {
  return nowMs - atMs > kLoginLifetimeMs;
}

}  // namespace

void LoginTable::Accept(const Tag& client, int64_t nowMs) {
  // Ending the old login first moves a renewing client to the newest place, and keeps it from
  // counting against a full table.
  End(client);
  if (orderOf_.size() == kMaxLogins) EndOldest();
  orderOf_[client] = nextOrder_;
  oldestFirst_[nextOrder_++] = {client, nowMs};
}

void LoginTable::End(const Tag& client) {
  const auto known = orderOf_.find(client);
  if (known == orderOf_.end()) return;
  oldestFirst_.erase(known->second);
  orderOf_.erase(known);
}

bool LoginTable::Active(const Tag& client, int64_t nowMs) const {
  const auto known = orderOf_.find(client);
  return known != orderOf_.end() && !Expired(oldestFirst_.at(known->second).atMs, nowMs);
}

void LoginTable::DropExpired(int64_t nowMs) {
  while (!oldestFirst_.empty() && Expired(oldestFirst_.begin()->second.atMs, nowMs)) EndOldest();
}

void LoginTable::EndOldest() {
  orderOf_.erase(oldestFirst_.begin()->second.client);
  oldestFirst_.erase(oldestFirst_.begin());
}
