#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using Platform::Component;
using Platform::Engine;
using Platform::GameObject;
using Platform::Task;

std::vector<std::string>* journal = nullptr;

struct Recorder : Component {
  explicit Recorder(std::string n) : name(std::move(n)) {}
  std::string name;
  void Note(const std::string& what) { journal->push_back(name + "." + what); }
  void Wake() override { Note("Wake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override {
    engine.Shutdown();
    journal = nullptr;
  }
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(FrameLoopTest, SceneLoadWakesEveryActiveComponentBeforeEnablingAny) {
  engine.BeginSceneLoad();
  auto& a = engine.CreateObject("A");
  a.AddComponent<Recorder>("a");
  auto& b = engine.CreateObject("B");
  b.AddComponent<Recorder>("b");
  auto& hidden = engine.CreateObject("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>("h");
  engine.EndSceneLoad();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Wake", "b.Wake", "a.OnEnable", "b.OnEnable"}));

  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));

  log.clear();
  hidden.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"h.Wake", "h.OnEnable"}));
}

TEST_F(FrameLoopTest, ActivationFollowsAncestors) {
  auto& parent = engine.CreateObject("P");
  auto& child = parent.CreateChild("C");
  child.AddComponent<Recorder>("c");
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
  child.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

// Starts and updates keep creation order, also for components that hooks
// switch on and off in the middle of a step: one that comes later in that
// order joins the same step, an earlier one waits for the next frame's.
struct Switcher : Recorder {
  using Recorder::Recorder;
  std::function<void()> onStart, onUpdate;
  void Start() override {
    Recorder::Start();
    if (onStart) std::exchange(onStart, nullptr)();
  }
  void Update() override {
    Recorder::Update();
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

TEST_F(FrameLoopTest, ComponentsShownByAStartStartInCreationOrder) {
  auto& early = engine.CreateObject("Early");
  early.SetActive(false);
  early.AddComponent<Recorder>("early");
  auto& s = engine.CreateObject("S").AddComponent<Switcher>("s");
  auto& late = engine.CreateObject("Late");
  late.SetActive(false);
  late.AddComponent<Recorder>("late");
  s.onStart = [&] {
    early.SetActive(true);
    late.SetActive(true);
  };
  log.clear();
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"s.Start", "early.Wake", "early.OnEnable", "late.Wake",
                                      "late.OnEnable", "late.Start", "s.Update", "late.Update",
                                      "early.Start", "early.Update", "s.Update", "late.Update"}));
}

TEST_F(FrameLoopTest, ComponentsSwitchedByAnUpdateJoinOrMissThatStep) {
  auto& before = engine.CreateObject("Before").AddComponent<Recorder>("before");
  auto& s = engine.CreateObject("S").AddComponent<Switcher>("s");
  auto& back = engine.CreateObject("Back").AddComponent<Recorder>("back");
  auto& gone = engine.CreateObject("Gone").AddComponent<Recorder>("gone");
  engine.RunFrame(0.016f);
  before.SetEnabled(false);
  back.SetEnabled(false);
  log.clear();
  s.onUpdate = [&] {
    before.SetEnabled(true);
    back.SetEnabled(true);
    gone.SetEnabled(false);
  };
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"s.Update", "before.OnEnable", "back.OnEnable",
                                           "gone.OnDisable", "back.Update", "before.Update",
                                           "s.Update", "back.Update"}));
}

// Frames later, when the switched-off component's place is long gone, one
// switched back on ahead of the updating component still waits for the next
// step, and the walk neither repeats the current component nor skips the next.
TEST_F(FrameLoopTest, AComponentSwitchedBackOnAheadOfTheUpdatingOneWaitsForTheNextStep) {
  auto& first = engine.CreateObject("First").AddComponent<Recorder>("first");
  auto& s = engine.CreateObject("S").AddComponent<Switcher>("s");
  engine.CreateObject("Last").AddComponent<Recorder>("last");
  engine.RunFrame(0.016f);
  first.SetEnabled(false);
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  log.clear();
  s.onUpdate = [&] { first.SetEnabled(true); };
  engine.RunFrame(0.016f);
  s.onUpdate = nullptr;
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"s.Update", "first.OnEnable", "last.Update",
                                           "first.Update", "s.Update", "last.Update"}));
}

