#include "install/minecraft_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "install/mc_plugin_callback.h"
#include "platform/engine/log.h"
#include "platform/engine/sha256.h"
#include "platform/files.h"
#include "support/bridge_fixture.h"

namespace {

namespace fs = std::filesystem;
using Template_28::Core::McPluginCallback;
using Template_28::Core::MinecraftPlugin;
using TestSupport::BridgeFixture;
using TestSupport::Describe;
using Sha256 = Platform::Sha256;

constexpr const char* kProvider = "com.addonshelf.app.provider";

TEST(MinecraftPluginSetUp, MakesOneBridgeAndInitsThePluginOnce) {
  BridgeFixture f;
  MinecraftPlugin* first = MinecraftPlugin::Instance();
  MinecraftPlugin* second = MinecraftPlugin::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);

  int objects = 0;
  for (const auto& child : f.engine->Root().children())
    objects += child->name() == "AddonInstaller";
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(&first->gameObject(), f.engine->Root().FindDescendant("AddonInstaller"));

  EXPECT_EQ(f.plugin->Constructed(), 1);
  const auto calls = f.plugin->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "Init");
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(Describe(calls[0].args[0]), "<android.app.Activity>");
  EXPECT_EQ(first->AddonsPath(), f.data.str() + "/addons/");
  EXPECT_FALSE(fs::exists(f.AddonsPath())) << "the folder is made on demand only";
}

TEST(MinecraftPluginSetUp, TheBridgeIsMadeInTheEngineItIsGivenNotTheLatest) {
  BridgeFixture f;
  {
    Platform::Engine later;  // the current engine now, with a scene of its own
    MinecraftPlugin* bridge = MinecraftPlugin::Instance(*f.engine);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(&bridge->gameObject(), f.engine->Root().FindDescendant("AddonInstaller"));
    EXPECT_EQ(later.Root().FindDescendant("AddonInstaller"), nullptr);
    EXPECT_EQ(MinecraftPlugin::Instance(later), bridge) << "one bridge for the process";
    later.Shutdown();
  }
  EXPECT_EQ(f.plugin->Constructed(), 1);
}

TEST(MinecraftPluginSetUp, NoBridgeComesBackAfterItsObjectIsDestroyed) {
  BridgeFixture f;
  MinecraftPlugin* bridge = MinecraftPlugin::Instance();
  ASSERT_NE(bridge, nullptr);
  f.engine->Destroy(bridge->gameObject());
  f.Frames(1);
  EXPECT_EQ(MinecraftPlugin::Instance(), nullptr);
  EXPECT_EQ(f.engine->Root().FindDescendant("AddonInstaller"), nullptr);
  EXPECT_EQ(f.plugin->Constructed(), 1);
}

