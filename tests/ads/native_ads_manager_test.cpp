#include "ads/native_ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/fake_ad_sdk.h"
#include "support/scripted_random.h"
#include "toolkit/ui.h"

namespace {

using Template_28::Ads::AdsManager;
using Template_28::Ads::NativeAdsManager;
using Template_28::Testing::FakeNativeAd;
using Template_28::Testing::FakeNativeAds;

constexpr float kStep = 0.25f;

Platform::RectTransform& Placed(Platform::GameObject& object, Platform::UiRect r) {
  auto& rect = object.AddComponent<Platform::RectTransform>();
  rect.Place({0, 0}, {r.x + r.width / 2, r.y + r.height / 2}, {r.width, r.height});
  return rect;
}

// A panel on a canvas with a cover carrying colliders, the seven parts, and a
// watched header along the top of the canvas (y from 1700 to 1920).
class NativePanelTest : public ::testing::Test {
 protected:
  NativePanelTest() : engine(MakeServices()), ui(engine) {
    engine.SetRenderEveryFrame(false);
    engine.BeginSceneLoad();
    ads = &engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    // Keys of the right form: native ads stay off without them.
    ads->sdkKey = std::string(86, 'k');
    for (auto* key :
         {&ads->bannerAdKey, &ads->interstitialAdKey, &ads->rewardedAdKey, &ads->appOpenAdKey}) {
      *key = "0123456789abcdef";
    }

    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Platform::RectTransform>();
    canvas.AddComponent<Platform::Canvas>();
    header = &Placed(canvas.CreateChild("header"), {0, 1700, 1080, 220});

    panelObject = &canvas.CreateChild("NativeAdPanel");
    panelObject->AddComponent<Platform::RectTransform>().Stretch();
    cover = &panelObject->CreateChild("nativeAdGoOver");
    cover->AddComponent<Platform::RectTransform>().Stretch();
    coverTop = &AddCollider(*cover, "coverTop", {0, 1500, 1080, 200});  // touches the header
    coverMid = &AddCollider(*cover, "coverMid", {0, 1000, 1080, 701});  // 1 unit into it
    auto& hidden = cover->CreateChild("hiddenPart");
    hidden.SetActive(false);
    AddCollider(hidden, "hiddenCollider", {0, 0, 10, 10});

    panel = &panelObject->AddComponent<NativeAdsManager>();
    panel->adsManager = ads;
    panel->nativeAdGoOver = cover;
    auto& frame = panelObject->CreateChild("frame");
    panel->appIcon = &frame.CreateChild("appIcon").AddComponent<Platform::RawImage>();
    panel->headlines = &frame.CreateChild("headlines").AddComponent<Platform::Label>();
    panel->store = &frame.CreateChild("store").AddComponent<Platform::Label>();
    panel->bodyText = &frame.CreateChild("bodyText").AddComponent<Platform::Label>();
    panel->bigImage = &frame.CreateChild("bigImage").AddComponent<Platform::RawImage>();
    panel->buttonBack = &frame.CreateChild("buttonBack");
    panel->buttonText =
        &panel->buttonBack->CreateChild("buttonText").AddComponent<Platform::Label>();
    panel->transformsToCheck = {header};
  }
  ~NativePanelTest() override { engine.Shutdown(); }

  Platform::Services MakeServices() {
    Platform::Services s;
    s.clock = &clock;
    s.random = &random;
    s.nativeAds = &native;
    return s;
  }

  Platform::BoxCollider& AddCollider(Platform::GameObject& parent, const std::string& name,
                                     Platform::UiRect r) {
    auto& object = parent.CreateChild(name);
    Placed(object, r);
    return object.AddComponent<Platform::BoxCollider>();
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) engine.RunFrame(kStep);
  }

  // Scene loaded (the panel's first activation) and the native SDK ready.
  void LoadScene(bool nativeReady = true) {
    engine.EndSceneLoad();
    engine.RunFrame(kStep);
    if (nativeReady) native.CompleteInitialization();
  }