// A component waiting for its Start leaves the wait when it is switched off
// or destroyed, so neither keeps the loop awake: the first starts once it is
// back, the second never.
TEST_F(FrameLoopTest, AComponentSwitchedOffOrDestroyedBeforeItsStartWaitsOrNeverStarts) {
  auto& paused = engine.CreateObject("Paused").AddComponent<Recorder>("paused");
  auto& doomed = engine.CreateObject("Doomed");
  doomed.AddComponent<Recorder>("doomed");
  paused.SetEnabled(false);
  engine.Destroy(doomed);
  log.clear();
  EXPECT_EQ(engine.SecondsUntilNextFrame(), std::numeric_limits<double>::infinity());
  engine.RunFrame(0.016f);
  EXPECT_TRUE(log.empty());

  paused.SetEnabled(true);
  EXPECT_EQ(engine.SecondsUntilNextFrame(), 0.0);
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"paused.OnEnable", "paused.Start", "paused.Update",
                                           "paused.Update"}));
  EXPECT_EQ(engine.SecondsUntilNextFrame(), std::numeric_limits<double>::infinity());
}

TEST_F(FrameLoopTest, AddingToAnActiveObjectAfterLoadWakesAtOnce) {
  auto& o = engine.CreateObject("O");
  o.AddComponent<Recorder>("x");
  EXPECT_EQ(log, (std::vector<std::string>{"x.Wake", "x.OnEnable"}));
}

TEST_F(FrameLoopTest, DestroyDisablesThenDestroysSubtree) {
  auto& o = engine.CreateObject("O");
  o.AddComponent<Recorder>("o");
  auto& kid = o.CreateChild("K");
  kid.AddComponent<Recorder>("k");
  engine.RunFrame(0.016f);
  log.clear();
  engine.Destroy(o);
  EXPECT_EQ(log,
            (std::vector<std::string>{"k.OnDisable", "k.OnDestroy", "o.OnDisable", "o.OnDestroy"}));
  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.Root().FindDescendant("O"), nullptr);
}

// A recorder whose tasks tick into the journal every frame.
struct Ticker : Recorder {
  using Recorder::Recorder;
  Task Tick(std::string what) {
    for (;;) {
      co_await Platform::WaitOneFrame{};
      journal->push_back(what + ".tick");
    }
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    childrenAtDestroy = static_cast<int>(gameObject().children().size());
  }
  int childrenAtDestroy = -1;
};

std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.size() >= suffix.size() &&
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

// A recorder that runs something of its own in its OnDestroy.
struct OnDestroyDoes : Recorder {
  OnDestroyDoes(std::string n, std::function<void()> d)
      : Recorder(std::move(n)), does(std::move(d)) {}
  void OnDestroy() override {
    Recorder::OnDestroy();
    if (does) does();
  }
  std::function<void()> does;
};

// The walk goes over the children there were when it came, whatever their
// hooks do to the list: destroying a sibling already visited (which takes it
// out of the list, shifting the rest) or one still to come, or adding a child.
TEST_F(FrameLoopTest, HooksThatChangeTheListBeingDestroyedMissNoChildAndRepeatNone) {
  for (bool shutdown : {false, true}) {
    SCOPED_TRACE(shutdown ? "shutdown" : "destroy");
    Engine scene;
    auto& parent = scene.CreateObject("P");
    parent.AddComponent<Recorder>("p");
    auto& a = parent.CreateChild("A");
    a.AddComponent<Recorder>("a");
    auto& b = parent.CreateChild("B");
    auto& c = parent.CreateChild("C");
    c.AddComponent<Recorder>("c");
    auto& d = parent.CreateChild("D");
    d.AddComponent<Recorder>("d");
    b.AddComponent<OnDestroyDoes>("b", [&] {
      scene.Destroy(a);
      scene.Destroy(d);
      parent.CreateChild("Late");
    });
    scene.RunFrame(0.016f);
    log.clear();
    if (shutdown) {
      scene.Shutdown();
    } else {
      scene.Destroy(parent);
    }
    EXPECT_EQ(Only(log, ".OnDestroy"),
              (std::vector<std::string>{"a.OnDestroy", "b.OnDestroy", "d.OnDestroy", "c.OnDestroy",
                                        "p.OnDestroy"}));
    scene.RunFrame(0.016f);
    EXPECT_EQ(scene.Root().FindDescendant("P"), nullptr);
  }
}

