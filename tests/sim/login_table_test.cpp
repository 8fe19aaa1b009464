// The login table: a minute per login, and no more than kMaxLogins kept.

#include "sim/login_table.h"

#include <gtest/gtest.h>

namespace {

// A distinct client tag for each number.
Tag Client(size_t number) {
  Tag tag{};
  // Writes the number's bytes lowest first into the tag's leading bytes and leaves the rest zero,
  // so 258 gives 2, 1, 0, …, and no two numbers share a tag.
  for (size_t i = 0; i < sizeof number; ++i) tag[i] = uint8_t(number >> (8 * i));
  return tag;
}

TEST(LoginTable, KeepsTheLatestLoginsWhenFull) {
  constexpr size_t kBeyond = 100;
  LoginTable logins;
  // Client i logs in at time i, so once the table is full each new login pushes out the oldest;
  // the first kBeyond clients, 0 through 99, are the ones gone.
  for (size_t i = 0; i < kMaxLogins + kBeyond; ++i) logins.Accept(Client(i), int64_t(i));
  EXPECT_EQ(logins.Size(), kMaxLogins);

  const int64_t now = kMaxLogins + kBeyond;
  const struct {
    size_t client;
    bool active;
  } cases[] = {
      {0, false},
      {kBeyond - 1, false},
      {kBeyond, true},
      {kMaxLogins + kBeyond - 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(logins.Active(Client(c.client), now), c.active) << c.client;
}

TEST(LoginTable, ARenewedLoginCountsFromItsRenewal) {
  LoginTable logins;
  logins.Accept(Client(0), 0);
  for (size_t i = 1; i < kMaxLogins; ++i) logins.Accept(Client(i), 1);
  // The renewal refreshes client 0's entry rather than adding one, which leaves client 1 the
  // oldest, since it logged in at time 1 before the others of that time.
  logins.Accept(Client(0), 2);
  logins.Accept(Client(kMaxLogins), 3);  // full: the oldest login, no longer client 0's, goes

  // A login still counts at exactly its renewal time plus kLoginLifetimeMs.
  EXPECT_TRUE(logins.Active(Client(0), 2 + kLoginLifetimeMs));
  EXPECT_FALSE(logins.Active(Client(1), 3));
  EXPECT_TRUE(logins.Active(Client(2), 3));
  EXPECT_EQ(logins.Size(), kMaxLogins);
}

TEST(LoginTable, ExpiredLoginsAreDroppedAsTimeGoesOn) {
  const struct {
    int64_t now;
    size_t kept;
  } cases[] = {
      {20, 3},
      {kLoginLifetimeMs, 3},
      {kLoginLifetimeMs + 1, 2},
      {kLoginLifetimeMs + 10, 2},
      {kLoginLifetimeMs + 11, 1},
      {kLoginLifetimeMs + 21, 0},
  };
  for (const auto& c : cases) {
    LoginTable logins;
    for (const int64_t at : {0, 10, 20}) logins.Accept(Client(size_t(at)), at);
    logins.DropExpired(c.now);
    EXPECT_EQ(logins.Size(), c.kept) << "at " << c.now;
    // Client 20 logged in last, so it stays active just while any login is kept.
    EXPECT_EQ(logins.Active(Client(20), c.now), c.kept > 0) << "at " << c.now;
  }
}

TEST(LoginTable, EndForgetsOneClient) {
  LoginTable logins;
  logins.Accept(Client(1), 0);
  logins.Accept(Client(2), 0);
  logins.End(Client(1));
  logins.End(Client(3));
  EXPECT_FALSE(logins.Active(Client(1), 0));
  EXPECT_TRUE(logins.Active(Client(2), 0));
  EXPECT_EQ(logins.Size(), 1u);
}

}  // namespace