TEST(MinecraftPluginSetUp, AFailedSetUpIsNotRetriedAndLaterCallsFail) {
  const struct {
    const char* what;
    bool failConstruct;
    bool failInit;
    std::vector<std::string> methods;  // seen by the plugin during set-up
  } cases[] = {
      {"constructor", true, false, {}},
      {"Init", false, true, {"Init"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgeFixture f;
    f.plugin->throwOnConstruct = c.failConstruct;
    f.plugin->throwOnInit = c.failInit;
    Platform::LogCapture log;
    MinecraftPlugin* bridge = MinecraftPlugin::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(log.Contains("failed")) << "the set-up error is logged";
    EXPECT_EQ(f.plugin->Methods(), c.methods);
    EXPECT_EQ(MinecraftPlugin::Instance(), bridge);
    EXPECT_EQ(f.plugin->Methods(), c.methods) << "no second set-up";
    if (c.failConstruct) {
      EXPECT_THROW(bridge->CheckMcpeInstalled(), Platform::JavaException);
    }
  }
}

TEST(MinecraftPluginJava, QueriesPassArgumentsAndResultsThrough) {
  BridgeFixture f;
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  for (bool installed : {true, false}) {
    f.plugin->mcpeInstalled = installed;
    f.plugin->appInstalled = !installed;
    EXPECT_EQ(bridge.CheckMcpeInstalled(), installed);
    EXPECT_EQ(bridge.CheckAppInstalled("com.example.game"), !installed);
  }
  bridge.OpenApp("com.example.game");
  const auto calls = f.plugin->Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[1].method, "IsMcpeInstalled");
  EXPECT_TRUE(calls[1].args.empty());
  EXPECT_EQ(calls[2].method, "IsAppInstalled");
  ASSERT_EQ(calls[2].args.size(), 1u);
  EXPECT_EQ(Describe(calls[2].args[0]), "com.example.game");
  EXPECT_EQ(calls[5].method, "OpenAppByName");
  EXPECT_EQ(Describe(calls[5].args[0]), "com.example.game");
}

TEST(MinecraftPluginJava, CallbacksReachTheGivenHandlersUnchanged) {
  BridgeFixture f;
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  int successes = 0;
  std::vector<std::string> errors;
  bridge.SetCallbacks([&] { ++successes; }, [&](std::string e) { errors.push_back(e); });

  auto callback = f.plugin->Callback();
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(callback->ClassName(), "com.mcpe.mcplugin.McPluginCallback");
  f.plugin->ReportSuccess();
  f.plugin->ReportError("disk full: /x/y");
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(errors, std::vector<std::string>{"disk full: /x/y"});
  EXPECT_THROW(callback->Call("onProgress", {}), Platform::JavaException);
}

TEST(MinecraftPluginJava, AnUnconfiguredCallbackDoesNothing) {
  McPluginCallback callback;
  EXPECT_NO_THROW(callback.onSuccess());
  EXPECT_NO_THROW(callback.onError("x"));
  EXPECT_NO_THROW(callback.Call("onError", {std::string("x")}));
}

TEST(MinecraftPluginInstall, ManualInstallStagesIntoANewFolderAndAppliesTheFullPath) {
  BridgeFixture f;
  f.Package("01_Castle.pack", "castle bytes");
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  ASSERT_FALSE(fs::exists(f.AddonsPath()));

  bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", Sha256::Of("castle bytes"));

  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "castle bytes");
  EXPECT_EQ(f.plugin->ApplyModArgs(),
            (std::vector<std::vector<std::string>>{
                {f.AddonsPath() + "01_Castle.pack", "Castle .pack", kProvider}}));
  EXPECT_TRUE(f.opener.opened.empty());
}

TEST(MinecraftPluginInstall, AutomaticInstallReplacesAStaleCopyAndOpensIt) {
  BridgeFixture f;
  f.Package("01_Castle.pack", "fresh from the package");
  f.data.Write("addons/01_Castle.pack", "an older, longer copy that must not survive");
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();

  bridge.AddModFromApp("01_Castle.pack", Sha256::Of("fresh from the package"));

  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "fresh from the package");
  EXPECT_EQ(f.opener.opened, std::vector<std::string>{f.AddonsPath() + "01_Castle.pack"});
  EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
  int entries = 0;
  for (const auto& e : fs::directory_iterator(f.AddonsPath())) entries += e.exists();
  EXPECT_EQ(entries, 1) << "no temporary left beside the add-on";
}

TEST(MinecraftPluginInstall, AFileMissingFromThePackageEndsTheInstall) {
  BridgeFixture f;
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  const std::string anyHash = Sha256::Of("");
  EXPECT_THROW(bridge.AddModFromAppManually("01_Absent.pack", "Absent .pack", anyHash),
               std::runtime_error);
  EXPECT_THROW(bridge.AddModFromApp("01_Absent.pack", anyHash), std::runtime_error);
  EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
  EXPECT_TRUE(f.opener.opened.empty());
  EXPECT_FALSE(fs::exists(f.AddonsPath() + "01_Absent.pack"));
}