  void Reactivate() {
    panelObject->SetActive(false);
    panelObject->SetActive(true);
  }

  // A request made by a reactivation, once the queue has run it.
  Template_28::Testing::FakeNativeAdLoader& RequestByReactivation() {
    Reactivate();
    engine.RunFrame(kStep);
    return *native.LastLoader();
  }

  // Seconds until the retry hands its request to the SDK's executor.
  double SecondsUntilRetry(double limit = 100) {
    double elapsed = 0;
    while (native.PendingExecutorActions() == 0 && elapsed <= limit) {
      engine.RunFrame(kStep);
      elapsed += kStep;
    }
    return native.PendingExecutorActions() ? elapsed : -1;
  }

  bool Shown(Platform::Component* part) const { return part->gameObject().activeSelf(); }

  Platform::ManualClock clock;
  Template_28::Testing::ScriptedRandom random;
  FakeNativeAds native;
  Platform::LogCapture log;
  Platform::Engine engine;
  Platform::UiSystem ui;
  AdsManager* ads = nullptr;
  Platform::RectTransform* header = nullptr;
  Platform::GameObject* panelObject = nullptr;
  Platform::GameObject* cover = nullptr;
  Platform::BoxCollider* coverTop = nullptr;
  Platform::BoxCollider* coverMid = nullptr;
  NativeAdsManager* panel = nullptr;
};

TEST_F(NativePanelTest, FirstActivationShowsTheCoverAndRequestsNothingTheSecondRequestsOnce) {
  cover->SetActive(false);
  LoadScene();
  EXPECT_TRUE(cover->activeSelf());
  Run(5);
  EXPECT_TRUE(native.Loaders().empty());

  Reactivate();
  EXPECT_TRUE(native.Loaders().empty()) << "the request goes through the queue";
  engine.RunFrame(kStep);
  ASSERT_EQ(native.Loaders().size(), 1u);
  EXPECT_EQ(native.LastLoader()->unitId, ads->NativeAdID());
  EXPECT_EQ(native.LastLoader()->loads, 1);
  EXPECT_EQ(log.Count("RNA -> True"), 1);
  EXPECT_EQ(log.Count("REQ -> START"), 1);
}

TEST_F(NativePanelTest, ARequestBeforeTheSdkIsReadyDoesNothingAndSchedulesNoRetry) {
  LoadScene(false);
  Reactivate();
  Run(100);
  EXPECT_EQ(log.Count("RNA -> False"), 1);
  EXPECT_EQ(log.Count("REQ -> START"), 0);
  EXPECT_TRUE(native.Loaders().empty());
  EXPECT_EQ(native.PendingExecutorActions(), 0u);
  EXPECT_TRUE(cover->activeSelf());
}

TEST_F(NativePanelTest, FailedLoadsRetryAfterTwoFourEightSecondsAndASuccessResets) {
  LoadScene();
  auto* loader = &RequestByReactivation();
  for (double expected : {2.0, 4.0, 8.0}) {
    loader->Fail("no fill");
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(SecondsUntilRetry(), expected);
    EXPECT_EQ(native.RunExecutor(), 1);
    ASSERT_NE(native.LastLoader(), loader) << "each request has a new loader";
    loader = native.LastLoader();
    EXPECT_EQ(loader->loads, 1);
  }
  EXPECT_EQ(log.Count("NATIVE FAILED (3) no fill"), 3);

  loader->Succeed(FakeNativeAd::Complete("a"));
  engine.RunFrame(kStep);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(log.Count("NATIVE LOADED FakeNativeAd a"), 1);
  loader->Fail("again");
  EXPECT_EQ(SecondsUntilRetry(), 2.0);
}

