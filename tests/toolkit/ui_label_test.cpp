#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Color;
using Platform::Label;
using Platform::TextAlign;
using Platform::Vector2;
using TestSupport::DrawCall;
using TestSupport::UiScene;

// With fontSize 10 the fake device makes every code point 5.5 wide (6 bold)
// and every line 12 high.
Label& MakeLabel(UiScene& scene, const std::string& text, Vector2 size, Vector2 position = {0, 0}) {
  auto& label = scene.Box("label", position, size).AddComponent<Label>();
  label.fontSize = 10;
  label.SetText(text);
  return label;
}

TEST(UiLabelTest, RichTextTagsAreRemovedAndMalformedOnesStayLiteral) {
  struct Case {
    std::string text;
    std::string visible;
    int links;
  };
  const std::vector<Case> cases = {
      {"plain", "plain", 0},
      {"<b>bold</b> text", "bold text", 0},
      {"<color=#FF0000>red</color>", "red", 0},
      {"<color=#FF000080>half</color>", "half", 0},
      {"<link=\"https://example.org/a?b=1\">here</link>", "here", 1},
      {"<b><color=#00FF00>g</color></b>", "g", 0},
      {"<B>caps</B>", "caps", 0},
      {"<i>x", "<i>x", 0},
      {"<i>x</i>", "<i>x</i>", 0},
      {"<b>x", "<b>x", 0},
      {"x</b>", "x</b>", 0},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", 0},
      {"<color=#FFF>x</color>", "<color=#FFF>x</color>", 0},
      {"a < b > c", "a < b > c", 0},
      {"<link=\"open\">unclosed", "<link=\"open\">unclosed", 0},
      {"<b>a<color=#FF0000>b</b>c</color>", "a<color=#FF0000>bc</color>", 0},
      {"<link=\"1\">a</link> <link=\"2\">b</link>", "a b", 2},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Label& label = MakeLabel(scene, c.text, {500, 100});
    EXPECT_EQ(label.VisibleText(), c.visible) << c.text;
    EXPECT_EQ(label.LinkCount(), c.links) << c.text;
  }

  UiScene scene;
  Label& raw = MakeLabel(scene, "<b>x</b>", {500, 100});
  raw.richText = false;
  EXPECT_EQ(raw.VisibleText(), "<b>x</b>");
  EXPECT_EQ(raw.LinkCount(), 0);
}

TEST(UiLabelTest, StylesOfRichTextReachTheDrawnPieces) {
  UiScene scene;
  Label& label = MakeLabel(scene, "<b>B</b>n<color=#FF000080>r</color>", {500, 100});
  label.color = Color{0.2f, 0.4f, 0.6f, 0.5f};
  scene.Frame();
  const auto texts = scene.device.CallsOf(DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "B");
  EXPECT_TRUE(texts[0].style.bold);
  EXPECT_EQ(texts[1].text, "n");
  EXPECT_FALSE(texts[1].style.bold);
  EXPECT_EQ(texts[1].color, label.color);
  EXPECT_EQ(texts[2].text, "r");
  EXPECT_NEAR(texts[2].color.r, 1, 1e-4);
  EXPECT_NEAR(texts[2].color.g, 0, 1e-4);
  // The tag's alpha, times the label's.
  EXPECT_NEAR(texts[2].color.a, (128 / 255.0f) * 0.5f, 1e-4);
  // Pieces follow each other: bold B is 6 wide, n 5.5.
  EXPECT_NEAR(texts[1].box.x - texts[0].box.x, 6, 1e-3);
  EXPECT_NEAR(texts[2].box.x - texts[1].box.x, 5.5f, 1e-3);
}

