// The rate-us path: the two asynchronous review steps and the four log lines,
// against a scriptable store and against the desktop stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/desktop/desktop_store_review.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "install/review_requester.h"
#include "platform/store_review.h"

namespace {

using Platform::LogLevel;
using Platform::ReviewErrorCode;
using Template_28::UI::Install::ReviewRequester;

// Declared ahead because the client holds a reference to its store while the store creates
// clients. The client's method bodies touch store members, so they are defined further down, once
// both classes are complete.
class ScriptedStoreReview;

// A client whose steps complete only when the test says so, like a real
// store answering later. It keeps its callbacks, as some stores do.
class ScriptedReviewClient final : public Platform::ReviewClient {
 public:
  explicit ScriptedReviewClient(ScriptedStoreReview& scripted) : store(scripted) {}
  void RequestReviewFlow(Platform::Action<ReviewErrorCode, Platform::ReviewFlowInfo> done) override;
  void LaunchReviewFlow(
      const Platform::ReviewFlowInfo& info,
      Platform::Action<ReviewErrorCode, Platform::ReviewFlowResult> done) override;

  ScriptedStoreReview& store;
  // A stored callback is how the test plays the store: it copies one out and calls it when the
  // step should complete. Until then the step is pending.
  Platform::Action<ReviewErrorCode, Platform::ReviewFlowInfo> pendingInfo;
  Platform::Action<ReviewErrorCode, Platform::ReviewFlowResult> pendingResult;
};

class ScriptedStoreReview final : public Platform::StoreReview {
 public:
  // The store hands out the only strong pointer and keeps a weak one for itself. The test
  // therefore does not prolong the client's life, and expired() shows whether the review flow
  // still holds it.
  std::shared_ptr<Platform::ReviewClient> CreateClient() override {
    auto client = std::make_shared<ScriptedReviewClient>(*this);
    clients.push_back(client);
    return client;
  }
  // The shared_ptr made here ends with the function, so the returned reference is good only while
  // a pending step still owns the client. Use it at once and do not keep it across a callback.
  ScriptedReviewClient& Last() {
    auto client = clients.back().lock();
    EXPECT_TRUE(client) << "the pending client was released too early";
    return *client;
  }
  // One entry for each CreateClient call, so the size also tells how many clients a single request
  // made.
  std::vector<std::weak_ptr<ScriptedReviewClient>> clients;
  int requests = 0;
  // Doubles as the sign that a launch took place: it stays empty until LaunchReviewFlow runs,
  // whatever the description holds.
  std::optional<std::string> launchedWith;
};

void ScriptedReviewClient::RequestReviewFlow(
    Platform::Action<ReviewErrorCode, Platform::ReviewFlowInfo> done) {
  ++store.requests;
  pendingInfo = std::move(done);
}

void ScriptedReviewClient::LaunchReviewFlow(
    const Platform::ReviewFlowInfo& info,
    Platform::Action<ReviewErrorCode, Platform::ReviewFlowResult> done) {
  store.launchedWith = info.description;
  pendingResult = std::move(done);
}

// One run of the flow: the code given to each step and the log lines that must come out, in order.
// A case that leaves out the last field expects no "unavailable" call.
struct ReviewCase {
  const char* name;
  ReviewErrorCode infoCode;
  std::optional<ReviewErrorCode> resultCode;  // absent: no launch expected
  std::vector<Platform::LogLine> expected;
  bool unavailable = false;  // the caller hears that there is no store to rate in
};

// GoogleTest finds this overload by argument type and prints the case name in failure output
// instead of a dump of the struct's bytes.
void PrintTo(const ReviewCase& c, std::ostream* os) {
  *os << c.name;
}

class ReviewRequesterCases : public ::testing::TestWithParam<ReviewCase> {};

// Plays the store by hand. The request leaves one pending callback, the test answers it with
// infoCode, and only a good answer may produce a second pending callback, which is answered with
// resultCode.
TEST_P(ReviewRequesterCases, LogsEachStepAndLaunchesOnlyAfterGoodInfo) {
  const ReviewCase& c = GetParam();
  Platform::LogCapture log;
  ScriptedStoreReview store;

  // A counter rather than a flag, so that calling the handler twice would fail as well.
  int unavailable = 0;
  ReviewRequester::RequestReview(&store, [&] { ++unavailable; });
  ASSERT_EQ(store.clients.size(), 1u);
  EXPECT_EQ(store.requests, 1);
  EXPECT_TRUE(log.Lines().empty()) << "nothing is logged before the store answers";

  // A copy, because answering may end the flow and destroy the client together with its stored
  // callback while that callback is still running.
  auto info = store.Last().pendingInfo;
  info(c.infoCode, Platform::ReviewFlowInfo{"token-7"});
  if (c.resultCode) {
    // Asserted, not just expected: the next line dereferences the optional, and without a launch
    // there would be no result callback to call either.
    ASSERT_TRUE(store.launchedWith.has_value());
    EXPECT_EQ(*store.launchedWith, "token-7") << "the launch gets the info received";
    auto result = store.Last().pendingResult;
    result(*c.resultCode, Platform::ReviewFlowResult{"done"});
  } else {
    EXPECT_FALSE(store.launchedWith.has_value());
  }
  // The copied callbacks may still be in scope or stored, so this holds only if the flow gives up
  // the client itself when it ends. A callback that went on owning the client would keep it from
  // expiring.
  EXPECT_TRUE(store.clients.back().expired()) << "the ended flow lets its client go";
  EXPECT_EQ(unavailable, c.unavailable ? 1 : 0);

  const auto lines = log.Lines();
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(lines.size(), c.expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].level, c.expected[i].level) << i;
    EXPECT_EQ(lines[i].text, c.expected[i].text) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReviewRequesterCases,
    ::testing::Values(ReviewCase{"NoReviewApi",
                                 ReviewErrorCode::ApiNotAvailable,
                                 std::nullopt,
                                 {{LogLevel::Error, "Review flow info error! -> ApiNotAvailable"}},
                                 true},
                      ReviewCase{"InfoError",
                                 ReviewErrorCode::NetworkError,
                                 std::nullopt,
                                 {{LogLevel::Error, "Review flow info error! -> NetworkError"}}},
                      ReviewCase{
                          "BothSucceed",
                          ReviewErrorCode::NoError,
                          ReviewErrorCode::NoError,
                          {{LogLevel::Info, "Review flow info -> ReviewFlowInfo(token-7)"},
                           {LogLevel::Info, "Review flow result -> ReviewFlowResult(done)"}}},
                      ReviewCase{"LaunchError",
                                 ReviewErrorCode::NoError,
                                 ReviewErrorCode::NetworkError,
                                 {{LogLevel::Info, "Review flow info -> ReviewFlowInfo(token-7)"},
                                  {LogLevel::Error, "Review flow result error! -> NetworkError"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Follows ownership through the two steps: the hold on the client must pass from the info step to
// the launch step without a gap, then end with the result.
TEST(ReviewRequester, ClientLivesWhileAStepIsPending) {
  ScriptedStoreReview store;
  ReviewRequester::RequestReview(&store);
  // The caller keeps nothing: only the pending steps hold the client.
  EXPECT_FALSE(store.clients.back().expired());
  auto info = store.Last().pendingInfo;
  // A good answer starts the launch from inside this call, so when it returns the client must
  // already be held by the second pending step.
  info(ReviewErrorCode::NoError, Platform::ReviewFlowInfo{"x"});
  EXPECT_FALSE(store.clients.back().expired()) << "the launch is still pending";
  auto result = store.Last().pendingResult;
  result(ReviewErrorCode::NoError, Platform::ReviewFlowResult{"y"});
  EXPECT_TRUE(store.clients.back().expired());
}

TEST(ReviewRequester, WithoutStoreServiceLogsTheInfoErrorAndSaysSo) {
  Platform::LogCapture log;
  int unavailable = 0;
  // No frame loop exists in this test, so both the log line and the handler call have to happen
  // before RequestReview returns.
  ReviewRequester::RequestReview(nullptr, [&] { ++unavailable; });
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "Review flow info error! -> ApiNotAvailable");
  EXPECT_EQ(unavailable, 1);
}

TEST(ReviewErrorCodeName, EveryCodeHasItsOwnName) {
  const std::vector<std::pair<ReviewErrorCode, std::string>> names = {
      {ReviewErrorCode::NoError, "NoError"},
      {ReviewErrorCode::ApiNotAvailable, "ApiNotAvailable"},
      {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
      {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
      {ReviewErrorCode::NetworkError, "NetworkError"},
      {ReviewErrorCode::InternalError, "InternalError"},
  };
  // Naming a code in the table is not enough to cover new ones: a code added to the enum needs its
  // own row here.
  for (const auto& [code, name] : names) EXPECT_EQ(Platform::ReviewErrorCodeName(code), name);
}

class RecordingUrlOpener final : public Platform::UrlOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  void OpenFolder(const std::string& folder) override { opened.push_back(folder); }
  std::vector<std::string> opened;
};

// Each step completes through the engine's queue, one per frame: the first frame delivers the
// info, and the launch it starts completes in the second. The page is opened with the launch, not
// with the info.
TEST(DesktopStoreReview, OpensTheStorePageOnLaunchThroughTheQueue) {
  Platform::Engine engine;
  RecordingUrlOpener browser;
  Platform::Desktop::DesktopStoreReview store(engine.queue(), &browser,
                                              "https://store.example/addonshelf");
  Platform::LogCapture log;
  int unavailable = 0;

  ReviewRequester::RequestReview(&store, [&] { ++unavailable; });
  EXPECT_EQ(log.Count("Review flow"), 0) << "RequestReview returns before any step completes";

  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(log.Count("Review flow info -> "), 1);
  EXPECT_EQ(log.Count("Review flow result"), 0) << "the launch completes on a later frame";
  EXPECT_TRUE(browser.opened.empty());

  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(log.Count("Review flow result -> "), 1);
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://store.example/addonshelf"});
  EXPECT_EQ(log.Count("error!"), 0);
  EXPECT_EQ(unavailable, 0);
  // Nothing may stay queued once the result has been delivered, or a later frame would act on a
  // finished flow.
  EXPECT_TRUE(engine.queue().Empty());
}

TEST(DesktopStoreReview, WithoutAStorePageTheReviewApiIsNotAvailable) {
  Platform::Engine engine;
  RecordingUrlOpener browser;
  Platform::Desktop::DesktopStoreReview store(engine.queue(), &browser, "");
  Platform::LogCapture log;
  int unavailable = 0;

  ReviewRequester::RequestReview(&store, [&] { ++unavailable; });
  // Two frames, as many as a successful flow needs, so an unopened browser cannot be explained by
  // a launch that is merely late.
  engine.RunFrame(1 / 60.f);
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(log.Count("Review flow info error! -> ApiNotAvailable"), 1);
  EXPECT_EQ(unavailable, 1);
  EXPECT_TRUE(browser.opened.empty());
}

}  // namespace
