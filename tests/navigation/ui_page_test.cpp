#include "navigation/ui_page.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "navigation/ui_page_controller.h"
#include "toolkit/ui.h"

namespace Template_28::Core {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Pages named by one letter, each on its own object, sharing one history.
class PageStack {
 public:
  explicit PageStack(int maxCountShowed = UIPageController::kDefaultMaxCountShowed)
      : history(maxCountShowed) {
    UIPageController::ResetStatics();
  }
  ~PageStack() { UIPageController::ResetStatics(); }

  UIPage& Add(char name, bool deactivateIsStart = true, bool hideIsByEscape = false) {
    auto& object = engine.CreateObject(std::string(1, name));
    auto& page = object.AddComponent<UIPage>();
    page.uiPageController = &history;
    page.deactivateIsStart = deactivateIsStart;
    page.hideIsByEscape = hideIsByEscape;
    pages[name] = &page;
    return page;
  }

  UIPage& operator[](char name) { return *pages.at(name); }

  std::string Names(const std::vector<UIPage*>& list) const {
    std::string out;
    for (UIPage* p : list) out += p ? p->gameObject().name() : "?";
    return out;
  }
  std::string History() const { return Names(history.Showed()); }
  std::string Active() const {
    std::string out;
    for (auto& [name, page] : pages) {
      if (page->gameObject().activeSelf()) out += name;
    }
    return out;
  }
  // "L:M" for every page with a return target, in name order.
  std::string Targets() const {
    std::string out;
    for (auto& [name, page] : pages) {
      if (!page->hide) continue;
      if (!out.empty()) out += ',';
      out += std::string(1, name) + ":" + page->hide->gameObject().name();
    }
    return out;
  }
  char ActiveNow() const {
    UIPage* now = UIPageController::ActiveNow();
    return now ? now->gameObject().name()[0] : '-';
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  void PressBack() {
    engine.input().PushKeyDown(Platform::Key::Escape);
    engine.RunFrame(kFrame);
  }

  Platform::Engine engine;
  Platform::UiSystem ui{engine};  // hands the back key to the topmost page
  UIPageController history;
  std::map<char, UIPage*> pages;
};

TEST(UIPageStart, PageThatDeactivatesAtStartHidesOneFrameLaterOutsideTheHistory) {
  PageStack stack;
  stack.Add('A', /*deactivateIsStart=*/true);
  stack.Add('M', /*deactivateIsStart=*/false);

  stack.Frames(1);
  EXPECT_EQ(stack.Active(), "AM");
  EXPECT_EQ(stack.History(), "M");
  EXPECT_EQ(stack.ActiveNow(), 'M');

  stack.Frames(1);
  EXPECT_EQ(stack.Active(), "M");
  EXPECT_EQ(stack.History(), "M");
  EXPECT_EQ(stack.ActiveNow(), 'M');
}

// One operation on one page, then the state it must leave.
struct Step {
  char op;  // S ShowThis(false), T ShowThis(true), B Back, D Show, H Hide, K back key
  char page;
  std::string history;
  std::string active;
  std::string targets;
  char activeNow;
};

struct WalkCase {
  std::string name;
  std::string escapePages;  // pages with hideIsByEscape
  std::vector<Step> steps;
};

void Apply(PageStack& stack, const Step& step) {
  switch (step.op) {
    case 'S':
      stack[step.page].ShowThis(false);
      break;
    case 'T':
      stack[step.page].ShowThis(true);
      break;
    case 'B':
      stack[step.page].Back();
      break;
    case 'D':
      stack[step.page].Show();
      break;
    case 'H':
      stack[step.page].Hide();
      break;
    case 'K':
      stack.PressBack();
      break;
    default:
      FAIL() << "unknown op " << step.op;
  }
}

class UIPageWalk : public testing::TestWithParam<WalkCase> {};

// Every walk starts from the main menu M registered by itself: history [M],
// M active and shown, every other page hidden by its start rule.
TEST_P(UIPageWalk, LeavesHistoryActivityAndTargetsAsExpected) {
  const WalkCase& c = GetParam();
  PageStack stack;
  for (char name : std::string("MLDP")) {
    stack.Add(name, name != 'M', c.escapePages.find(name) != std::string::npos);
  }
  stack.Frames(2);
  ASSERT_EQ(stack.History(), "M");
  ASSERT_EQ(stack.Active(), "M");

  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": " + step.op + step.page);
    Apply(stack, step);
    EXPECT_EQ(stack.History(), step.history);
    EXPECT_EQ(stack.Active(), step.active);
    EXPECT_EQ(stack.Targets(), step.targets);
    EXPECT_EQ(stack.ActiveNow(), step.activeNow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PageStack, UIPageWalk,
    testing::Values(WalkCase{"ModsThenDescriptionAndBackTwice",
                             "",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'S', 'D', "MLD", "D", "D:L,L:M", 'D'},
                                 {'B', 'D', "MLDL", "L", "D:L,L:M", 'L'},
                                 {'B', 'L', "MLDLM", "M", "D:L,L:M", 'M'},
                                 // M was never shown over another page: nothing happens.
                                 {'B', 'M', "MLDLM", "M", "D:L,L:M", 'M'},
                             }},
                    WalkCase{"ShowingTheShownPageAgainAppendsItAndHidesNothing",
                             "",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'S', 'L', "MLL", "L", "L:M", 'L'},
                             }},
                    WalkCase{"ShowOverWithoutHideKeepsPreviousActiveButLinked",
                             "",
                             {
                                 {'T', 'L', "ML", "LM", "L:M", 'L'},
                                 {'B', 'L', "MLM", "M", "L:M", 'M'},
                             }},
                    // The key reaches the topmost page only (P lies above L): a
                    // popup without a return target swallows it, and the page
                    // the user cannot see does not walk back beneath it.
                    WalkCase{"DirectPopupOnTopSwallowsTheBackKeyAndThePageBeneathStays",
                             "LP",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'D', 'P', "ML", "LP", "L:M", 'L'},
                                 {'K', '-', "ML", "LP", "L:M", 'L'},
                                 {'H', 'P', "ML", "L", "L:M", 'L'},
                                 {'K', '-', "MLM", "M", "L:M", 'M'},
                             }},
                    WalkCase{"OfTwoActivePagesOnlyTheTopmostGoesBack",
                             "LD",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'T', 'D', "MLD", "DL", "D:L,L:M", 'D'},
                                 {'K', '-', "MLDL", "L", "D:L,L:M", 'L'},
                             }},
                    // A second go-back of a page already left (two taps on its
                    // close) must not re-show its target over where the user is.
                    WalkCase{"BackOnAPageNoLongerShownDoesNothing",
                             "",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'S', 'D', "MLD", "D", "D:L,L:M", 'D'},
                                 {'B', 'D', "MLDL", "L", "D:L,L:M", 'L'},
                                 {'B', 'L', "MLDLM", "M", "D:L,L:M", 'M'},
                                 {'B', 'D', "MLDLM", "M", "D:L,L:M", 'M'},
                             }},
                    WalkCase{"ShownAgainOverAnotherPageTakesTheNewTarget",
                             "",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'S', 'D', "MLD", "D", "D:L,L:M", 'D'},
                                 {'B', 'D', "MLDL", "L", "D:L,L:M", 'L'},
                                 {'B', 'L', "MLDLM", "M", "D:L,L:M", 'M'},
                                 {'S', 'D', "MLDLMD", "D", "D:M,L:M", 'D'},
                                 {'B', 'D', "MLDLMDM", "M", "D:M,L:M", 'M'},
                             }},
                    WalkCase{"HideLeavesThePageShownNowInPlace",
                             "",
                             {
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'H', 'L', "ML", "", "L:M", 'L'},
                             }},
                    WalkCase{"BackKeyWithoutTargetOrFlagDoesNothing",
                             "M",
                             {
                                 {'K', '-', "M", "M", "", 'M'},
                                 {'S', 'L', "ML", "L", "L:M", 'L'},
                                 {'K', '-', "ML", "L", "L:M", 'L'},
                             }}),
    [](const testing::TestParamInfo<WalkCase>& row) { return row.param.name; });

