#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::ContentSizeFitter;
using Platform::FitMode;
using Platform::GameObject;
using Platform::HorizontalLayoutGroup;
using Platform::Label;
using Platform::LayoutElement;
using Platform::RectTransform;
using Platform::TextAlign;
using Platform::UiRect;
using Platform::Vector2;
using Platform::VerticalLayoutGroup;
using TestSupport::UiScene;

RectTransform& Rect(GameObject& o) {
  return *o.GetComponent<RectTransform>();
}

void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

Label& AddText(GameObject& object, const std::string& text) {
  auto& label = object.AddComponent<Label>();
  label.fontSize = 10;  // 5.5 per code point, 12 per line
  label.SetText(text);
  return label;
}

// A column at (100, 100), 500 x 1000, with padding 10/20 (left/right) and
// 30/40 (top/bottom), spacing 5: a 100-high box, a 50-high element, a label,
// and two children the layout passes over.
struct Column {
  explicit Column(UiScene& scene)
      : root(scene.Box("column", {100, 100}, {500, 1000})),
        group(root.AddComponent<VerticalLayoutGroup>()),
        fixed(scene.Box("fixed", {0, 0}, {100, 100}, &root)),
        element(scene.Box("element", {0, 0}, {100, 10}, &root)),
        text(scene.Box("text", {0, 0}, {100, 10}, &root)),
        hidden(scene.Box("hidden", {0, 0}, {100, 100}, &root)),
        ignored(scene.Box("ignored", {7, 7}, {10, 10}, &root)) {
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    element.AddComponent<LayoutElement>().preferredHeight = 50;
    AddText(text, "aaa bbb ccc");
    hidden.SetActive(false);
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
  }
  GameObject& root;
  VerticalLayoutGroup& group;
  GameObject& fixed;
  GameObject& element;
  GameObject& text;
  GameObject& hidden;
  GameObject& ignored;
};

TEST(UiLayoutTest, AVerticalGroupStacksActiveChildrenWithPaddingAndSpacing) {
  UiScene scene;
  Column c(scene);
  scene.Frame();
  ExpectRect(Rect(c.fixed).WorldRect(), {110, 970, 470, 100}, "fixed");
  ExpectRect(Rect(c.element).WorldRect(), {110, 915, 470, 50}, "element");
  ExpectRect(Rect(c.text).WorldRect(), {110, 898, 470, 12}, "text");
  ExpectRect(Rect(c.ignored).WorldRect(), {107, 107, 10, 10}, "ignored");
  EXPECT_NEAR(c.group.PreferredSize().y, 30 + 40 + 100 + 50 + 12 + 2 * 5, 1e-3);

  // Child alignment places the block when the column is taller.
  struct Case {
    TextAlign align;
    float fixedTop;
  };
  const float room = 1000 - 70 - 172;
  for (const Case& a : std::vector<Case>{{TextAlign::Top, 1070},
                                         {TextAlign::Center, 1070 - room / 2},
                                         {TextAlign::Bottom, 1070 - room}}) {
    c.group.childAlignment = a.align;
    scene.Frame();
    EXPECT_NEAR(Rect(c.fixed).WorldRect().yMax(), a.fixedTop, 1e-3);
  }

  // Without width control children keep their width, placed by alignment.
  c.group.controlChildWidth = false;
  c.group.childAlignment = TextAlign::TopRight;
  Rect(c.fixed).sizeDelta.x = 100;
  scene.Frame();
  ExpectRect(Rect(c.fixed).WorldRect(), {480, 970, 100, 100}, "right-aligned");
}

TEST(UiLayoutTest, ASizeFitterFollowsItsGroupAndCanBeSwitchedOffAndOn) {
  UiScene scene;
  Column c(scene);
  auto& rt = Rect(c.root);
  rt.pivot = {0, 1};
  rt.anchoredPosition = {100, 1100};  // same place, pivot at the top
  auto& fitter = c.root.AddComponent<ContentSizeFitter>();
  scene.Frame();
  ExpectRect(rt.WorldRect(), {100, 1100 - 242, 500, 242}, "fitted");

  fitter.SetEnabled(false);
  c.hidden.SetActive(true);  // 100 more and one more gap
  scene.Frame();
  EXPECT_NEAR(rt.WorldRect().height, 242, 1e-3);
  fitter.SetEnabled(true);
  scene.Frame();
  EXPECT_NEAR(rt.WorldRect().height, 347, 1e-3);
  EXPECT_NEAR(rt.WorldRect().yMax(), 1100, 1e-3);

  // Unconstrained on both axes: the size stays.
  fitter.verticalFit = FitMode::Unconstrained;
  c.hidden.SetActive(false);
  scene.Frame();
  EXPECT_NEAR(rt.WorldRect().height, 347, 1e-3);
}

TEST(UiLayoutTest, ASizeFitterOnALabelTakesItsTextSize) {
  struct Case {
    FitMode horizontal, vertical;
    float width, height;
  };
  const std::vector<Case> cases = {
      {FitMode::Unconstrained, FitMode::PreferredSize, 40, 24},
      {FitMode::PreferredSize, FitMode::PreferredSize, 60.5f, 12},
      {FitMode::PreferredSize, FitMode::Unconstrained, 60.5f, 7},
  };
  for (const Case& k : cases) {
    UiScene scene;
    auto& object = scene.Box("text", {0, 0}, {40, 7});
    AddText(object, "aaa bbb ccc");
    auto& fitter = object.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = k.horizontal;
    fitter.verticalFit = k.vertical;
    scene.Frame();
    EXPECT_NEAR(Rect(object).WorldRect().width, k.width, 1e-3);
    EXPECT_NEAR(Rect(object).WorldRect().height, k.height, 1e-3);
  }
}

