// The native ad card of the mod list in the shipped scene: the cover's hit
// area, a card that keeps its height whatever it shows, and parts that close
// up around what an ad lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_app.h"

namespace {

using Template_28::Testing::FakeNativeAd;
using TestSupport::TestApp;

constexpr const char* kCard = "ModSelectionScreen/NativeAdPanel";
constexpr const char* kCover = "ModSelectionScreen/NativeAdPanel/nativeAdGoOver";

// The app on the mod list with the native SDK ready and the list's request
// made; the ad, if any, is what the test's loader delivers.
struct ModListWithPanel {
  TestApp app;
  ModListWithPanel() {
    app.ToMainMenu();
    app.nativeAds().CompleteInitialization();
    EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
    app.Seconds(0.3);
  }
  Platform::UiRect RectOf(const std::string& path) {
    return app.Get<Platform::RectTransform>(path)->WorldRect();
  }
};

TEST(NativeAdCard, TheCoverLiesOverTheWholeCardAndItsWholeAreaTakesTaps) {
  ModListWithPanel list;
  auto& app = list.app;
  ASSERT_TRUE(app.Active(kCover));
  const auto cover = list.RectOf(kCover);
  const auto card = list.RectOf(kCard);
  EXPECT_NEAR(cover.height, card.height - 24, 1) << "the card's slot, less its margins";
  EXPECT_NEAR(cover.width, card.width, 1);
  EXPECT_GT(card.height, 760) << "the height of an ad with every part";

  auto* collider = app.Get<Platform::BoxCollider>(kCover);
  ASSERT_NE(collider, nullptr);
  EXPECT_FLOAT_EQ(collider->size.x, cover.width);
  EXPECT_FLOAT_EQ(collider->size.y, cover.height);
  // Off the centre line, near each corner of what the list shows of it: the
  // cover is on top.
  const auto view = list.RectOf("ModSelectionScreen/scrollView");
  const float bottom = std::max(cover.y, view.y);
  const float top = std::min(cover.yMax(), view.yMax());
  ASSERT_GT(top - bottom, 200);
  for (float fx : {0.1f, 0.9f}) {
    for (float fy : {0.15f, 0.85f}) {
      const Platform::Vector2 point{cover.x + cover.width * fx, bottom + (top - bottom) * fy};
      auto* hit = app.ui().Raycast(point);
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->Path(), app.Find(kCover)->Path()) << fx << "," << fy;
    }
  }
}

// Which list entry a resting pointer would hit down the middle of the
// window, top to bottom ("-" where it hits none).
std::vector<std::string> EntriesUnderThePointer(TestApp& app) {
  std::vector<std::string> entries;
  for (float y = 1700; y > 100; y -= 50) {
    auto* hit = app.ui().Raycast({540, y});
    std::string entry = "-";
    for (auto* at = hit; at; at = at->parent()) {
      if (at->name().rfind("ModSelectScrollViewItem_", 0) == 0) entry = at->name();
    }
    entries.push_back(entry);
  }
  return entries;
}

TEST(NativeAdCard, NoEntryMovesUnderThePointerWhileAnAdLoadsOrGivesWayToTheNext) {
  ModListWithPanel list;
  auto& app = list.app;
  const auto before = EntriesUnderThePointer(app);
  ASSERT_NE(std::count(before.begin(), before.end(), "ModSelectScrollViewItem_2"), 0);
  const auto cardBefore = list.RectOf(kCard);
  ASSERT_NE(app.nativeAds().LastLoader(), nullptr);
  app.nativeAds().LastLoader()->Succeed(FakeNativeAd::Complete("first"));
  app.Frames(2);
  ASSERT_FALSE(app.Active(kCover));
  EXPECT_EQ(list.RectOf(kCard).height, cardBefore.height);
  EXPECT_EQ(EntriesUnderThePointer(app), before);

  // The next visit swaps in a smaller ad: still nothing moves.
  EXPECT_EQ(app.Do("tap ModSelectionScreen/closeButton"), "");
  app.Seconds(0.5);
  EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(0.3);
  const auto revisit = EntriesUnderThePointer(app);
  auto small = FakeNativeAd::Complete("second");
  small->images.clear();
  small->callToAction.reset();
  small->body.reset();
  app.nativeAds().LastLoader()->Succeed(small);
  app.Frames(2);
  EXPECT_EQ(app.Do("expect-text ModSelectionScreen/headlines \"Headline second\""), "");
  EXPECT_EQ(list.RectOf(kCard).height, cardBefore.height);
  EXPECT_EQ(EntriesUnderThePointer(app), revisit);
}

