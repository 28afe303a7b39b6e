#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::RecyclingColumn;
using Platform::ScrollRect;
using TestSupport::UiScene;

// A 1000-unit-high masked view over a column of 1000 rows of 100 with 10
// between them, a 50-high banner of its own before row 3, and padding 20
// above and 30 below. Each row is a panel whose red channel is unused; the
// column names rows after the index they show.
struct ColumnFixture {
  explicit ColumnFixture(UiScene& ui, int rows = 1000) : scene(ui) {
    view = &scene.Box("view", {0, 0}, {1080, 1000});
    view->AddComponent<Platform::Image>().color = Platform::Color{0, 0, 0, 0};
    view->AddComponent<Platform::RectMask>();
    scroll = &view->AddComponent<ScrollRect>();
    auto& content = scene.Box("content", {0, 0}, {0, 0}, view, {0, 1}, {0.5f, 1});
    content.GetComponent<RectTransform>()->anchorMax = {1, 1};
    scroll->content = content.GetComponent<RectTransform>();
    banner = &scene.Box("banner", {0, 0}, {0, 50}, &content);
    banner->AddComponent<Platform::Image>();
    column = &content.AddComponent<RecyclingColumn>();
    column->scroll = scroll;
    column->padding = {40, 40, 20, 30};
    column->spacing = 10;
    column->rowHeight = 100;
    column->count = rows;
    column->AddFixed(*banner, 3);
    column->makeRow = [this](GameObject& parent) -> GameObject& {
      ++made;
      auto& row = this->scene.Box("row", {0, 0}, {0, 0}, &parent);
      row.AddComponent<Platform::Image>();
      return row;
    };
    column->bindRow = [this](GameObject& row, int index) {
      row.SetName("row" + std::to_string(index));
      ++binds;
    };
    scene.Frame();
  }

  // Indices of the rows that are shown.
  std::set<int> Shown() const {
    std::set<int> shown;
    for (const auto& child : scroll->content->gameObject().children()) {
      if (child->activeSelf() && child->name().rfind("row", 0) == 0) {
        shown.insert(std::stoi(child->name().substr(3)));
      }
    }
    return shown;
  }

  // Scrolls so the viewport's top is `offset` below the content's top.
  void ScrollTo(float offset) {
    scroll->content->anchoredPosition.y = offset;
    scene.Frame();
  }

  UiScene& scene;
  GameObject* view = nullptr;
  GameObject* banner = nullptr;
  ScrollRect* scroll = nullptr;
  RecyclingColumn* column = nullptr;
  int made = 0;
  int binds = 0;
};

TEST(UiRecyclingColumnTest, RowsArePlacedTopDownAroundTheFixedItems) {
  UiScene scene;
  ColumnFixture f(scene);
  EXPECT_FLOAT_EQ(f.column->RowTop(0), 20);
  EXPECT_FLOAT_EQ(f.column->RowTop(2), 240);
  EXPECT_FLOAT_EQ(f.column->RowTop(3), 350 + 60) << "after the banner and its gap";
  EXPECT_FLOAT_EQ(f.column->ContentHeight(), 20 + 1000 * 100 + 50 + 1000 * 10 + 30);
  EXPECT_FLOAT_EQ(f.scroll->content->LayoutRect().height, f.column->ContentHeight());

  // Stretched across inside the padding, at their tops below the content's.
  const auto content = f.scroll->content->LayoutRect();
  for (int index : {0, 3}) {
    GameObject* row = f.column->RowObject(index);
    ASSERT_NE(row, nullptr) << index;
    const auto r = row->GetComponent<RectTransform>()->LayoutRect();
    EXPECT_FLOAT_EQ(r.x, content.x + 40) << index;
    EXPECT_FLOAT_EQ(r.width, content.width - 80) << index;
    EXPECT_FLOAT_EQ(content.yMax() - r.yMax(), f.column->RowTop(index)) << index;
    EXPECT_FLOAT_EQ(r.height, 100);
  }
  const auto b = f.banner->GetComponent<RectTransform>()->LayoutRect();
  EXPECT_FLOAT_EQ(content.yMax() - b.yMax(), 350);
  EXPECT_FLOAT_EQ(b.height, 50);
}

// Through a list of a thousand rows only what a viewport shows (and one row
// either side) ever exists; rows scrolled out are bound to rows scrolled in.
TEST(UiRecyclingColumnTest, OnlyTheRowsInViewHaveObjects) {
  UiScene scene;
  ColumnFixture f(scene);
  struct Case {
    float offset;
    std::set<int> shown;
  };
  const std::vector<Case> cases = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {465, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {50000, {452, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463}},
      {f.column->ContentHeight() - 1000, {990, 991, 992, 993, 994, 995, 996, 997, 998, 999}},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    f.ScrollTo(c.offset);
    EXPECT_EQ(f.Shown(), c.shown) << "at " << c.offset;
    for (int index : c.shown) {
      GameObject* row = f.column->RowObject(index);
      ASSERT_NE(row, nullptr) << index;
      EXPECT_EQ(row->name(), "row" + std::to_string(index));
    }
  }
  EXPECT_EQ(f.made, 12) << "a screenful of rows, made once";
  EXPECT_TRUE(f.banner->activeSelf()) << "the banner is never recycled";

  // Drawn: the rows that reach the viewport (2 to 11 of 1 to 12 shown) and
  // the banner.
  f.ScrollTo(300);
  EXPECT_EQ(f.Shown().size(), 12u);
  int fills = 0;
  for (const auto& call : scene.device.Calls()) {
    fills += call.kind == TestSupport::DrawCall::Kind::FillRect;
  }
  EXPECT_EQ(fills, 10 + 1);
}

TEST(UiRecyclingColumnTest, AnEmptyColumnIsItsPaddingAndMakesNoRow) {
  UiScene scene;
  ColumnFixture f(scene, 0);
  EXPECT_EQ(f.made, 0);
  EXPECT_TRUE(f.Shown().empty());
  EXPECT_FLOAT_EQ(f.column->ContentHeight(), 20 + 50 + 30);

  // Rows added later appear at the next layout.
  f.column->count = 2;
  scene.Frame();
  EXPECT_EQ(f.Shown(), (std::set<int>{0, 1}));
  f.column->count = 1;
  scene.Frame();
  EXPECT_EQ(f.Shown(), (std::set<int>{0}));
}

}  // namespace
