// The description screens by id: built on first need, the same object while
// kept, the least recently asked for released first, never one in use.
#include "navigation/description_screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "navigation/base_screen_controller.h"

namespace {

using Template_28::Core::BaseScreenController;
using Template_28::Core::DescriptionScreens;

struct Screens {
  Platform::Engine engine;
  DescriptionScreens screens;
  std::vector<int> builds;

  explicit Screens(int count) {
    screens.BuildOnDemand(count, [this](int id) {
      builds.push_back(id);
      auto& object = engine.CreateObject("AppDescriptionScreen_" + std::to_string(id));
      return &object.AddComponent<BaseScreenController>();
    });
  }

  std::set<int> Existing() const {
    std::set<int> ids;
    for (int id = 0; id < screens.Count(); ++id) {
      if (screens.Find(id)) ids.insert(id);
    }
    return ids;
  }
};

int IdOf(const BaseScreenController& screen) {
  return std::stoi(screen.gameObject().name().substr(std::string("AppDescriptionScreen_").size()));
}

TEST(DescriptionScreens, AScreenIsBuiltOnceOnFirstNeedAndOnlyForAnIdInRange) {
  Screens s(5);
  EXPECT_EQ(s.screens.Count(), 5);
  EXPECT_EQ(s.screens.Find(2), nullptr);
  BaseScreenController* two = s.screens.Get(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(s.screens.Get(2), two);
  EXPECT_EQ(s.screens.Find(2), two);
  for (int id : {-1, 5, 100}) EXPECT_EQ(s.screens.Get(id), nullptr) << id;
  EXPECT_EQ(s.builds, std::vector<int>{2});
}

TEST(DescriptionScreens, ReleaseKeepsTheMostRecentAndThoseInUse) {
  struct Case {
    const char* name;
    std::vector<int> asked;  // in order
    std::size_t keep;
    std::set<int> inUse;
    std::set<int> left;
  };
  const Case cases[] = {
      {"within the budget nothing goes", {0, 1, 2}, 3, {}, {0, 1, 2}},
      {"the least recently asked for go first", {0, 1, 2, 3, 4}, 2, {}, {3, 4}},
      {"asking again makes a screen recent", {0, 1, 2, 0, 3}, 2, {}, {0, 3}},
      {"a screen in use stays past the budget", {0, 1, 2, 3}, 2, {0}, {0, 3}},
      {"when all are in use none goes", {0, 1, 2}, 1, {0, 1, 2}, {0, 1, 2}},
      {"a budget of none keeps only those in use", {0, 1, 2}, 0, {1}, {1}},
  };
  for (const Case& c : cases) {
    Screens s(10);
    for (int id : c.asked) ASSERT_NE(s.screens.Get(id), nullptr) << c.name;
    std::vector<int> forgotten;
    s.screens.Release(
        c.keep, [&](BaseScreenController& screen) { return c.inUse.count(IdOf(screen)) > 0; },
        [&](BaseScreenController& screen) { forgotten.push_back(IdOf(screen)); });
    EXPECT_EQ(s.Existing(), c.left) << c.name;
    EXPECT_EQ(s.screens.BuiltCount(), c.left.size()) << c.name;
    EXPECT_EQ(forgotten.size() + c.left.size(),
              std::set<int>(c.asked.begin(), c.asked.end()).size())
        << c.name;
    s.engine.RunFrame(0.016f);  // the released objects' memory goes
  }
}

TEST(DescriptionScreens, AReleasedScreenIsBuiltAgainAndScreensMadeBeforehandStay) {
  Screens s(0);
  Platform::Engine& engine = s.engine;
  auto& made = engine.CreateObject("AppDescriptionScreen_0").AddComponent<BaseScreenController>();
  s.screens.Add(&made);
  s.screens.BuildOnDemand(3, [&](int id) {
    s.builds.push_back(id);
    return &engine.CreateObject("AppDescriptionScreen_" + std::to_string(id))
                .AddComponent<BaseScreenController>();
  });
  EXPECT_EQ(s.screens.Count(), 4);
  EXPECT_EQ(s.screens.Get(0), &made);
  ASSERT_NE(s.screens.Get(1), nullptr);
  ASSERT_NE(s.screens.Get(2), nullptr);
  s.screens.Release(0, {});
  EXPECT_EQ(s.screens.Find(0), &made) << "a screen made beforehand is never released";
  EXPECT_EQ(s.screens.Find(1), nullptr);
  engine.RunFrame(0.016f);
  ASSERT_NE(s.screens.Get(1), nullptr);
  EXPECT_EQ(s.builds, (std::vector<int>{1, 2, 1}));
}

}  // namespace