TEST(UiLabelTest, WrapsAtWordsBreaksLongWordsAndKeepsExplicitBreaks) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"fits", "aaa bbb ccc", 100, true, {"aaa bbb ccc"}},
      {"wraps at the last space that fits", "aaa bbb ccc", 40, true, {"aaa bbb", "ccc"}},
      {"exact fit stays on the line", "aaa bbb", 38.5f, true, {"aaa bbb"}},
      {"long word breaks by code point", "aaaaaaaaaa", 22, true, {"aaaa", "aaaa", "aa"}},
      {"long word after a short one", "ab cdefghij", 22, true, {"ab", "cdef", "ghij"}},
      {"multi-byte code points count once",
       "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4",
       11,
       true,
       {"\xC3\xA4\xC3\xB6", "\xC3\xBC\xC3\xA4"}},
      {"explicit break", "one\ntwo", 500, true, {"one", "two"}},
      {"a carriage return before a break is dropped", "one\r\ntwo", 500, true, {"one", "two"}},
      {"a carriage return inside a word is dropped", "a\rb c", 500, true, {"ab c"}},
      {"empty line kept", "a\n\nb", 500, true, {"a", "b"}},
      {"spaces at a wrap vanish", "word   next", 30, true, {"word", "next"}},
      {"leading spaces of a paragraph stay", "  ab", 500, true, {"  ab"}},
      {"no wrap keeps one line", "aaa bbb ccc", 20, false, {"aaa bbb ccc"}},
      {"no wrap still breaks at newlines", "aaa\nbbb", 20, false, {"aaa", "bbb"}},
      {"a path wider than a line breaks after its separators",
       "saved to /aa/bbb/cc",
       40,
       true,
       {"saved", "to /aa/", "bbb/cc"}},
      {"a path that fits a line moves on whole", "to /aa/bb", 35, true, {"to", "/aa/bb"}},
      {"only a part too wide for a line breaks by code point",
       "/aaaaaaaaa/b",
       22,
       true,
       {"/aaa", "aaaa", "aa/b"}},
      {"a leading separator stays with its name", "to /aa/bbbb", 25, true, {"to", "/aa/", "bbbb"}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Label& label = MakeLabel(scene, c.text, {c.width, 500});
    label.wrap = c.wrap;
    scene.Frame();
    EXPECT_EQ(scene.device.Texts(), c.lines) << c.name;
  }
}

TEST(UiLabelTest, ALongTextDrawsOnlyWhatReachesTheCanvas) {
  // 3,000 lines of 12 units in a rect whose top is moved up by scrolledBy:
  // the canvas (1,920 high) shows 160 of them.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
  struct Case {
    float scrolledBy;
    int firstShown;
  };
  const std::vector<Case> cases = {{0, 0}, {12 * 1000, 1000}, {12 * 2900, 2900}};
  constexpr float kHeight = 3001 * 12;
  for (const Case& c : cases) {
    UiScene scene;
    Label& label = MakeLabel(scene, text, {500, kHeight}, {0, 1920 - kHeight + c.scrolledBy});
    scene.Frame();
    const std::vector<std::string> texts = scene.device.Texts();
    auto drawn = [&](int line) {
      return std::find(texts.begin(), texts.end(), "line " + std::to_string(line)) != texts.end();
    };
    EXPECT_LE(texts.size(), 160u + 4) << c.scrolledBy;
    EXPECT_TRUE(drawn(c.firstShown)) << c.scrolledBy;
    EXPECT_TRUE(drawn(std::min(2999, c.firstShown + 159))) << c.scrolledBy;
    EXPECT_FALSE(drawn(c.firstShown + 170)) << c.scrolledBy;
    EXPECT_FALSE(c.firstShown >= 10 && drawn(c.firstShown - 10)) << c.scrolledBy;
    EXPECT_EQ(label.LineCount(), 3001);
    EXPECT_EQ(label.ShownLines()[2999], "line 2999");
  }

  // A line far wider than the canvas is drawn only as far as it reaches.
  const std::string wide = "start " + std::string(200000, 'x');
  UiScene scene;
  Label& label = MakeLabel(scene, wide, {500, 100});
  label.wrap = false;
  scene.Frame();
  const std::vector<std::string> texts = scene.device.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("start x", 0), 0u);
  EXPECT_GT(texts[0].size(), 1080 / 5.5);
  EXPECT_LT(texts[0].size(), 4000u);
  EXPECT_EQ(label.ShownLines(), std::vector<std::string>{wide});
  EXPECT_NEAR(label.ShownTextSize().x, wide.size() * 5.5f, 1);
}

