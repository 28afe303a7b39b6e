#include "ui/link_in_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/url_opener.h"
#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Label;
using Platform::Vector2;
using Template_28::UI::Utils::LinkInText;
using TestSupport::UiScene;

class RecordingUrlOpener : public Platform::UrlOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  void OpenFolder(const std::string& folder) override { opened.push_back(folder); }
  std::vector<std::string> opened;
};

Platform::Services WithOpener(Platform::UrlOpener* opener) {
  Platform::Services s;
  s.urlOpener = opener;
  return s;
}

// "see terms or privacy" at (100, 100), 600 x 100, font 10: "terms" spans
// x 124.5-152, "privacy" 168.5-207; the line is y 188-200.
Label& PolicyText(UiScene& scene, Platform::GameObject* parent = nullptr) {
  scene.engine.BeginSceneLoad();
  auto& object = scene.Box("policy", {100, 100}, {600, 100}, parent);
  auto& label = object.AddComponent<Label>();
  label.fontSize = 10;
  label.SetText(
      "see <link=\"https://example.org/terms of use?a=1&b=2\">terms</link> or "
      "<link=\"mailto:help@example.org\">privacy</link>");
  object.AddComponent<LinkInText>();
  scene.engine.EndSceneLoad();
  return label;
}

TEST(LinkInTextTest, ATapOnALinkOpensItsIdentifierUnchanged) {
  struct Case {
    Vector2 tap;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {{130, 195}, {"https://example.org/terms of use?a=1&b=2"}},
      {{200, 190}, {"mailto:help@example.org"}},
      {{105, 195}, {}},  // on "see"
      {{160, 195}, {}},  // on " or "
      {{130, 150}, {}},  // on the label, below the line
      {{800, 195}, {}},  // off the label
  };
  for (const Case& c : cases) {
    RecordingUrlOpener opener;
    UiScene scene(1080, 1920, WithOpener(&opener));
    Label& label = PolicyText(scene);
    EXPECT_TRUE(label.raycastTarget);
    scene.Tap(c.tap);
    EXPECT_EQ(opener.opened, c.opened) << c.tap.x << "," << c.tap.y;
  }
}

TEST(LinkInTextTest, ADragAcrossALinkInAScrollViewOpensNothing) {
  RecordingUrlOpener opener;
  UiScene scene(1080, 1920, WithOpener(&opener));
  auto& view = scene.Box("view", {0, 0}, {1080, 1000});
  auto& scroll = view.AddComponent<Platform::ScrollRect>();
  auto& content = scene.Box("content", {0, 0}, {1080, 3000}, &view, {0, 1}, {0, 1});
  scroll.content = content.GetComponent<Platform::RectTransform>();
  view.AddComponent<Platform::Image>().color = Platform::Color{0, 0, 0, 0};
  auto& label = PolicyText(scene, &content);
  auto& rt = *label.gameObject().GetComponent<Platform::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.anchoredPosition = {100, -300};  // the line at y 788-800
  scene.Drag({130, 795}, {130, 900});
  EXPECT_TRUE(opener.opened.empty());
  scene.Frames(120);
  // Scrolled by the drag and its fling, the link moved with the content.
  const float moved = content.GetComponent<Platform::RectTransform>()->anchoredPosition.y;
  EXPECT_GT(moved, 100);
  scene.Tap({130, 795 + moved});
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/terms of use?a=1&b=2"}));
}

// The text takes its taps: a link over a button opens, or without an opener
// does nothing, but never also presses what lies beneath.
TEST(LinkInTextTest, ATapOnTheTextNeverReachesTheButtonBeneath) {
  for (const bool withOpener : {true, false}) {
    RecordingUrlOpener opener;
    UiScene scene(1080, 1920, withOpener ? WithOpener(&opener) : Platform::Services{});
    auto& under = scene.Panel("under", {0, 0}, {1080, 1920}).gameObject();
    int presses = 0;
    under.AddComponent<Platform::Button>().onClick.AddListener([&] { ++presses; });
    PolicyText(scene);
    scene.Tap({130, 195});  // on "terms"
    scene.Tap({105, 195});  // on "see"
    EXPECT_EQ(presses, 0) << withOpener;
    EXPECT_EQ(opener.opened.size(), withOpener ? 1u : 0u);
    scene.Tap({800, 195});  // beside the text
    EXPECT_EQ(presses, 1) << withOpener;
  }
}

// Link targets come from translation files: only web and mail links are
// handed to the system, whatever the text says.
TEST(LinkInTextTest, OnlyHttpHttpsAndMailtoLinksAreOpened) {
  const struct {
    const char* target;
    bool opened;
  } cases[] = {
      {"https://example.org/terms", true},
      {"HTTP://example.org", true},
      {"mailto:help@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},
      {"ftp://example.org", false},
      {"https:example.org", false},
      {" https://example.org", false},
      {"https://example.org/\nline", false},
      {"mailto:", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& c : cases) {
    RecordingUrlOpener opener;
    UiScene scene(1080, 1920, WithOpener(&opener));
    scene.engine.BeginSceneLoad();
    auto& object = scene.Box("policy", {100, 100}, {600, 100});
    auto& label = object.AddComponent<Label>();
    label.fontSize = 10;
    label.SetText(std::string("<link=\"") + c.target + "\">xxxxxxxxxxxxxxxx</link>");
    object.AddComponent<LinkInText>();
    scene.engine.EndSceneLoad();
    Platform::LogCapture log;
    scene.Tap({120, 195});
    EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.target;
    EXPECT_EQ(log.Count("Link not opened"), c.opened ? 0 : 1) << c.target;
  }
}

}  // namespace
