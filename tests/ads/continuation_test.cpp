#include "ads/continuation.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

using Template_28::Ads::Continuation;
using Template_28::Ads::ContinuationAccount;

// Calls made on a promise and its copy: 'd' Done, 'x' Declined, 'D'/'X' the
// same on the copy; what ran, and whether it is still owed.
struct PromiseRow {
  const char* name;
  std::string calls;
  std::string ran;
};
void PrintTo(const PromiseRow& row, std::ostream* os) {
  *os << row.name;
}

class ContinuationPromise : public ::testing::TestWithParam<PromiseRow> {};

TEST_P(ContinuationPromise, SettlesOnceWhateverComesAfter) {
  const auto& row = GetParam();
  auto account = std::make_shared<ContinuationAccount>();
  std::string ran;
  const Continuation promise([&] { ran += "done;"; }, [&] { ran += "declined;"; }, account);
  const Continuation copy = promise;
  EXPECT_EQ(account->accepted, 1);
  for (char call : row.calls) {
    const Continuation& target = (call == 'D' || call == 'X') ? copy : promise;
    if (call == 'd' || call == 'D') target.Done();
    if (call == 'x' || call == 'X') target.Declined();
  }
  EXPECT_EQ(ran, row.ran);
  EXPECT_EQ(promise.Pending(), row.calls.empty());
  EXPECT_EQ(copy.Pending(), row.calls.empty());
  EXPECT_EQ(account->settled, row.calls.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, ContinuationPromise,
                         ::testing::Values(PromiseRow{"Owed", "", ""},
                                           PromiseRow{"Done", "d", "done;"},
                                           PromiseRow{"Declined", "x", "declined;"},
                                           PromiseRow{"DoneTwice", "dd", "done;"},
                                           PromiseRow{"DoneThenDeclined", "dx", "done;"},
                                           PromiseRow{"DeclinedThenDone", "xd", "declined;"},
                                           PromiseRow{"TheCopyIsTheSamePromise", "Dd", "done;"},
                                           PromiseRow{"DeclinedOnTheCopy", "XdD", "declined;"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ContinuationPromiseTest, ADeclineWithoutAnActionStillSettles) {
  auto account = std::make_shared<ContinuationAccount>();
  int done = 0;
  const Continuation promise([&] { ++done; }, {}, account);
  promise.Declined();
  promise.Done();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(promise.Pending());
  EXPECT_EQ(account->settled, 1);
}

TEST(ContinuationPromiseTest, AnActionThatAsksAgainDoesNotRunItselfTwice) {
  int runs = 0;
  std::unique_ptr<Continuation> promise;
  promise = std::make_unique<Continuation>(
      [&] {
        ++runs;
        promise->Done();  // an SDK reporting again from inside the continuation
      },
      nullptr, nullptr);
  promise->Done();
  EXPECT_EQ(runs, 1);
}

}  // namespace