TEST(UiLabelTest, EllipsisCutsWhereTheTextOverflows) {
  struct Case {
    const char* name;
    std::string text;
    Vector2 size;
    bool wrap;
    bool ellipsis;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"too wide on one line", "abcdefghij", {30, 100}, false, true, {"abcd\xE2\x80\xA6"}},
      {"fits: untouched", "abcd", {30, 100}, false, true, {"abcd"}},
      {"too many lines: last kept line cut",
       "aaa bbb ccc ddd eee",
       {40, 30},
       true,
       true,
       {"aaa bbb", "ccc dd\xE2\x80\xA6"}},
      {"trailing space before the dots goes",
       "aaa b cc",
       {27.5f, 12},
       true,
       true,
       {"aaa\xE2\x80\xA6"}},
      {"lower than one line: one line shown",
       "aaa bbb ccc",
       {40, 5},
       true,
       true,
       {"aaa bb\xE2\x80\xA6"}},
      {"without ellipsis the text overflows",
       "aaa bbb ccc ddd eee",
       {40, 30},
       true,
       false,
       {"aaa bbb", "ccc ddd", "eee"}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Label& label = MakeLabel(scene, c.text, c.size);
    label.wrap = c.wrap;
    label.ellipsis = c.ellipsis;
    scene.Frame();
    EXPECT_EQ(scene.device.Texts(), c.lines) << c.name;
    EXPECT_EQ(label.VisibleText(), c.text) << c.name;
  }
}

TEST(UiLabelTest, AlignmentPlacesLinesInsideTheRectInOutputPixels) {
  struct Case {
    TextAlign align;
    float x, yTop;  // canvas units of the line box's top-left corner
  };
  // Rect (100, 100) 200 x 100; "ab" is 11 wide and 12 high.
  const std::vector<Case> cases = {
      {TextAlign::TopLeft, 100, 200},    {TextAlign::Top, 194.5f, 200},
      {TextAlign::TopRight, 289, 200},   {TextAlign::Center, 194.5f, 156},
      {TextAlign::BottomLeft, 100, 112}, {TextAlign::BottomRight, 289, 112},
  };
  for (int outputScale = 1; outputScale <= 2; ++outputScale) {
    const float s = 1.0f / outputScale;
    for (const Case& c : cases) {
      UiScene scene(static_cast<int>(1080 * s), static_cast<int>(1920 * s));
      Label& label = MakeLabel(scene, "ab", {200, 100}, {100, 100});
      label.alignment = c.align;
      scene.Frame();
      const auto texts = scene.device.CallsOf(DrawCall::Kind::Text);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NEAR(texts[0].box.x, c.x * s, 1e-3) << static_cast<int>(c.align);
      EXPECT_NEAR(texts[0].box.y, (1920 - c.yTop) * s, 1e-3) << static_cast<int>(c.align);
      EXPECT_NEAR(texts[0].style.sizePx, 10 * s, 1e-4);
    }
  }
}

TEST(UiLabelTest, PreferredSizesFollowTheTextAndLineSpacing) {
  UiScene scene;
  Label& label = MakeLabel(scene, "aaa bbb ccc", {500, 100});
  EXPECT_NEAR(label.PreferredHeight(40), 24, 1e-3);
  EXPECT_NEAR(label.PreferredHeight(100), 12, 1e-3);
  label.lineSpacing = 1.5f;
  EXPECT_NEAR(label.PreferredHeight(40), 30, 1e-3);
  label.SetText("one\nthree");
  EXPECT_NEAR(label.PreferredWidth(), 27.5f, 1e-3);
  label.SetText("");
  EXPECT_EQ(label.PreferredHeight(100), 0);
}

TEST(UiLabelTest, WithoutARenderDeviceTextIsStillMeasured) {
  Platform::Engine engine;
  auto& object = engine.CreateObject("t");
  object.AddComponent<Platform::RectTransform>();
  auto& label = object.AddComponent<Label>();
  label.fontSize = 40;
  label.SetText("two words");
  const float oneLine = label.PreferredHeight(10000);
  EXPECT_GT(oneLine, 0);
  EXPECT_NEAR(label.PreferredHeight(100), 2 * oneLine, 1e-3);
}