// The retry wait stands still in the background: a failure's 8 s wait with
// 3 s spent before a long pause has 5 s left after it, however long the pause.
TEST_F(NativePanelTest, TheRetryWaitStandsStillInTheBackgroundAndResumesWhereItWas) {
  LoadScene();
  auto* loader = &RequestByReactivation();
  for (int i = 0; i < 2; ++i) {
    loader->Fail("no fill");
    SecondsUntilRetry();
    native.RunExecutor();
    loader = native.LastLoader();
  }
  loader->Fail("no fill");  // the third: 8 s
  Run(3);
  engine.NotifyApplicationPause(true);
  Run(60);
  EXPECT_EQ(native.PendingExecutorActions(), 0) << "nothing is asked for in the background";
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(SecondsUntilRetry(), 5.0);
  EXPECT_EQ(native.RunExecutor(), 1);
  EXPECT_EQ(native.LastLoader()->loads, 1);

  // A return with no wait pending starts none; nor does one to a hidden panel.
  engine.NotifyApplicationPause(true);
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(SecondsUntilRetry(20), -1);
  native.LastLoader()->Fail("no fill");
  engine.NotifyApplicationPause(true);
  panelObject->SetActive(false);
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(SecondsUntilRetry(200), -1);
}

TEST_F(NativePanelTest, AnOldLoaderNoLongerReachesThePanel) {
  LoadScene();
  auto& first = RequestByReactivation();
  RequestByReactivation();
  first.Fail("late");
  first.Succeed(FakeNativeAd::Complete("late"));
  Run(100);
  EXPECT_EQ(native.PendingExecutorActions(), 0u);
  EXPECT_TRUE(cover->activeSelf());
}

TEST_F(NativePanelTest, DeactivationCancelsTheRetryAndTheNextActivationStartsFresh) {
  LoadScene();
  auto& loader = RequestByReactivation();
  loader.Fail("1");
  native.RunExecutor();
  Run(2);
  native.RunExecutor();
  native.LastLoader()->Fail("2");  // retryAttempt 2: a 4 s wait pending
  panelObject->SetActive(false);
  Run(100);
  EXPECT_EQ(native.PendingExecutorActions(), 0u);

  auto& next = RequestByReactivation();
  next.Fail("3");
  EXPECT_EQ(SecondsUntilRetry(), 2.0) << "the shortest wait again";
}

TEST_F(NativePanelTest, ALoadThatFailsWhileThePanelIsHiddenSchedulesNoRetry) {
  LoadScene();
  auto& loader = RequestByReactivation();
  panelObject->SetActive(false);
  loader.Fail("late");
  Run(100);
  EXPECT_EQ(native.PendingExecutorActions(), 0u);
  EXPECT_EQ(native.Loaders().size(), 1u) << "nothing is requested while hidden";

  auto& next = RequestByReactivation();
  next.Fail("shown again");
  EXPECT_EQ(SecondsUntilRetry(), 2.0);
}

TEST_F(NativePanelTest, ARetryComingDueAfterThePanelHidRequestsNothing) {
  LoadScene();
  RequestByReactivation().Fail("1");
  Run(2);
  ASSERT_EQ(native.PendingExecutorActions(), 1u) << "handed to the SDK's executor";
  panelObject->SetActive(false);
  native.RunExecutor();
  EXPECT_EQ(native.Loaders().size(), 1u);
}

// What a visit to the panel shows: the ad from the last visit while it is
// fresh, the cover otherwise, and in every case a request for the next ad.
struct VisitRow {
  const char* name;
  bool adShownBefore;
  double secondsSinceLoad;
  bool coverAtActivation;
};
void PrintTo(const VisitRow& row, std::ostream* os) {
  *os << row.name;
}

class NativePanelVisits : public NativePanelTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(NativePanelVisits, ShowTheCoverOnlyWhileNoFreshAdIsOnShow) {
  const auto& row = GetParam();
  auto& parts = panelObject->CreateChild("parts");
  panel->adParts = &parts;
  LoadScene();
  if (row.adShownBefore) {
    RequestByReactivation().Succeed(FakeNativeAd::Complete("a"));
    engine.RunFrame(kStep);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(parts.activeSelf());
  }
  clock.Advance(row.secondsSinceLoad);