TEST_F(FrameLoopTest, DestroyingASubtreeAmongOthersKeepsOrderRunsHooksAndStopsItsTasks) {
  auto& keepFirst = engine.CreateObject("KeepFirst").AddComponent<Ticker>("k1");
  auto& doomedObject = engine.CreateObject("Doomed");
  auto& doomed = doomedObject.AddComponent<Ticker>("d");
  std::vector<Ticker*> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(&doomedObject.CreateChild("D" + std::to_string(i))
                        .AddComponent<Ticker>("d" + std::to_string(i)));
  }
  auto& keepLast = engine.CreateObject("KeepLast").AddComponent<Ticker>("k2");
  for (Ticker* t : {&keepFirst, &doomed, kids[0], kids[1], kids[2], &keepLast}) {
    t->StartTask(t->Tick(t->name));
  }
  // Not owned: lives on after the object that started it.
  engine.tasks().Start(kids[1]->Tick("background"));
  engine.RunFrame(0.016f);
  // Added this frame, destroyed before its first Start.
  kids[2]->gameObject().AddComponent<Ticker>("unstarted");

  log.clear();
  engine.Destroy(doomedObject);
  EXPECT_EQ(
      log, (std::vector<std::string>{"d0.OnDisable", "d0.OnDestroy", "d1.OnDisable", "d1.OnDestroy",
                                     "d2.OnDisable", "d2.OnDestroy", "unstarted.OnDisable",
                                     "unstarted.OnDestroy", "d.OnDisable", "d.OnDestroy"}));
  EXPECT_EQ(doomed.childrenAtDestroy, 0) << "the children are gone before the parent's hook";

  log.clear();
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"k1.Update", "k2.Update", "k1.tick", "k2.tick",
                                           "background.tick", "k1.Update", "k2.Update", "k1.tick",
                                           "k2.tick", "background.tick"}));

  // Later components still run after the survivors, in creation order.
  auto& added = engine.CreateObject("Added").AddComponent<Ticker>("k3");
  added.StartTask(added.Tick("k3"));
  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_EQ(Only(log, ".Start"), std::vector<std::string>{"k3.Start"});
  EXPECT_EQ(Only(log, ".Update"),
            (std::vector<std::string>{"k1.Update", "k2.Update", "k3.Update"}));
  EXPECT_EQ(Only(log, ".tick"),
            (std::vector<std::string>{"k1.tick", "k2.tick", "background.tick", "k3.tick"}));
}

TEST_F(FrameLoopTest, AComponentDeactivatedAndActivatedAgainRunsOnlyItsNewTasks) {
  auto& object = engine.CreateObject("T");
  auto& ticker = object.AddComponent<Ticker>("t");
  ticker.StartTask(ticker.Tick("old"));
  engine.RunFrame(0.016f);
  object.SetActive(false);
  object.SetActive(true);
  ticker.StartTask(ticker.Tick("new"));
  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_EQ(Only(log, ".tick"), std::vector<std::string>{"new.tick"});
  object.SetActive(false);
  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_TRUE(Only(log, ".tick").empty());
}

struct Thrower : Component {
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(FrameLoopTest, AnExceptionEndsTheHookAndTheLoopGoesOn) {
  Platform::LogCapture capture;
  engine.CreateObject("T").AddComponent<Thrower>();
  engine.CreateObject("R").AddComponent<Recorder>("r");
  engine.RunFrame(0.016f);
  EXPECT_TRUE(capture.Contains("boom"));
  EXPECT_NE(std::find(log.begin(), log.end(), "r.Update"), log.end());
}

// Records, per frame, when each kind of wait resumes relative to Update and
// to queued work.
struct OrderProbe : Component {
  int frame = 0;
  void Update() override { journal->push_back("update" + std::to_string(frame)); }
  Task WaitFrame() {
    co_await Platform::WaitOneFrame{};
    journal->push_back("oneFrame" + std::to_string(frame));
  }
  Task WaitEnd() {
    co_await Platform::WaitForEndOfFrame{};
    journal->push_back("endOfFrame" + std::to_string(frame));
  }
  Task WaitZero() {
    co_await Platform::WaitForSeconds{0};
    journal->push_back("zeroSeconds" + std::to_string(frame));
  }
};

TEST_F(FrameLoopTest, WaitsResumeInFrameOrder) {
  auto& probe = engine.CreateObject("P").AddComponent<OrderProbe>();
  engine.RunFrame(0.016f);
  log.clear();
  probe.frame = 1;
  engine.queue().Enqueue([&] {
    log.push_back("queued1");
    probe.StartTask(probe.WaitFrame());
    probe.StartTask(probe.WaitEnd());
    probe.StartTask(probe.WaitZero());
  });
  engine.RunFrame(0.016f);
  probe.frame = 2;
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"queued1", "update1", "endOfFrame1", "update2",
                                           "oneFrame2", "zeroSeconds2"}));
}

