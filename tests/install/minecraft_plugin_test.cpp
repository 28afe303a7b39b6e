#include "install/minecraft_plugin.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/sha256.h"
#include "engine/work_tracker.h"
#include "install/mc_plugin_callback.h"
#include "platform/files.h"
#include "support/bridge_fixture.h"

namespace {

namespace fs = std::filesystem;
using Template_28::Core::McPluginCallback;
using Template_28::Core::MinecraftPlugin;
using TestSupport::BridgeFixture;
using TestSupport::Describe;
using Sha256 = Platform::Sha256;

// The third argument that a manual install is expected to hand to ApplyMod.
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
  // A single call in total means that the second Instance() did not send Init again; the assertion
  // also guards the indexing below.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "Init");
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(Describe(calls[0].args[0]), "<android.app.Activity>");
  // The path ends in a slash, so file names can be appended to it directly.
  EXPECT_EQ(first->AddonsPath(), f.data.str() + "/addons/");
  EXPECT_FALSE(fs::exists(f.AddonsPath())) << "the folder is made on demand only";
}

TEST(MinecraftPluginSetUp, TheBridgeIsMadeInTheEngineItIsGivenNotTheLatest) {
  BridgeFixture f;
  {
    Platform::Engine later;  // the current engine now, with a scene of its own
    // Names the older engine although a newer one is current; the object must appear in that scene
    // and not in the other.
    MinecraftPlugin* bridge = MinecraftPlugin::Instance(*f.engine);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(&bridge->gameObject(), f.engine->Root().FindDescendant("AddonInstaller"));
    EXPECT_EQ(later.Root().FindDescendant("AddonInstaller"), nullptr);
    // Once the bridge exists the engine argument no longer matters: asking with another engine
    // returns the same bridge and adds nothing to that engine's scene.
    EXPECT_EQ(MinecraftPlugin::Instance(later), bridge) << "one bridge for the process";
    later.Shutdown();
  }
  EXPECT_EQ(f.plugin->Constructed(), 1);
}

