// The worker that saves and installs add-ons off the main thread: jobs run in
// the order posted, count as the app's work until they have run, a failing
// job does not stop the ones after it, and destruction finishes what was
// posted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/serial_worker.h"
#include "engine/work_tracker.h"

namespace {

using Platform::SerialWorker;
using Platform::WorkTracker;

TEST(SerialWorker, RunsJobsInOrderOnOneThreadOtherThanTheCallers) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::promise<void> done;
  {
    SerialWorker worker("test");
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(worker.Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        if (i == 49) done.set_value();
      }));
    }
    done.get_future().wait();
  }
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  for (const auto& id : threads) EXPECT_EQ(id, threads.front());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(SerialWorker, APostedJobIsTheAppsWorkFromThePostUntilItHasRun) {
  ASSERT_FALSE(WorkTracker::Busy());
  std::promise<void> release;
  auto released = release.get_future().share();
  std::promise<void> started;
  SerialWorker worker("test");
  worker.Post([&] {
    started.set_value();
    released.wait();
  });
  worker.Post([] {});
  EXPECT_TRUE(WorkTracker::Busy()) << "busy from the post, before the worker picks it up";
  started.get_future().wait();
  EXPECT_TRUE(WorkTracker::Busy());
  release.set_value();
  // A guard against a hang, not a speed check.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (WorkTracker::Busy() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(WorkTracker::Busy()) << "idle once both jobs have run";
}

TEST(SerialWorker, AFailingJobIsLoggedWithTheWorkersNameAndTheNextOneRuns) {
  Platform::LogCapture log;
  std::promise<void> next;
  {
    SerialWorker worker("Manual install");
    worker.Post([] { throw std::runtime_error("disk full"); });
    worker.Post([] { throw 42; });
    worker.Post([&] { next.set_value(); });
    next.get_future().wait();
  }
  EXPECT_TRUE(log.Contains("Manual install: a job failed: disk full"));
  EXPECT_TRUE(log.Contains("Manual install: a job failed"));
  EXPECT_FALSE(WorkTracker::Busy());
}

TEST(SerialWorker, DestructionFinishesEveryJobAlreadyPosted) {
  std::atomic<int> ran{0};
  {
    SerialWorker worker("test");
    for (int i = 0; i < 20; ++i) {
      worker.Post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ran.fetch_add(1);
      });
    }
  }
  EXPECT_EQ(ran.load(), 20);
  EXPECT_FALSE(WorkTracker::Busy());
  SerialWorker unused("never started");  // no job, no thread: destroyed at once
}

}  // namespace
