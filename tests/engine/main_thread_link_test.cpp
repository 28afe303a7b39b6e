#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "engine/tasks.h"

namespace {

using Platform::MainThreadLink;
using Platform::MainThreadQueue;

// An owner that goes away closes its link; what it posted and the queue has
// not run yet must not run after that, nor anything posted later, while
// what ran before the close stays run and other work in the queue still runs.
TEST(MainThreadLink, NothingPostedRunsOnceTheLinkIsClosed) {
  const struct {
    const char* what;
    int postedBeforeDrain;
    bool closeBeforeDrain;
    std::vector<std::string> ran;
  } cases[] = {
      {"open: every action runs, in order", 2, false, {"first", "second", "other", "third"}},
      {"closed with two queued", 2, true, {"other"}},
      {"closed with none queued", 0, true, {"other"}},
  };
  for (const auto& c : cases) {
    MainThreadQueue queue;
    Platform::TaskRunner runner;
    std::vector<std::string> ran;
    auto link = MainThreadLink::Create(queue);
    const char* names[] = {"first", "second"};
    for (int i = 0; i < c.postedBeforeDrain; ++i) {
      link->Post([&ran, name = names[i]] { ran.push_back(name); });
    }
    queue.Enqueue([&ran] { ran.push_back("other"); });
    if (c.closeBeforeDrain) link->Close();
    queue.Drain(runner);
    link->Post([&ran] { ran.push_back("third"); });
    queue.Drain(runner);
    EXPECT_EQ(ran, c.ran) << c.what;
  }
}

// Closing after some work ran keeps that and stops the rest.
TEST(MainThreadLink, ClosingBetweenDrainsStopsOnlyWhatWasStillQueued) {
  MainThreadQueue queue;
  Platform::TaskRunner runner;
  std::vector<int> ran;
  auto link = MainThreadLink::Create(queue);
  link->Post([&ran] { ran.push_back(1); });
  queue.Drain(runner);
  link->Post([&ran] { ran.push_back(2); });
  link->Close();
  EXPECT_EQ(queue.Drain(runner), 1u) << "the queued item is taken, and does nothing";
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
