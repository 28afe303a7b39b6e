#include "engine/subscriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lifetime.h"
#include "toolkit/ui.h"

namespace {

using Platform::Action;
using Platform::Event;
using Platform::Subscriptions;

struct Listener {
  std::vector<std::string> heard;
  void OnPlain() { heard.push_back("plain"); }
  void OnValue(int v) { heard.push_back("value " + std::to_string(v)); }
};

TEST(SubscriptionsTest, ClearRemovesEveryRegistrationOfEveryKindOfSource) {
  Event<> plain;
  Event<int> valued;
  Platform::UiEvent<> click;
  Listener l;
  Subscriptions subs;
  subs.Add(plain, Platform::Bind(&l, &Listener::OnPlain));
  subs.Add(valued, Platform::Bind(&l, &Listener::OnValue));
  subs.Add(click, Platform::Bind(&l, &Listener::OnPlain));
  EXPECT_EQ(subs.size(), 3u);
  plain.Invoke();
  valued.Invoke(4);
  click.Invoke();
  EXPECT_EQ(l.heard, (std::vector<std::string>{"plain", "value 4", "plain"}));

  subs.Clear();
  EXPECT_TRUE(subs.empty());
  EXPECT_FALSE(plain.HasListeners());
  EXPECT_FALSE(valued.HasListeners());
  EXPECT_EQ(click.RuntimeListenerCount(), 0u);
  plain.Invoke();
  valued.Invoke(5);
  click.Invoke();
  EXPECT_EQ(l.heard.size(), 3u) << "nothing is heard after Clear";
}

TEST(SubscriptionsTest, DestructionRemovesAndOtherListenersStay) {
  Event<> event;
  int others = 0;
  event.Add([&] { ++others; });
  Listener l;
  {
    Subscriptions subs;
    subs.Add(event, Platform::Bind(&l, &Listener::OnPlain));
    EXPECT_EQ(event.Count(), 2u);
  }
  event.Invoke();
  EXPECT_TRUE(l.heard.empty());
  EXPECT_EQ(others, 1);
}

TEST(SubscriptionsTest, EmptyListenersAreNotRegisteredAndAClearedSetCanBeReused) {
  Event<> event;
  Subscriptions subs;
  subs.Add(event, Action<>{});
  EXPECT_TRUE(subs.empty());
  EXPECT_FALSE(event.HasListeners());

  Listener l;
  for (int round = 0; round < 3; ++round) {
    subs.Add(event, Platform::Bind(&l, &Listener::OnPlain));
    subs.Clear();
  }
  EXPECT_FALSE(event.HasListeners()) << "subscribe/unsubscribe cycles leave nothing behind";
}

TEST(LifetimeTest, WatchesSeeTheEndAndCopiesLiveApart) {
  auto owner = std::make_unique<Platform::Lifetime>();
  const auto watch = owner->Watching();
  EXPECT_TRUE(watch.Alive());

  Platform::Lifetime copy = *owner;
  const auto copyWatch = copy.Watching();
  owner.reset();
  EXPECT_FALSE(watch.Alive()) << "the owner is gone";
  EXPECT_TRUE(copyWatch.Alive()) << "a copy has a life of its own";

  copy.End();
  EXPECT_TRUE(copy.Ended());
  EXPECT_FALSE(copyWatch.Alive()) << "End() ends the life early";
}

}  // namespace