TEST(UIPageControllerHistory, TrimsToTheNewestEntryOnceOverTheLimit) {
  PageStack stack(/*maxCountShowed=*/2);
  for (char name : std::string("ABCD")) stack.Add(name);
  stack.history.Show(&stack['A']);
  stack.history.Show(&stack['B']);
  stack.history.Show(&stack['C']);
  EXPECT_EQ(stack.History(), "ABC");
  stack.history.Show(&stack['D']);
  EXPECT_EQ(stack.History(), "CD");
  EXPECT_EQ(stack.ActiveNow(), 'D');
}

TEST(UIPageControllerHistory, DefaultLimitHolds257EntriesAndTheNextAppendLeavesTwo) {
  PageStack stack;
  EXPECT_EQ(stack.history.maxCountShowed, 256);
  UIPage& a = stack.Add('A');
  UIPage& b = stack.Add('B');
  for (int i = 0; i < 257; ++i) stack.history.Show(&a);
  EXPECT_EQ(stack.history.Showed().size(), 257u);
  stack.history.Show(&b);
  EXPECT_EQ(stack.History(), "AB");
}

TEST(UIPageControllerHistory, HideDropsTheNewestAndMakesThePreviousShownWithoutTouchingPages) {
  PageStack stack;
  for (char name : std::string("ABC")) stack.Add(name, /*deactivateIsStart=*/false);
  stack.Frames(1);
  ASSERT_EQ(stack.History(), "ABC");
  stack.history.Hide();
  EXPECT_EQ(stack.History(), "AB");
  EXPECT_EQ(stack.ActiveNow(), 'B');
  EXPECT_EQ(stack.Active(), "ABC");
}

TEST(UIPageControllerHistory, HideOnShortHistoryEndsEmptyWithNoShownPage) {
  PageStack stack;
  stack.Add('A');
  stack.history.Show(&stack['A']);
  stack.history.Hide();
  EXPECT_EQ(stack.History(), "");
  EXPECT_EQ(stack.ActiveNow(), '-');
  stack.history.Hide();
  EXPECT_EQ(stack.ActiveNow(), '-');
}

TEST(UIPageControllerHistory, ResetStaticsForgetsTheShownPage) {
  PageStack stack;
  stack.Add('A');
  stack.history.Show(&stack['A']);
  ASSERT_EQ(stack.ActiveNow(), 'A');
  UIPageController::ResetStatics();
  EXPECT_EQ(stack.ActiveNow(), '-');
}

TEST(UIPageControllerHistory, DestroyedShownPageIsNoLongerShownNow) {
  PageStack stack;
  UIPage& a = stack.Add('A');
  stack.history.Show(&a);
  stack.pages.erase('A');
  stack.engine.Destroy(a.gameObject());
  EXPECT_EQ(UIPageController::ActiveNow(), nullptr);
}

}  // namespace
}  // namespace Template_28::Core
