// Each host says what is true where it runs: the desktop binary shows its own
// help, privacy and rating texts in every shipped language, while the plain
// keys keep the phone's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.h"
#include "navigation/windows_manager.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

using TestSupport::TestApp;

nlohmann::json Table(const std::string& code) {
  std::ifstream in(TestApp::Options().assetsDir + "/locales/" + code + ".json");
  return nlohmann::json::parse(in);
}

std::vector<std::string> ShippedLocales() {
  std::ifstream in(TestApp::Options().assetsDir + "/locales/index.json");
  const nlohmann::json index = nlohmann::json::parse(in);
  std::vector<std::string> codes;
  for (const auto& l : index.at("locales")) codes.push_back(l.at("code"));
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Whether a label under the object shows exactly this entry.
bool Shows(Platform::GameObject* root, const std::string& text) {
  if (!root) return false;
  for (const Platform::Label* label : root->GetComponentsInChildren<Platform::Label>(false)) {
    if (label->text() == text) return true;
  }
  return false;
}

const char* const kHostTexts[] = {"help_text", "privacy_text", "msg_review_unavailable",
                                  "install_auto_hint", "msg_not_installed"};

TEST(HostTexts, TheDesktopShowsItsOwnTextsAndThePlainKeysStayThePhonesInEveryLanguage) {
  const std::string desktop(AddonShelf::kDesktopTexts);
  for (const std::string& locale : ShippedLocales()) {
    const nlohmann::json table = Table(locale);
    for (const std::string& suffix : {desktop, std::string()}) {
      SCOPED_TRACE(locale + (suffix.empty() ? " with the plain keys" : " on the desktop"));
      for (const char* key : kHostTexts) {
        ASSERT_TRUE(table.contains(key + suffix)) << key + suffix;
        if (!suffix.empty()) {
          EXPECT_NE(table.at(key + suffix), table.at(key)) << key << " is the phone's text";
        }
      }
      TestApp::Options options;
      options.settings = {{"locale", locale}};
      options.hostKeySuffix = suffix;
      TestApp app(options);
      app.ToMainMenu();
      app.random().Script(std::vector<float>(16, 0.99f));  // no interstitials on the way
      ASSERT_EQ(app.Do("tap MainMenu/instructionsButton"), "");
      app.Seconds(0.5);
      EXPECT_TRUE(Shows(app.Find("HelpScreen"), table.at("help_text" + suffix)));
      ASSERT_EQ(app.Do("tap HelpScreen/policyBtn"), "");
      app.Seconds(0.5);
      EXPECT_TRUE(Shows(app.Find("PrivacyScreen"), table.at("privacy_text" + suffix)));

      auto* wm = app.Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
      ASSERT_NE(wm, nullptr);
      wm->ShowUniversalMessage("msg_review_unavailable");
      app.Seconds(0.3);
      EXPECT_TRUE(Shows(app.Find("UniversalMessage"), table.at("msg_review_unavailable" + suffix)));
    }
  }
}

// Words that are true on a phone only (a touch screen, an app store, an
// uninstall that takes the data, a device's advertising settings): each is in
// the phone's help or privacy text, and none in the desktop's.
TEST(HostTexts, TheDesktopsHelpAndPrivacyTextsSayNothingOnlyAPhoneDoes) {
  const struct {
    const char* locale;
    std::vector<std::string> phoneWords;
  } cases[] = {
      {"en", {"tap ", "app store", "Uninstalling", "device"}},
      {"de", {"tippe", "Tippe", "App-Store", "deinstallierst", "Gerät"}},
      {"ru", {"нажмите", "магазин", "удалении приложения", "устройств"}},
      {"es", {"toca", "tienda", "desinstalas", "dispositivo"}},
      {"pt-BR", {"toque", "loja", "desinstalar", "dispositivo"}},
  };
  const std::string desktop(AddonShelf::kDesktopTexts);
  std::vector<std::string> covered;
  for (const auto& c : cases) {
    const nlohmann::json table = Table(c.locale);
    const std::string phone =
        table.at("help_text").get<std::string>() + table.at("privacy_text").get<std::string>();
    const std::string ours = table.at("help_text" + desktop).get<std::string>() +
                             table.at("privacy_text" + desktop).get<std::string>();
    for (const std::string& word : c.phoneWords) {
      EXPECT_NE(phone.find(word), std::string::npos)
          << c.locale << ": the phone never says " << word;
      EXPECT_EQ(ours.find(word), std::string::npos) << c.locale << ": the desktop says " << word;
    }
    covered.push_back(c.locale);
  }
  std::sort(covered.begin(), covered.end());
  EXPECT_EQ(covered, ShippedLocales()) << "a shipped language without its phone words";
}

}  // namespace