TEST_F(FrameLoopTest, WorkQueuedWhileDrainingRunsNextFrame) {
  engine.queue().Enqueue([&] {
    log.push_back("first");
    engine.queue().Enqueue([&] { log.push_back("second"); });
  });
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

// The input step of a frame queues work, as a click's handler does.
struct QueueingInput : Platform::FrameSystem {
  Engine* engine = nullptr;
  void ProcessInput(Platform::Input&) override {
    journal->push_back("input");
    engine->queue().Enqueue([] { journal->push_back("queuedByInput"); });
  }
};

TEST_F(FrameLoopTest, TheQueueRunsBeforeInputSoWorkQueuedByInputWaitsForALaterFrame) {
  QueueingInput input;
  input.engine = &engine;
  engine.AddSystem(&input);
  engine.queue().Enqueue([&] { log.push_back("queuedBefore"); });
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"queuedBefore", "input"}));
  log.clear();
  engine.RunFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"queuedByInput", "input"}));
  engine.RemoveSystem(&input);
}

struct Waiter : Component {
  int steps = 0;
  Task Job(double s) {
    co_await Platform::WaitForSeconds{s};
    ++steps;
  }
};

TEST_F(FrameLoopTest, TimedWaitsUseGameTime) {
  auto& w = engine.CreateObject("W").AddComponent<Waiter>();
  w.StartTask(w.Job(0.105));
  for (int i = 0; i < 6; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(w.steps, 0);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(w.steps, 1);
}

struct Looper : Component {
  Task EveryFrame() {
    for (;;) co_await Platform::WaitOneFrame{};
  }
};

// How long a window loop may sleep after a frame: no longer than the next
// timer, not at all while something has work, and only once a frame did
// nothing (so whatever a busy frame set going gets its frame).
TEST_F(FrameLoopTest, TheNextFrameIsDueWhenSomethingHasWork) {
  const double forever = std::numeric_limits<double>::infinity();
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) engine.RunFrame(0.25f);
  };
  auto& object = engine.CreateObject("W");
  auto& waiter = object.AddComponent<Waiter>();
  EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "a component waits for its start";
  engine.RunFrame(0.25f);
  EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "a frame that started components";
  engine.RunFrame(0.25f);
  EXPECT_EQ(engine.SecondsUntilNextFrame(), forever) << "nothing to do";

  waiter.StartTask(waiter.Job(2.0));
  EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrame(), 2.0);
  engine.RunFrame(0.5f);
  EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrame(), 1.5);
  engine.RunFrame(1.5f);
  EXPECT_EQ(waiter.steps, 1);
  EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "a frame that resumed a task";
  settle();
  EXPECT_EQ(engine.SecondsUntilNextFrame(), forever);

  struct Case {
    const char* what;
    std::function<void()> cause;
  };
  auto& looper = object.AddComponent<Looper>();
  settle();
  const std::vector<Case> cases = {
      {"queued work", [&] { engine.queue().Enqueue([] {}); }},
      {"input", [&] { engine.input().PushKeyDown(Platform::Key::Escape); }},
      {"a pointer event",
       [&] {
         engine.input().PushPointer({Platform::PointerEventType::Move, 1, 2});
       }},
      {"a request", [&] { engine.RequestFrame(); }},
      {"a task waiting for a frame", [&] { looper.StartTask(looper.EveryFrame()); }},
      {"a new component", [&] { object.AddComponent<Recorder>("late"); }},
  };
  for (const Case& c : cases) {
    settle();
    ASSERT_EQ(engine.SecondsUntilNextFrame(), forever) << c.what;
    c.cause();
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << c.what;
    looper.StopAllTasks();
  }
}

TEST_F(FrameLoopTest, OwnedTasksStopWithTheirObjectBackgroundTasksDoNot) {
  auto& o = engine.CreateObject("W");
  auto& w = o.AddComponent<Waiter>();
  w.StartTask(w.Job(0.05));
  auto background = engine.tasks().Start(w.Job(0.05));
  o.SetActive(false);
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(w.steps, 1);
  EXPECT_FALSE(background.IsRunning());
}

