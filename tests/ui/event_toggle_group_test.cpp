#include "ui/event_toggle_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Toggle;
using Platform::ToggleGroup;
using Template_28::UI::Utils::EventToggleGroup;
using TestSupport::UiScene;

// An object with a toggle group and the component managing three toggles,
// as the scene sets them up.
struct GroupFixture {
  explicit GroupFixture(UiScene& scene, bool withGroup = true)
      : object(scene.engine.CreateObject("languages")) {
    scene.engine.BeginSceneLoad();
    if (withGroup) group = &object.AddComponent<ToggleGroup>();
    events = &object.AddComponent<EventToggleGroup>();
    for (int i = 0; i < 4; ++i) {
      auto& t = scene.Panel("t" + std::to_string(i), {200.0f * i, 0}, {100, 100});
      toggles.push_back(&t.gameObject().AddComponent<Toggle>());
    }
    events->toggles = {toggles[0], toggles[1], toggles[2]};
    events->onActiveTogglesChanged.AddPersistentListener(
        [this](Toggle* t) { raised.push_back(t); });
    scene.engine.EndSceneLoad();
  }
  Platform::GameObject& object;
  ToggleGroup* group = nullptr;
  EventToggleGroup* events = nullptr;
  std::vector<Toggle*> toggles;  // the fourth is not managed at first
  std::vector<Toggle*> raised;
};

TEST(EventToggleGroupTest, SwitchingOnRaisesOnceWithTheToggleThatIsOnAndSwitchingOffNothing) {
  UiScene scene;
  GroupFixture f(scene);
  for (Toggle* t : {f.toggles[0], f.toggles[1], f.toggles[2]}) EXPECT_EQ(t->group(), f.group);
  EXPECT_EQ(f.toggles[3]->group(), nullptr);

  f.toggles[1]->SetIsOn(true);
  EXPECT_EQ(f.raised, (std::vector<Toggle*>{f.toggles[1]}));
  // Tapping the next one: the first goes off (raising nothing), the new one on.
  scene.Tap({250 + 200, 50});
  EXPECT_EQ(f.raised, (std::vector<Toggle*>{f.toggles[1], f.toggles[2]}));
  EXPECT_FALSE(f.toggles[1]->isOn());

  f.group->allowSwitchOff = true;
  f.toggles[2]->SetIsOn(false);
  EXPECT_EQ(f.raised.size(), 2u);

  // Without a toggle group on the object the event carries none.
  UiScene other;
  GroupFixture lone(other, /*withGroup=*/false);
  lone.toggles[0]->SetIsOn(true);
  EXPECT_EQ(lone.raised, (std::vector<Toggle*>{nullptr}));
  EXPECT_EQ(lone.toggles[0]->group(), nullptr);
}

TEST(EventToggleGroupTest, AddToggleJoinsANewToggleAndIgnoresOneAlreadyListed) {
  UiScene scene;
  GroupFixture f(scene);
  int otherCalls = 0;
  f.toggles[0]->onValueChanged.AddListener([&](bool) { ++otherCalls; });
  EXPECT_EQ(f.toggles[0]->onValueChanged.RuntimeListenerCount(), 2u);

  f.events->AddToggle(f.toggles[1]);  // already listed: nothing at all
  EXPECT_EQ(f.events->GetToggles().size(), 3u);
  EXPECT_EQ(f.toggles[0]->onValueChanged.RuntimeListenerCount(), 2u);

  f.events->AddToggle(f.toggles[3]);  // new: everyone resubscribed, others' listeners gone
  EXPECT_EQ(f.events->GetToggles().back(), f.toggles[3]);
  EXPECT_EQ(f.toggles[3]->group(), f.group);
  for (Toggle* t : f.toggles) EXPECT_EQ(t->onValueChanged.RuntimeListenerCount(), 1u);
  f.toggles[0]->SetIsOn(true);
  EXPECT_EQ(otherCalls, 0);
  f.toggles[3]->SetIsOn(true);
  EXPECT_EQ(f.raised, (std::vector<Toggle*>{f.toggles[0], f.toggles[3]}));

  // The list handed out is the component's own.
  EXPECT_EQ(&f.events->GetToggles(), &f.events->toggles);
}

TEST(EventToggleGroupTest, ClearKeepsTheFormerMembersWiredAndRemoveAllDoesNot) {
  UiScene scene;
  GroupFixture f(scene);
  f.events->ClearToggles();
  EXPECT_TRUE(f.events->GetToggles().empty());
  EXPECT_EQ(f.toggles[0]->group(), f.group);
  f.toggles[0]->SetIsOn(true);
  EXPECT_EQ(f.raised, (std::vector<Toggle*>{f.toggles[0]}));

  UiScene second;
  GroupFixture g(second);
  g.events->RemoveAllToggles();
  EXPECT_TRUE(g.events->GetToggles().empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.toggles[i]->group(), nullptr);
    EXPECT_EQ(g.toggles[i]->onValueChanged.RuntimeListenerCount(), 0u);
  }
  g.toggles[0]->SetIsOn(true);
  g.toggles[1]->SetIsOn(true);
  EXPECT_TRUE(g.raised.empty());
  EXPECT_TRUE(g.toggles[0]->isOn());  // no group any more: both may be on
}

TEST(EventToggleGroupTest, ActivationAndDeactivationDropListenersOthersAdded) {
  UiScene scene;
  GroupFixture f(scene);
  int otherCalls = 0;
  auto other = [&](bool) { ++otherCalls; };
  f.toggles[1]->onValueChanged.AddListener(other);

  f.object.SetActive(false);
  EXPECT_EQ(f.toggles[1]->group(), nullptr);
  EXPECT_EQ(f.toggles[1]->onValueChanged.RuntimeListenerCount(), 0u);
  f.toggles[1]->SetIsOn(true);
  EXPECT_EQ(otherCalls, 0);
  EXPECT_TRUE(f.raised.empty());

  f.toggles[2]->onValueChanged.AddListener(other);
  f.object.SetActive(true);
  EXPECT_EQ(f.toggles[2]->onValueChanged.RuntimeListenerCount(), 1u);
  EXPECT_EQ(f.toggles[2]->group(), f.group);
  f.toggles[2]->SetIsOn(true);
  EXPECT_EQ(otherCalls, 0);
  EXPECT_EQ(f.raised, (std::vector<Toggle*>{f.toggles[2]}));
  // Rejoining while on switched the earlier one off.
  EXPECT_FALSE(f.toggles[1]->isOn());
}

}  // namespace