TEST(MinecraftPluginInstall, NamesThatAreNotPlainFileNamesAreRefusedBeforeAnyFileIsTouched) {
  const std::vector<std::string> badNames = {
      "../01_Castle.pack", "sub/01_Castle.pack", "sub\\01_Castle.pack", "..", "", "/etc/passwd"};
  for (const auto& bad : badNames) {
    SCOPED_TRACE(bad);
    BridgeFixture f;
    f.Package("01_Castle.pack", "bytes");
    MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
    const std::string hash = Sha256::Of("bytes");
    EXPECT_THROW(bridge.AddModFromApp(bad, hash), std::invalid_argument);
    EXPECT_THROW(bridge.AddModFromAppManually(bad, "Castle .pack", hash), std::invalid_argument);
    EXPECT_THROW(bridge.AddModFromNetwork("http://127.0.0.1:1/x", bad, hash),
                 std::invalid_argument);
    if (!bad.empty()) {
      EXPECT_THROW(bridge.AddModFromAppManually("01_Castle.pack", bad, hash),
                   std::invalid_argument);
    }
    EXPECT_FALSE(fs::exists(f.AddonsPath())) << "nothing was created";
    EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
    EXPECT_TRUE(f.opener.opened.empty());
  }
}

// Both staging roads check the copy against the catalogue's hash before
// anything is handed on; a copy that does not match never takes the add-on's
// name, and no old copy survives to be taken for it.
TEST(MinecraftPluginInstall, AStagedCopyThatDoesNotMatchItsHashIsRefusedAndLeavesNothing) {
  const std::string packaged = "the add-on as packaged";
  const struct {
    const char* what;
    std::string sha256;
  } cases[] = {
      {"another file's hash", Sha256::Of("the add-on as authored")},
      {"one digit off",
       [&] {
         std::string h = Sha256::Of(packaged);
         h[10] = h[10] == '0' ? '1' : '0';
         return h;
       }()},
  };
  for (const bool manual : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(manual ? "manual, " : "automatic, ") + c.what);
      BridgeFixture f;
      f.Package("01_Castle.pack", packaged);
      f.data.Write("addons/01_Castle.pack", "an older copy");
      MinecraftPlugin& bridge = *MinecraftPlugin::Instance();

      if (manual) {
        EXPECT_THROW(bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", c.sha256),
                     Platform::IntegrityError);
      } else {
        EXPECT_THROW(bridge.AddModFromApp("01_Castle.pack", c.sha256), Platform::IntegrityError);
      }

      EXPECT_TRUE(fs::is_empty(f.AddonsPath())) << "neither the copy, an old one nor a temporary";
      EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
      EXPECT_TRUE(f.opener.opened.empty());
    }
  }
}

TEST(MinecraftPluginInstall, AHashThatIsNotOneIsRefusedBeforeAnyFileIsTouched) {
  const std::string good = Sha256::Of("bytes");
  const std::vector<std::string> badHashes = {"", good.substr(1), good + "0", std::string(64, 'g'),
                                              good.substr(0, 63) + " "};
  for (const auto& bad : badHashes) {
    SCOPED_TRACE("\"" + bad + "\"");
    BridgeFixture f;
    f.Package("01_Castle.pack", "bytes");
    MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
    EXPECT_THROW(bridge.AddModFromApp("01_Castle.pack", bad), std::invalid_argument);
    EXPECT_THROW(bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", bad),
                 std::invalid_argument);
    EXPECT_THROW(bridge.AddModFromNetwork("http://127.0.0.1:1/x", "01_Castle.pack", bad),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(f.AddonsPath())) << "nothing was created";
    EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
    EXPECT_TRUE(f.opener.opened.empty());
  }
  // The case of the digits does not matter.
  BridgeFixture f;
  f.Package("01_Castle.pack", "bytes");
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  MinecraftPlugin::Instance()->AddModFromApp("01_Castle.pack", upper);
  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "bytes");
}

}  // namespace
