#include "ads/ui_overlaps.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "toolkit/ui.h"

namespace {

using Platform::UiRect;
using Template_28::Ads::UIOverlaps;

struct OverlapRow {
  const char* name;
  UiRect a;
  UiRect b;
  bool overlaps;
  bool aFullyInB;
};

TEST(UIOverlapsTest, BoxTable) {
  const OverlapRow rows[] = {
      {"apart", {0, 0, 10, 10}, {20, 0, 10, 10}, false, false},
      {"touching right edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false, false},
      {"touching top edge", {0, 0, 10, 10}, {0, 10, 10, 10}, false, false},
      {"touching corner", {0, 0, 10, 10}, {10, 10, 10, 10}, false, false},
      {"overlapping a little", {0, 0, 10, 10}, {9.5f, 9.5f, 10, 10}, true, false},
      {"crossing", {0, 4, 30, 2}, {10, 0, 2, 30}, true, false},
      {"strictly inside", {2, 2, 6, 6}, {0, 0, 10, 10}, true, true},
      {"inside touching an inner edge", {0, 2, 6, 6}, {0, 0, 10, 10}, true, false},
      {"same box", {0, 0, 10, 10}, {0, 0, 10, 10}, true, false},
      {"containing the other", {0, 0, 10, 10}, {2, 2, 6, 6}, true, false},
      {"zero width inside", {5, 2, 0, 6}, {0, 0, 10, 10}, true, true},
      {"negative width is taken as it comes", {10, 0, -10, 10}, {2, 2, 6, 6}, false, false},
      {"negative size against negative size", {10, 10, -10, -10}, {8, 8, -6, -6}, false, false},
      {"negative other", {2, 2, 6, 6}, {10, 10, -10, -10}, false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(UIOverlaps::Overlaps(row.a, row.b), row.overlaps) << row.name;
    EXPECT_EQ(UIOverlaps::Overlaps(row.b, row.a), row.overlaps) << row.name << " (swapped)";
    EXPECT_EQ(UIOverlaps::OverlapsFully(row.a, row.b), row.aFullyInB) << row.name;
  }
}

TEST(UIOverlapsTest, RectanglesAreComparedByTheirWorldCorners) {
  Platform::Engine engine;
  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Platform::RectTransform>();
  canvas.AddComponent<Platform::Canvas>();
  auto& parent = canvas.CreateChild("parent");
  parent.AddComponent<Platform::RectTransform>().Place({0, 0}, {300, 300}, {400, 400});
  auto& inner = parent.CreateChild("inner").AddComponent<Platform::RectTransform>();
  inner.Place({0, 0}, {60, 60}, {100, 100});  // 10..110 inside the parent (100..500)
  auto& outer = canvas.CreateChild("outer").AddComponent<Platform::RectTransform>();
  outer.Place({0, 0}, {150, 150}, {200, 200});  // 50..250 on the canvas

  const UiRect box = UIOverlaps::WorldBox(inner);
  EXPECT_FLOAT_EQ(box.x, 110);
  EXPECT_FLOAT_EQ(box.y, 110);
  EXPECT_FLOAT_EQ(box.width, 100);
  EXPECT_FLOAT_EQ(box.height, 100);
  EXPECT_TRUE(UIOverlaps::Overlaps(inner, outer));
  EXPECT_TRUE(UIOverlaps::OverlapsFully(inner, outer));
  EXPECT_FALSE(UIOverlaps::OverlapsFully(outer, inner));

  inner.Place({0, 0}, {100, 100}, {100, 100});  // 150..250 on the canvas: on outer's inner edge
  EXPECT_TRUE(UIOverlaps::Overlaps(inner, outer));
  EXPECT_FALSE(UIOverlaps::OverlapsFully(inner, outer));
  engine.Shutdown();
}

}  // namespace