// Which parts an ad has, and the card that results.
struct CardRow {
  const char* name;
  void (*strip)(FakeNativeAd&);
};
void PrintTo(const CardRow& row, std::ostream* os) {
  *os << row.name;
}

class NativeAdCardParts : public ::testing::TestWithParam<CardRow> {};

TEST_P(NativeAdCardParts, ThePartsCloseUpAroundWhatTheAdLacksInACardOfOneHeight) {
  const auto& row = GetParam();
  ModListWithPanel list;
  auto& app = list.app;
  const float coverHeight = list.RectOf(kCard).height;
  auto ad = FakeNativeAd::Complete("x");
  row.strip(*ad);
  ASSERT_NE(app.nativeAds().LastLoader(), nullptr);
  app.nativeAds().LastLoader()->Succeed(ad);
  app.Frames(2);
  ASSERT_FALSE(app.Active(kCover));

  EXPECT_EQ(list.RectOf(kCard).height, coverHeight);
  const auto frame = list.RectOf(std::string(kCard) + "/frame");
  // From the top of the card down, the parts that show follow one another
  // at one spacing, and the last one ends one padding above the card's end.
  std::vector<Platform::UiRect> shown;
  for (const char* part : {"header", "bodyText", "bigImage", "buttonBack"}) {
    const std::string path = std::string(kCard) + "/frame/" + part;
    if (app.Active(path)) shown.push_back(list.RectOf(path));
  }
  ASSERT_FALSE(shown.empty());
  // Below the band that holds the badge.
  const auto badge = list.RectOf(std::string(kCard) + "/frame/badge");
  EXPECT_GE(badge.y - shown.front().yMax(), 8.0f);
  EXPECT_LE(frame.yMax() - shown.front().yMax(), 89.0f);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_LE(shown[i - 1].y - shown[i].yMax(), 25.0f) << "gap above part " << i;
  }
  EXPECT_GE(shown.back().y - frame.y, 31.0f) << "inside the card";
  if (ad->images.size() && ad->callToAction) {
    EXPECT_LE(shown.back().y - frame.y, 33.0f) << "an ad with every part fills the card";
  }
  if (!ad->icon) {
    const auto headline = list.RectOf(std::string(kCard) + "/frame/header/titles");
    EXPECT_LE(headline.x - frame.x, 37.0f) << "the titles take the icon's room";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, NativeAdCardParts,
    ::testing::Values(CardRow{"EveryPart", [](FakeNativeAd&) {}},
                      CardRow{"NoPictureNoButton",
                              [](FakeNativeAd& a) {
                                a.images.clear();
                                a.callToAction.reset();
                              }},
                      CardRow{"NoPicture", [](FakeNativeAd& a) { a.images.clear(); }},
                      CardRow{"NoButton", [](FakeNativeAd& a) { a.callToAction.reset(); }},
                      CardRow{"LongBody",
                              [](FakeNativeAd& a) {
                                a.body = std::string(40, 'w') + " " + std::string(400, 'x');
                              }},
                      CardRow{"NoIconNoStore",
                              [](FakeNativeAd& a) {
                                a.icon.reset();
                                a.storeName.reset();
                              }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NativeAdCard, AVisitThatFindsAFreshAdShowsItAtOnceAndSwapsInTheNextWhenItLoads) {
  ModListWithPanel list;
  auto& app = list.app;
  ASSERT_NE(app.nativeAds().LastLoader(), nullptr);
  app.nativeAds().LastLoader()->Succeed(FakeNativeAd::Complete("first"));
  app.Frames(2);
  EXPECT_EQ(app.Do("tap ModSelectionScreen/closeButton"), "");
  app.Seconds(0.5);
  ASSERT_TRUE(app.Active("MainMenu"));
  const auto loaders = app.nativeAds().Loaders().size();

  EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
  EXPECT_FALSE(app.Active(kCover)) << "no spinner over a fresh ad";
  EXPECT_EQ(app.Do("expect-text ModSelectionScreen/headlines \"Headline first\""), "");
  app.Seconds(0.3);
  ASSERT_EQ(app.nativeAds().Loaders().size(), loaders + 1) << "the next ad is asked for";
  app.nativeAds().LastLoader()->Succeed(FakeNativeAd::Complete("second"));
  app.Frames(2);
  EXPECT_FALSE(app.Active(kCover));
  EXPECT_EQ(app.Do("expect-text ModSelectionScreen/headlines \"Headline second\""), "");
}

}  // namespace