  auto& loader = RequestByReactivation();
  EXPECT_EQ(loader.loads, 1) << "every visit asks for the next ad";
  EXPECT_EQ(cover->activeSelf(), row.coverAtActivation);
  EXPECT_EQ(parts.activeSelf(), !row.coverAtActivation) << "the parts give way to the cover";
  EXPECT_EQ(panel->headlines->text(), row.adShownBefore ? "Headline a" : "");

  loader.Fail("no fill");
  EXPECT_EQ(cover->activeSelf(), row.coverAtActivation) << "a failed refresh keeps a fresh ad";
  EXPECT_EQ(SecondsUntilRetry(), 2.0);
  native.RunExecutor();
  native.LastLoader()->Succeed(FakeNativeAd::Complete("b"));
  EXPECT_EQ(cover->activeSelf(), row.coverAtActivation) << "until the parts are filled";
  engine.RunFrame(kStep);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_TRUE(parts.activeSelf());
  EXPECT_EQ(panel->headlines->text(), "Headline b");
}

INSTANTIATE_TEST_SUITE_P(Rows, NativePanelVisits,
                         ::testing::Values(VisitRow{"NothingLoadedYet", false, 0, true},
                                           VisitRow{"FreshAdStaysWithoutTheSpinner", true, 60,
                                                    false},
                                           VisitRow{"AdJustUnderAnHourOld", true,
                                                    NativeAdsManager::kFreshSeconds - 1, false},
                                           VisitRow{"StaleAdGivesWayToTheCover", true,
                                                    NativeAdsManager::kFreshSeconds, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(NativePanelTest, TheLoadedAdFillsThePartsOnTheNextFrame) {
  LoadScene();
  auto ad = FakeNativeAd::Complete("a");
  RequestByReactivation().Succeed(ad);
  EXPECT_EQ(panel->headlines->text(), "") << "the handler only stores the ad";
  engine.RunFrame(kStep);
  EXPECT_EQ(panel->appIcon->texture, "icon_a.png");
  EXPECT_EQ(panel->headlines->text(), "Headline a");
  EXPECT_EQ(panel->store->text(), "Store a");
  EXPECT_EQ(panel->bodyText->text(), "Body a");
  EXPECT_EQ(panel->bigImage->texture, "image_a.png");
  EXPECT_EQ(panel->buttonText->text(), "Install a");
  EXPECT_EQ(ad->registrations, (std::vector<std::string>{
                                   "Icon appIcon", "Headline headlines", "Store store",
                                   "Body bodyText", "Images bigImage", "CallToAction buttonText"}));
  EXPECT_EQ(log.Count("Unsuccessfull"), 0);
}

struct MissingPart {
  const char* name;
  void (*strip)(FakeNativeAd&);
  std::vector<const char*> hidden;  // part objects hidden by this ad
};
void PrintTo(const MissingPart& row, std::ostream* os) {
  *os << row.name;
}

class NativeMissingParts : public NativePanelTest,
                           public ::testing::WithParamInterface<MissingPart> {};

TEST_P(NativeMissingParts, HidesWhatTheAdLacksAndTheNextAdBringsItBack) {
  LoadScene();
  auto ad = FakeNativeAd::Complete("partial");
  GetParam().strip(*ad);
  RequestByReactivation().Succeed(ad);
  engine.RunFrame(kStep);
  const std::vector<Platform::GameObject*> parts = {&panel->appIcon->gameObject(),
                                                    &panel->headlines->gameObject(),
                                                    &panel->store->gameObject(),
                                                    &panel->bodyText->gameObject(),
                                                    &panel->bigImage->gameObject(),
                                                    &panel->buttonText->gameObject(),
                                                    panel->buttonBack};
  for (auto* part : parts) {
    bool expectHidden = false;
    for (const char* name : GetParam().hidden) expectHidden |= part->name() == name;
    EXPECT_EQ(part->activeSelf(), !expectHidden) << part->name();
  }

  RequestByReactivation().Succeed(FakeNativeAd::Complete("full"));
  engine.RunFrame(kStep);
  for (auto* part : parts) EXPECT_TRUE(part->activeSelf()) << part->name();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, NativeMissingParts,
    ::testing::Values(
        MissingPart{"NoIcon", [](FakeNativeAd& a) { a.icon.reset(); }, {"appIcon"}},
        MissingPart{"NoHeadline", [](FakeNativeAd& a) { a.headline.reset(); }, {"headlines"}},
        MissingPart{"NoStore", [](FakeNativeAd& a) { a.storeName.reset(); }, {"store"}},
        MissingPart{"NoBody", [](FakeNativeAd& a) { a.body.reset(); }, {"bodyText"}},
        MissingPart{"NoImages", [](FakeNativeAd& a) { a.images.clear(); }, {"bigImage"}},
        MissingPart{"NoCallToActionHidesItsBackgroundToo",
                    [](FakeNativeAd& a) { a.callToAction.reset(); },
                    {"buttonText", "buttonBack"}},
        MissingPart{"EmptyTextsArePresent",
                    [](FakeNativeAd& a) {
                      a.headline = "";
                      a.callToAction = "";
                    },
                    {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NativePanelTest, RefusedRegistrationsWarnAndKeepThePartsVisible) {
  LoadScene();
  auto ad = FakeNativeAd::Complete("a");
  ad->acceptRegistrations = false;
  RequestByReactivation().Succeed(ad);
  engine.RunFrame(kStep);
  for (const char* warning :
       {"RegisterIconView Unsuccessfull", "RegisterHeadlineView Unsuccessfull",
        "RegisterStoreView Unsuccessfull", "RegisterBodyView Unsuccessfull",
        "RegisterCallToActionView Unsuccessfull"}) {
    EXPECT_EQ(log.Count(warning), 1) << warning;
  }
  EXPECT_EQ(log.Count("Unsuccessfull"), 5) << "the image registration's count is not looked at";
  EXPECT_TRUE(panel->buttonText->gameObject().activeSelf());
  EXPECT_TRUE(panel->appIcon->gameObject().activeSelf());
}

TEST_F(NativePanelTest, CollectsActiveCollidersOfTheCoverInHierarchyOrder) {
  LoadScene();
  const auto& items = panel->OverlappableItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].itemCollider, coverTop);
  EXPECT_EQ(items[1].itemCollider, coverMid);
  EXPECT_EQ(items[0].itemTrans, coverTop->GetComponent<Platform::RectTransform>());
}

TEST_F(NativePanelTest, OverlapGuardDisablesOnlyCollidersReallyOverlappingAWatchedElement) {
  LoadScene();
  engine.RunFrame(kStep);
  EXPECT_TRUE(coverTop->enabled()) << "touching edge to edge is no overlap";
  EXPECT_FALSE(coverMid->enabled());

  panel->transformsToCheck.clear();
  engine.RunFrame(kStep);
  EXPECT_TRUE(coverMid->enabled()) << "nothing watched: every collider on";
}

TEST_F(NativePanelTest, EnableDisableCollidersSuspendsAndResumesTheGuard) {
  LoadScene();
  engine.RunFrame(kStep);
  panel->EnableDisableColliders(false);
  EXPECT_FALSE(coverTop->enabled());
  EXPECT_FALSE(coverMid->enabled());
  Run(1);
  EXPECT_FALSE(coverTop->enabled()) << "the guard is suspended";

  panel->EnableDisableColliders(true);
  EXPECT_TRUE(coverTop->enabled());
  EXPECT_TRUE(coverMid->enabled());
  engine.RunFrame(kStep);
  EXPECT_TRUE(coverTop->enabled());
  EXPECT_FALSE(coverMid->enabled()) << "the guard runs again";
}

TEST_F(NativePanelTest, RetryAfterThePanelIsGoneDoesNothing) {
  LoadScene();
  RequestByReactivation().Fail("x");
  Run(2);
  ASSERT_EQ(native.PendingExecutorActions(), 1u);
  engine.Destroy(*panelObject);
  engine.RunFrame(kStep);
  const auto loaders = native.Loaders().size();
  native.RunExecutor();
  EXPECT_EQ(native.Loaders().size(), loaders);
}

}  // namespace