// Both ways in refuse, the one components use (their own engine) too.
TEST(MinecraftPluginSetUp, NoBridgeComesBackAfterItsObjectIsDestroyed) {
  const struct {
    const char* what;
    MinecraftPlugin* (*instance)(Platform::Engine&);
  } cases[] = {
      {"the component's engine", [](Platform::Engine& e) { return MinecraftPlugin::Instance(e); }},
      {"the current engine", [](Platform::Engine&) { return MinecraftPlugin::Instance(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgeFixture f;
    MinecraftPlugin* bridge = c.instance(*f.engine);
    ASSERT_NE(bridge, nullptr);
    f.engine->Destroy(bridge->gameObject());
    f.Frames(1);
    EXPECT_EQ(c.instance(*f.engine), nullptr);
    f.Frames(1);
    EXPECT_EQ(f.engine->Root().FindDescendant("AddonInstaller"), nullptr);
    EXPECT_EQ(f.plugin->Constructed(), 1);
  }
}

TEST(MinecraftPluginSetUp, AFailedSetUpIsNotRetriedAndLaterCallsFail) {
  const struct {
    const char* what;
    bool failConstruct;
    bool failInit;
    // A constructor that throws leaves no object to initialise, so no method is seen; a failing
    // Init has been called once before it throws.
    std::vector<std::string> methods;  // seen by the plugin during set-up
  } cases[] = {
      {"constructor", true, false, {}},
      {"Init", false, true, {"Init"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgeFixture f;
    // Set before the first Instance(), since that call does the whole set-up.
    f.plugin->throwOnConstruct = c.failConstruct;
    f.plugin->throwOnInit = c.failInit;
    Platform::LogCapture log;
    MinecraftPlugin* bridge = MinecraftPlugin::Instance();
    // The failure does not come out as an exception or a null: the bridge is returned all the same
    // and only the log tells.
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(log.Contains("failed")) << "the set-up error is logged";
    EXPECT_EQ(f.plugin->Methods(), c.methods);
    EXPECT_EQ(MinecraftPlugin::Instance(), bridge);
    EXPECT_EQ(f.plugin->Methods(), c.methods) << "no second set-up";
    // Only this case leaves the bridge without a plugin object, so a later query has nothing to
    // call and throws.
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
    // The two answers are always opposite, so a query wired to the wrong method would show up at
    // once.
    f.plugin->appInstalled = !installed;
    EXPECT_EQ(bridge.CheckMcpeInstalled(), installed);
    EXPECT_EQ(bridge.CheckAppInstalled("com.example.game"), !installed);
  }
  bridge.OpenApp("com.example.game");
  const auto calls = f.plugin->Calls();
  // One Init, two rounds of two queries and one OpenAppByName make 6. Indices 1 and 2 are the
  // first round, and 5 is the last call.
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
  // Two saves asked for (of a file already in the add-on folder), so two
  // reports are owed; a third, and one before any save, are dropped.
  Platform::LogCapture log;
  f.plugin->ReportSuccess();
  f.data.Write("addons/01_Castle.pack", "castle");
  for (int i = 0; i < 2; ++i) {
    bridge.AddModFromNetwork("http://127.0.0.1:1/x", "01_Castle.pack",
                             Platform::Sha256::Of(std::string("castle")));
  }
  f.plugin->ReportSuccess();
  f.plugin->ReportError("disk full: /x/y");
  f.plugin->ReportSuccess();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(errors, std::vector<std::string>{"disk full: /x/y"});
  EXPECT_TRUE(log.Contains("no ApplyMod waiting for it was dropped: onSuccess (2 so far)"));
  EXPECT_THROW(callback->Call("onProgress", {}), Platform::JavaException);
}

TEST(MinecraftPluginJava, AnUnconfiguredCallbackDoesNothing) {
  McPluginCallback callback;
  EXPECT_NO_THROW(callback.onSuccess());
  EXPECT_NO_THROW(callback.onError("x"));
  // The same through the call by name, which is a separate way in from the direct members above.
  EXPECT_NO_THROW(callback.Call("onError", {std::string("x")}));
}

TEST(MinecraftPluginInstall, ManualInstallStagesIntoANewFolderAndAppliesTheFullPath) {
  BridgeFixture f;
  f.Package("01_Castle.pack", "castle bytes");
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  // Makes sure that the folder seen later was created by the install itself.
  ASSERT_FALSE(fs::exists(f.AddonsPath()));

  // Returns before the file has been copied; the hand-off follows in a later frame, which RunUntil
  // waits for.
  bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", Sha256::Of("castle bytes"));
  ASSERT_TRUE(f.RunUntil([&] { return !f.plugin->ApplyModArgs().empty(); }));

  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "castle bytes");
  // The plugin gets the full path of the staged copy, not of the packaged file, with the save name
  // and the provider after it.
  EXPECT_EQ(f.plugin->ApplyModArgs(),
            (std::vector<std::vector<std::string>>{
                {f.AddonsPath() + "01_Castle.pack", "Castle .pack", kProvider}}));
  // A manual install ends at ApplyMod; opening the file belongs to the automatic one.
  EXPECT_TRUE(f.opener.opened.empty());
}

TEST(MinecraftPluginInstall, AutomaticInstallReplacesAStaleCopyAndOpensIt) {
  BridgeFixture f;
  f.Package("01_Castle.pack", "fresh from the package");
  // Longer than the packaged text, so a copy that only wrote over the beginning would leave a
  // visible tail.
  f.data.Write("addons/01_Castle.pack", "an older, longer copy that must not survive");
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();

  bridge.AddModFromApp("01_Castle.pack", Sha256::Of("fresh from the package"));
  // The opener's record marks the end of an automatic install, since ApplyMod is not called there.
  ASSERT_TRUE(f.RunUntil([&] { return !f.opener.opened.empty(); }));

  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "fresh from the package");
  EXPECT_EQ(f.opener.opened, std::vector<std::string>{f.AddonsPath() + "01_Castle.pack"});
  EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
  int entries = 0;
  // Each existing entry adds 1, so a temporary file left by the copy would make it 2.
  for (const auto& e : fs::directory_iterator(f.AddonsPath())) entries += e.exists();
  EXPECT_EQ(entries, 1) << "no temporary left beside the add-on";
}

// A file the catalogue names but the package lacks is a damaged install of
// the app, told as such.
TEST(MinecraftPluginInstall, AFileMissingFromThePackageEndsTheInstall) {
  BridgeFixture f;
  MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
  const std::string anyHash = Sha256::Of("");
  EXPECT_THROW(bridge.AddModFromAppManually("01_Absent.pack", "Absent .pack", anyHash),
               Template_28::Core::DamagedAddonError);
  EXPECT_THROW(bridge.AddModFromApp("01_Absent.pack", anyHash),
               Template_28::Core::DamagedAddonError);
  EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
  EXPECT_TRUE(f.opener.opened.empty());
  EXPECT_FALSE(fs::exists(f.AddonsPath() + "01_Absent.pack"));
}

TEST(MinecraftPluginInstall, NamesThatAreNotPlainFileNamesAreRefusedBeforeAnyFileIsTouched) {
  // A parent step, both kinds of separator, the bare parent folder, an empty name and an absolute
  // path. The backslash is refused although it is an ordinary character in a Linux file name.
  const std::vector<std::string> badNames = {
      "../01_Castle.pack", "sub/01_Castle.pack", "sub\\01_Castle.pack", "..", "", "/etc/passwd"};
  for (const auto& bad : badNames) {
    SCOPED_TRACE(bad);
    // A fresh fixture for each name, so that a folder or call left by one round cannot hide or
    // cause a failure in the next.
    BridgeFixture f;
    f.Package("01_Castle.pack", "bytes");
    MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
    const std::string hash = Sha256::Of("bytes");
    EXPECT_THROW(bridge.AddModFromApp(bad, hash), std::invalid_argument);
    EXPECT_THROW(bridge.AddModFromAppManually(bad, "Castle .pack", hash), std::invalid_argument);
    // The name is checked before the download starts, so this throws at the call and does not
    // depend on the address answering.
    EXPECT_THROW(bridge.AddModFromNetwork("http://127.0.0.1:1/x", bad, hash),
                 std::invalid_argument);
    // The same names are refused as save names. The empty one is left out, because to the plugin's
    // ApplyMod an empty save name means the file's own name.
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
// name, no old copy survives to be taken for it, and the caller hears why.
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
      std::vector<Template_28::Core::InstallError> failures;
      auto onFailed = [&](Template_28::Core::InstallError why) { failures.push_back(why); };

      if (manual) {
        bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", c.sha256, onFailed);
      } else {
        bridge.AddModFromApp("01_Castle.pack", c.sha256, {}, onFailed);
      }
      ASSERT_TRUE(f.RunUntil([&] { return !failures.empty(); }));
      f.Frames(1);

      ASSERT_EQ(failures.size(), 1u);
      EXPECT_NE(failures[0].text.find("SHA-256"), std::string::npos) << failures[0].text;
      EXPECT_EQ(failures[0].failure, Template_28::Core::InstallFailure::Damaged);
      EXPECT_TRUE(fs::is_empty(f.AddonsPath())) << "neither the copy, an old one nor a temporary";
      EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
      EXPECT_TRUE(f.opener.opened.empty());
    }
  }
}

// The file system as the bridge sees it, with copies that wait until the
// test lets them go (or fail when told to).
class GatedFiles final : public Platform::FileSystem {
 public:
  // Keeps only a reference, so the real file system has to outlive this object.
  explicit GatedFiles(Platform::FileSystem& real) : real_(real) {}
  // Lets the waiting copies go and all later ones too, as the gate is never closed again.
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  // Set before a copy starts: the worker reads it in Wait, and it is written here without the
  // lock.
  bool fail = false;
  // Operations other than the two copies pass straight through, so only the copying is held up.
  bool Exists(const std::string& path) const override { return real_.Exists(path); }
  void Delete(const std::string& path) override { real_.Delete(path); }
  void CreateDirectories(const std::string& path) override { real_.CreateDirectories(path); }
  void CopyFileAtomically(const std::string& source, const std::string& destination) override {
    // Waits before touching anything, so while the gate is shut, or when the copy is told to fail,
    // the destination is not written.
    Wait(destination);
    real_.CopyFileAtomically(source, destination);
  }
  void CopyFileVerified(const std::string& source, const std::string& destination,
                        const std::string& expectedSha256) override {
    Wait(destination);
    real_.CopyFileVerified(source, destination, expectedSha256);
  }
  void Rename(const std::string& from, const std::string& to) override { real_.Rename(from, to); }
  std::uint64_t FileSize(const std::string& path) const override { return real_.FileSize(path); }
  std::string Sha256(const std::string& path) const override { return real_.Sha256(path); }
  std::string ReadStart(const std::string& path, std::size_t count) const override {
    return real_.ReadStart(path, count);
  }

 private:
  void Wait(const std::string& destination) {
    std::unique_lock lock(mutex_);
    // The condition makes a copy that arrives after Open() pass at once and puts a spurious
    // wake-up back to sleep.
    opened_.wait(lock, [this] { return open_; });
    // Checked only after the gate has opened, so a failure also comes while frames are going on
    // and not inside the install call.
    if (fail) throw std::runtime_error("Could not write " + destination + ": No space left");
  }
  Platform::FileSystem& real_;
  std::mutex mutex_;
  std::condition_variable opened_;
  // Guarded by mutex_, since the test's thread sets it and the worker reads it.
  bool open_ = false;
};

// Staging copies the add-on and waits for the disk, which may take far
// longer than a frame: it runs on a worker while frames go on, counts as the
// app's work until the step after it ran, and then goes on on the main
// thread. A failure on the way reaches the caller's handler, never ApplyMod.
TEST(MinecraftPluginInstall, StagingRunsOnAWorkerWhileFramesGoOn) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the copy fails" : "the copy succeeds");
    BridgeFixture f;
    f.Package("01_Castle.pack", "castle bytes");
    GatedFiles gated(f.files);
    gated.fail = fails;
    f.engine->mutableServices().files = &gated;
    MinecraftPlugin& bridge = *MinecraftPlugin::Instance();
    std::vector<std::string> failures;

    bridge.AddModFromAppManually(
        "01_Castle.pack", "Castle .pack", Sha256::Of("castle bytes"),
        [&](Template_28::Core::InstallError why) { failures.push_back(why.text); });
    f.Frames(5);
    EXPECT_TRUE(f.plugin->ApplyModArgs().empty()) << "the copy is still waiting";
    EXPECT_TRUE(Platform::WorkTracker::Busy());

    gated.Open();
    ASSERT_TRUE(f.RunUntil([&] { return !f.plugin->ApplyModArgs().empty() || !failures.empty(); }));
    f.Frames(1);
    EXPECT_FALSE(Platform::WorkTracker::Busy());
    if (fails) {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_NE(failures[0].find("No space left"), std::string::npos) << failures[0];
      EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
      EXPECT_FALSE(fs::exists(f.AddonsPath() + "01_Castle.pack"));
    } else {
      EXPECT_TRUE(failures.empty());
      EXPECT_EQ(f.plugin->ApplyModArgs().size(), 1u);
      EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "castle bytes");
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
    EXPECT_THROW(bridge.AddModFromApp("01_Castle.pack", bad), Template_28::Core::DamagedAddonError);
    EXPECT_THROW(bridge.AddModFromAppManually("01_Castle.pack", "Castle .pack", bad),
                 Template_28::Core::DamagedAddonError);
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
  ASSERT_TRUE(f.RunUntil([&] { return !f.opener.opened.empty(); }));
  EXPECT_EQ(f.data.Read("addons/01_Castle.pack"), "bytes");
}

}  // namespace
