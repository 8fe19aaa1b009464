#pragma once
// The clients logged in to one adapter, by client tag, with the time of their last accepted
// login. A login lasts a minute; expired ones are dropped as time goes on, and only the latest
// kMaxLogins are kept, so that clients with ever new tags cannot make the table grow.

#include <cstddef>
#include <cstdint>
#include <map>

#include "sim/requests.h"

constexpr int64_t kLoginLifetimeMs = 60 * 1000;
constexpr size_t kMaxLogins = 1024;

class LoginTable {
 public:
  // Starts or renews the client's login; when the table is full the oldest login gives way.
  void Accept(const Tag& client, int64_t nowMs);
  void End(const Tag& client);
  bool Active(const Tag& client, int64_t nowMs) const;
  // Forgets the logins older than the lifetime. Cheap: the oldest come first.
  void DropExpired(int64_t nowMs);
  size_t Size() const { return orderOf_.size(); }

 private:
  struct Login {
    Tag client;
    int64_t atMs;
  };
  void EndOldest();

  // By the order of acceptance, which is the order of login times.
  std::map<uint64_t, Login> oldestFirst_;
  std::map<Tag, uint64_t> orderOf_;
  uint64_t nextOrder_ = 0;
};