TEST(UiLabelTest, FindLinkAtHitsTheGlyphBoxesOfLinkSpans) {
  UiScene scene;
  // "go here or there": "here" spans x 16.5-38.5, "there" 60.5-88, line y 88-100.
  Label& label =
      MakeLabel(scene, "go <link=\"u1\">here</link> or <link=\"u2\">there</link>", {400, 100});
  struct Case {
    Vector2 point;
    int link;
  };
  const std::vector<Case> cases = {
      {{20, 95}, 0},  {{16.5f, 88}, 0}, {{38.5f, 100}, 0}, {{70, 95}, 1},   {{10, 95}, -1},
      {{50, 95}, -1}, {{20, 50}, -1},   {{100, 95}, -1},   {{20, 101}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label.FindLinkAt(c.point), c.link) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(label.LinkId(0), "u1");
  EXPECT_EQ(label.LinkId(1), "u2");
  EXPECT_EQ(label.LinkId(2), "");
  EXPECT_EQ(label.LinkId(-1), "");

  // Wrapped: "there" goes to the fourth line (y 52-64) of a narrow label.
  auto& rt = *label.gameObject().GetComponent<Platform::RectTransform>();
  rt.sizeDelta = {30, 100};
  EXPECT_EQ(label.LineCount(), 4);
  EXPECT_EQ(label.FindLinkAt({5, 58}), 1);
  EXPECT_EQ(label.FindLinkAt({5, 82}), 0);
  EXPECT_EQ(label.FindLinkAt({5, 70}), -1);

  // Moving the label moves its links.
  rt.anchoredPosition = {500, 500};
  EXPECT_EQ(label.FindLinkAt({505, 582}), 0);
  EXPECT_EQ(label.FindLinkAt({5, 82}), -1);
}

TEST(UiLabelTest, AFrameWhoseTextsDidNotChangeLaysOutNoText) {
  UiScene scene;
  std::vector<Label*> labels;
  for (int i = 0; i < 5; ++i) {
    labels.push_back(
        &MakeLabel(scene, "label number " + std::to_string(i), {120, 100}, {0, 100.0f * i}));
  }
  scene.Frame();
  const long afterFirst = Platform::UiSystem::TextLayoutCount();
  scene.Frames(3);
  EXPECT_EQ(Platform::UiSystem::TextLayoutCount(), afterFirst);

  // Moving a label, or recolouring it, needs no new layout.
  labels[0]->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition.y += 7;
  labels[1]->color = Color{1, 0, 0, 1};
  scene.Frame();
  EXPECT_EQ(Platform::UiSystem::TextLayoutCount(), afterFirst);

  // A new text, size or width does, once.
  labels[2]->SetText("changed");
  labels[3]->fontSize = 12;
  labels[4]->gameObject().GetComponent<Platform::RectTransform>()->sizeDelta.x = 60;
  scene.Frame();
  const long afterChange = Platform::UiSystem::TextLayoutCount();
  EXPECT_EQ(afterChange, afterFirst + 3);
  scene.Frames(2);
  EXPECT_EQ(Platform::UiSystem::TextLayoutCount(), afterChange);
}

}  // namespace

