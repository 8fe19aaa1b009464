/*
 * Checks how JudgeLogin weighs the answers heard to a login against the adapter that was found,
 * and how LoginAnswersText names them. Answer builds one answer, by default from the found
 * adapter's address and identity, and Heard pairs the kept answers with a count of all answers
 * heard. Per the table, any nonzero result accepts (even -1) and zero refuses. Acceptances may
 * repeat, but a refusal settles the login only as the single answer. Any answer from another
 * address or identity, or any answer heard but not kept, makes the verdict disputed.
 */
#include "cli/device/login_verdict.h"

#include <gtest/gtest.h>

namespace {

constexpr AdapterIdentity kAdapterIdentity = {0x02, 0x00, 0x5e, 0x10, 0x00, 0x01};
constexpr AdapterIdentity kOtherIdentity = {0x02, 0xba, 0xd0, 0x00, 0x00, 0x01};

LoginAnswer Answer(int32_t result, const char* ip = "10.0.0.2",
                   const AdapterIdentity& identity = kAdapterIdentity) {
  return {identity, ip, result};
}

LoginAnswers Heard(std::vector<LoginAnswer> kept, int more = 0) {
  // For example, Heard({Answer(1)}, 1) keeps one answer and sets heard to 2, which the table
  // expects to be disputed.
  const int heard = int(kept.size()) + more;
  return {std::move(kept), heard};
}

TEST(LoginVerdict, ARefusalCountsOnlyAsTheOneAnswerFromTheAdapter) {
  FoundAdapter adapter;
  adapter.ip = "10.0.0.2";
  adapter.identity = kAdapterIdentity;
  const struct {
    const char* what;
    LoginAnswers answers;
    LoginVerdict verdict;
  } cases[] = {
      {"nothing heard", Heard({}), LoginVerdict::kUnanswered},
      {"one acceptance", Heard({Answer(1)}), LoginVerdict::kAccepted},
      {"an acceptance with a negative result byte", Heard({Answer(-1)}), LoginVerdict::kAccepted},
      {"two acceptances", Heard({Answer(1), Answer(1)}), LoginVerdict::kAccepted},
      {"one refusal", Heard({Answer(0)}), LoginVerdict::kRefused},
      {"two refusals", Heard({Answer(0), Answer(0)}), LoginVerdict::kDisputed},
      {"a refusal, then an acceptance", Heard({Answer(0), Answer(1)}), LoginVerdict::kDisputed},
      {"an acceptance, then a refusal", Heard({Answer(1), Answer(0)}), LoginVerdict::kDisputed},
      {"a refusal from another address", Heard({Answer(0, "10.0.0.3")}), LoginVerdict::kDisputed},
      {"a refusal from another identity", Heard({Answer(0, "10.0.0.2", kOtherIdentity)}),
       LoginVerdict::kDisputed},
      {"an acceptance from another address", Heard({Answer(1, "10.0.0.3")}),
       LoginVerdict::kDisputed},
      {"acceptances, one of them from elsewhere", Heard({Answer(1), Answer(1, "10.0.0.3")}),
       LoginVerdict::kDisputed},
      {"more acceptances than are kept", Heard({Answer(1)}, 1), LoginVerdict::kDisputed},
  };
  for (const auto& c : cases) EXPECT_EQ(JudgeLogin(c.answers, adapter), c.verdict) << c.what;
}

TEST(LoginVerdict, TheAnswersAreNamedWithThoseNotKeptCounted) {
  // Each kept answer reads as its verdict at its address with its identity in parentheses, and the
  // two unkept answers become "and 2 more" at the end.
  EXPECT_EQ(LoginAnswersText(Heard({Answer(0), Answer(1, "10.0.0.3", kOtherIdentity)}, 2)),
            "refused at 10.0.0.2 (02:00:5e:10:00:01); accepted at 10.0.0.3 (02:ba:d0:00:00:01); "
            "and 2 more");
}

}  // namespace