TEST_F(FrameLoopTest, KilledTaskNeverResumes) {
  auto& w = engine.CreateObject("W").AddComponent<Waiter>();
  auto handle = engine.tasks().Start(w.Job(0.0));
  handle.Kill();
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(w.steps, 0);
  handle.Kill();  // again: harmless
}

Task Throwing() {
  co_await Platform::WaitOneFrame{};
  throw std::out_of_range("index 5");
}

TEST_F(FrameLoopTest, ExceptionEndsTaskAndIsLogged) {
  Platform::LogCapture capture;
  auto handle = engine.tasks().Start(Throwing());
  engine.RunFrame(0.016f);
  engine.RunFrame(0.016f);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(capture.Contains("index 5"));
}

TEST(EventTest, ListenersRemovedByIdentity) {
  struct Target {
    int hits = 0;
    void Hit() { ++hits; }
  } t;
  Platform::Event<> ev;
  ev.Add(Platform::Bind(&t, &Target::Hit));
  ev.Remove(Platform::Bind(&t, &Target::Hit));
  ev.Invoke();
  EXPECT_EQ(t.hits, 0);

  int lambdaHits = 0;
  Platform::Action<> lambda = [&] { ++lambdaHits; };
  ev.Add(lambda);
  ev.Remove(Platform::Action<>([&] { ++lambdaHits; }));  // a different callable
  ev.Invoke();
  EXPECT_EQ(lambdaHits, 1);
  ev.Remove(lambda);
  ev.Remove(lambda);  // absent: nothing
  ev.Invoke();
  EXPECT_EQ(lambdaHits, 1);
}

TEST(EventTest, ListenerMayRemoveItselfWhileRaised) {
  Platform::Event<int> ev;
  std::vector<int> seen;
  Platform::Action<int> self;
  self = Platform::Action<int>([&](int v) {
    seen.push_back(v);
    ev.Remove(self);
  });
  ev.Add(self);
  ev.Add([&](int v) { seen.push_back(v * 10); });
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

// Many listeners, removed out of order and also while the event is raised:
// the rest are still raised in the order they were added, once each.
TEST(EventTest, ListenersLeftAfterManyRemovalsKeepTheirOrder) {
  Platform::Event<> ev;
  std::vector<int> heard;
  std::vector<Platform::Action<>> listeners;
  for (int i = 0; i < 200; ++i) listeners.emplace_back([&heard, i] { heard.push_back(i); });
  for (const auto& listener : listeners) ev.Add(listener);
  // Every listener but the multiples of 3, in a scrambled order, then 0.
  for (int k = 0; k < 200; ++k) {
    const int i = (k * 37) % 200;
    if (i % 3 != 0) ev.Remove(listeners[i]);
  }
  ev.Remove(listeners[0]);
  // Raised last; removes 99, which has already been raised by then.
  ev.Add(Platform::Action<>([&] {
    heard.push_back(-1);
    ev.Remove(listeners[99]);
  }));

  auto multiplesOf3 = [](bool with99) {
    std::vector<int> out;
    for (int i = 3; i < 200; i += 3) {
      if (i != 99 || with99) out.push_back(i);
    }
    out.push_back(-1);
    return out;
  };
  ev.Invoke();
  EXPECT_EQ(heard, multiplesOf3(true));
  heard.clear();
  ev.Invoke();
  EXPECT_EQ(heard, multiplesOf3(false));
  EXPECT_EQ(ev.Count(), multiplesOf3(false).size());
}

TEST(EventTest, TheSameListenerAddedTwiceIsRemovedOneAtATime) {
  struct Target {
    int hits = 0;
    void Hit() { ++hits; }
  } t;
  Platform::Event<> ev;
  ev.Add(Platform::Bind(&t, &Target::Hit));
  ev.Add(Platform::Bind(&t, &Target::Hit));
  ev.Invoke();
  EXPECT_EQ(t.hits, 2);
  ev.Remove(Platform::Bind(&t, &Target::Hit));
  EXPECT_EQ(ev.Count(), 1u);
  ev.Invoke();
  EXPECT_EQ(t.hits, 3);
  ev.Remove(Platform::Bind(&t, &Target::Hit));
  EXPECT_FALSE(ev.HasListeners());
  ev.Clear();
  ev.Add(Platform::Bind(&t, &Target::Hit));
  ev.Invoke();
  EXPECT_EQ(t.hits, 4);
}

}  // namespace