// Fake metrics at fontSize s: 0.55 s per code point (0.6 s bold), lines 1.2 s.
TEST(UiLabelTest, BestFitShrinksByStepsToTheFloorBeforeWrappingOrCutting) {
  struct Case {
    const char* what;
    std::string text;
    Vector2 box;
    float fontSize;
    bool wrap;
    bool ellipsis;
    float minFontSize;
    float shown;
    int lines;
    bool truncated;
  };
  const std::vector<Case> cases = {
      {"fits at full size", "abcdefghij", {300, 60}, 40, false, true, 0, 40, 1, false},
      {"shrinks to the largest step that fits",
       "abcdefghij",
       {200, 60},
       40,
       false,
       true,
       0,
       36,
       1,
       false},
      {"wraps at full size when two lines fit",
       "aaaa bbbb",
       {120, 100},
       40,
       true,
       false,
       0,
       40,
       2,
       false},
      {"shrinks onto one line when two do not fit",
       "aaaa bbbb",
       {140, 50},
       40,
       true,
       false,
       0,
       28,
       1,
       false},
      {"a split word does not count as fitting",
       "aaaa bbbb",
       {60, 200},
       40,
       true,
       false,
       0,
       26,
       2,
       false},
      {"floor of 24 reached, then the ellipsis cuts",
       "abcdefghij",
       {100, 60},
       40,
       false,
       true,
       0,
       24,
       1,
       true},
      {"floor is 60% of a large size", "abcdefghij", {100, 80}, 60, false, true, 0, 36, 1, true},
      {"floor reached, then words are split",
       "aaaa bbbb",
       {40, 200},
       40,
       true,
       false,
       0,
       24,
       4,
       false},
      {"an explicit floor", "abcdefghij", {100, 60}, 40, false, true, 18, 18, 1, false},
      {"never above the authored size", "abcdefghij", {100, 60}, 20, false, true, 0, 20, 1, true},
  };
  for (const Case& c : cases) {
    UiScene scene;
    Label& label = MakeLabel(scene, c.text, c.box);
    label.fontSize = c.fontSize;
    label.wrap = c.wrap;
    label.ellipsis = c.ellipsis;
    label.minFontSize = c.minFontSize;
    label.bestFit = true;
    EXPECT_FLOAT_EQ(label.ShownFontSize(), c.shown) << c.what;
    EXPECT_EQ(label.LineCount(), c.lines) << c.what;
    EXPECT_EQ(label.Truncated(), c.truncated) << c.what;
    const bool cutOrSplit = c.truncated || c.lines == 4;
    if (!cutOrSplit) {
      EXPECT_LE(label.ShownTextSize().x, c.box.x + 1e-3f) << c.what;
      EXPECT_LE(label.ShownTextSize().y, c.box.y + 1e-3f) << c.what;
    }
    // What is drawn is what was fitted.
    scene.Frame();
    auto texts = scene.device.CallsOf(DrawCall::Kind::Text);
    ASSERT_FALSE(texts.empty()) << c.what;
    EXPECT_FLOAT_EQ(texts.front().style.sizePx, c.shown) << c.what;
  }
}

TEST(UiLabelTest, BestFitFollowsTextAndRectAndLeavesPreferredSizesAtTheAuthoredSize) {
  UiScene scene;
  Label& label = MakeLabel(scene, "abcdefghij", {200, 60});
  label.fontSize = 40;
  label.wrap = false;
  EXPECT_FLOAT_EQ(label.ShownFontSize(), 40);  // off: shown as authored, overflowing
  EXPECT_GT(label.ShownTextSize().x, 200);
  label.bestFit = true;
  EXPECT_FLOAT_EQ(label.ShownFontSize(), 36);
  // Fitters grow boxes to the text at its authored size.
  EXPECT_FLOAT_EQ(label.PreferredWidth(), 220);
  label.SetText("abcde");
  EXPECT_FLOAT_EQ(label.ShownFontSize(), 40);
  label.SetText("abcdefghij");
  label.GetComponent<Platform::RectTransform>()->SetSizeWithCurrentAnchors(
      Platform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(label.ShownFontSize(), 40);
}

namespace {

// Drawn at a whole pixel size, text is a little wider or narrower than laid
// out; the pieces of a line (a link between plain words) still follow each
// other at their drawn widths, so the space around the link neither collapses
// nor grows at any scale.
TEST(UiLabelTest, PiecesOfALineKeepTheirSpacingAtEveryScale) {
  for (const auto& [width, height] : {std::pair{360, 640}, {423, 752}, {540, 960}, {1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    UiScene scene(width, height);
    scene.device.wholePixelGlyphs = true;
    auto& label = MakeLabel(scene, "", {1000, 200}, {40, 1000});
    label.fontSize = 40;
    label.SetText(
        "always at <link=\"x\"><color=#F2B33D>example/privacy</color></link>. Questions?");
    scene.ui.Render();
    std::vector<DrawCall> texts = scene.device.CallsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      const float drawnWidth = scene.device.MeasureText(texts[i].text, texts[i].style).width;
      EXPECT_NEAR(texts[i + 1].box.x, texts[i].box.x + drawnWidth, 0.01f)
          << "\"" << texts[i].text << "\" then \"" << texts[i + 1].text << "\"";
    }
  }
}

}  // namespace