TEST(UiLayoutTest, AHorizontalGroupLaysOutARowWithFlexibleShares) {
  UiScene scene;
  auto& row = scene.Box("row", {0, 0}, {500, 100});
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  group.padding = {10, 10, 5, 5};
  group.spacing = 10;
  auto& a = scene.Box("a", {0, 0}, {100, 30}, &row);
  auto& b = scene.Box("b", {0, 0}, {20, 30}, &row);
  auto& c = scene.Box("c", {0, 0}, {20, 30}, &row);
  b.AddComponent<LayoutElement>().flexibleWidth = 1;
  c.AddComponent<LayoutElement>().flexibleWidth = 3;
  scene.Frame();
  // Room: 480 - 140 - 20 of spacing = 320, shared 1:3.
  ExpectRect(Rect(a).WorldRect(), {10, 5, 100, 90}, "a");
  ExpectRect(Rect(b).WorldRect(), {120, 5, 100, 90}, "b");
  ExpectRect(Rect(c).WorldRect(), {230, 5, 260, 90}, "c");

  // Without flexible children the row is centred by its alignment.
  b.GetComponent<LayoutElement>()->flexibleWidth = -1;
  c.GetComponent<LayoutElement>()->flexibleWidth = -1;
  Rect(b).sizeDelta.x = 20;
  Rect(c).sizeDelta.x = 20;
  group.childAlignment = TextAlign::Center;
  scene.Frame();
  EXPECT_NEAR(Rect(a).WorldRect().x, 10 + (480 - 160) / 2.0f, 1e-3);
  EXPECT_NEAR(group.PreferredSize().x, 20 + 140 + 20, 1e-3);
}

TEST(UiLayoutTest, NestedFittersTakeTheWidthTheirParentGivesBeforeTheirHeight) {
  struct Case {
    float width;
    float cardHeight;
  };
  // A card: padding 10 around a label "aaaa bbbb cccc dddd" (104.5 wide).
  const std::vector<Case> cases = {{400, 32}, {100, 44}, {60, 68}};
  for (const Case& k : cases) {
    UiScene scene;
    auto& list = scene.Box("list", {0, 1000}, {k.width, 0}, nullptr, {0, 0}, {0, 1});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.spacing = 8;
    list.AddComponent<ContentSizeFitter>();
    std::vector<GameObject*> cards;
    for (int i = 0; i < 2; ++i) {
      auto& card = scene.Box("card" + std::to_string(i), {0, 0}, {10, 10}, &list);
      card.AddComponent<VerticalLayoutGroup>().padding = {10, 10, 10, 10};
      card.AddComponent<ContentSizeFitter>();
      AddText(scene.Box("label", {0, 0}, {10, 10}, &card), "aaaa bbbb cccc dddd");
      cards.push_back(&card);
    }
    scene.Frame();
    for (GameObject* card : cards) {
      EXPECT_NEAR(Rect(*card).WorldRect().width, k.width, 1e-3) << k.width;
      EXPECT_NEAR(Rect(*card).WorldRect().height, k.cardHeight, 1e-3) << k.width;
    }
    EXPECT_NEAR(Rect(list).WorldRect().height, 2 * k.cardHeight + 8, 1e-3) << k.width;
    EXPECT_NEAR(Rect(*cards[1]).WorldRect().yMax(), 1000 - k.cardHeight - 8, 1e-3) << k.width;
  }
}

TEST(UiLayoutTest, ASettledLayoutLaysOutNoTextOnLaterFrames) {
  UiScene scene;
  auto& list = scene.Box("list", {0, 1900}, {500, 0}, nullptr, {0, 0}, {0, 1});
  list.AddComponent<VerticalLayoutGroup>();
  list.AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 20; ++i) {
    AddText(scene.Box("t" + std::to_string(i), {0, 0}, {10, 10}, &list),
            "entry " + std::to_string(i) + " with a few words to wrap");
  }
  scene.Frames(2);
  const long settled = Platform::UiSystem::TextLayoutCount();
  scene.Frames(5);
  EXPECT_EQ(Platform::UiSystem::TextLayoutCount(), settled);
  EXPECT_GT(Rect(list).WorldRect().height, 20 * 12 - 1);
}

// A page under an opaque page that fills the canvas is not laid out (its
// texts are not even measured) until it shows.
TEST(UiLayoutTest, WhatAnOpaquePageCoversIsLaidOutWhenItShows) {
  UiScene scene;
  auto& below = scene.Box("below", {0, 0}, {1080, 1920});
  auto& list = scene.Box("list", {0, 1900}, {500, 0}, &below, {0, 0}, {0, 1});
  list.AddComponent<VerticalLayoutGroup>();
  list.AddComponent<ContentSizeFitter>();
  AddText(scene.Box("text", {0, 0}, {10, 10}, &list), "a few words to measure and wrap");
  auto& cover = scene.Box("cover", {0, 0}, {1080, 1920});
  cover.AddComponent<Platform::Image>();
  const long before = Platform::UiSystem::TextLayoutCount();
  scene.Frames(2);
  EXPECT_EQ(Platform::UiSystem::TextLayoutCount(), before);
  EXPECT_FLOAT_EQ(Rect(list).WorldRect().height, 0);

  cover.SetActive(false);
  scene.Frame();
  EXPECT_GT(Platform::UiSystem::TextLayoutCount(), before);
  EXPECT_FLOAT_EQ(Rect(list).WorldRect().height, 12);
}

}  // namespace
