// The pagination button: click sound, overlay, and the optional callback.
#include "screens/pagin_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/nav_fixture.h"

namespace Template_28::UI::Items {
namespace {

using Testing::NavFixture;

struct PaginScene {
  NavFixture app;
  Platform::Button* button = nullptr;
  PaginItem* item = nullptr;
  Platform::GameObject* overlay = nullptr;

  PaginScene() {
    auto& object = app.engine.CreateObject("PaginItem");
    object.AddComponent<Platform::RectTransform>();
    button = &object.AddComponent<Platform::Button>();
    item = &object.AddComponent<PaginItem>();
    overlay = &object.CreateChild("overlayGo");
    overlay->SetActive(false);
    item->overlayGo = overlay;
    app.Load();
    app.Frames(1);
  }
};

TEST(PaginItem, ClickSoundsShowsTheOverlayAndReportsItsId) {
  PaginScene scene;
  std::vector<int> reported;
  scene.item->SetId(4);
  scene.item->OnItemClick = [&](int id) { reported.push_back(id); };
  const int clicks = scene.app.Clicks();

  scene.button->Click();

  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.overlay->activeSelf());
  EXPECT_EQ(reported, std::vector<int>{4});
}

TEST(PaginItem, WithoutCallbackTheClickOnlySoundsAndSelects) {
  PaginScene scene;
  const int clicks = scene.app.Clicks();
  scene.button->Click();
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.overlay->activeSelf());
}

TEST(PaginItem, SetSelectedShowsAndHidesTheOverlay) {
  PaginScene scene;
  scene.item->SetSelected(true);
  EXPECT_TRUE(scene.overlay->activeSelf());
  scene.item->SetSelected(false);
  EXPECT_FALSE(scene.overlay->activeSelf());
  EXPECT_EQ(scene.item->Id(), 0) << "the id starts at 0";
}

}  // namespace
}  // namespace Template_28::UI::Items
