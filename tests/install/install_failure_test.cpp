// The reason an install failure is told by: what the file system's and the
// plugins' words name, and the message each reason gets.
#include "install/install_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/java_bridge.h"

namespace Template_28::Core {
namespace {

constexpr const char* kFolder = "/home/me/Downloads";

TEST(InstallFailure, TheWordsOfAnErrorNameItsReason) {
  const struct {
    const char* text;
    InstallFailure failure;
  } cases[] = {
      // The desktop file system's and the Java plugin's texts alike.
      {"Could not write /home/me/Downloads/Castle .pack: No space left on device",
       InstallFailure::DiskFull},
      {"Could not copy /data/addons/a.pack to /home/me/Downloads/a.pack: Disk quota exceeded",
       InstallFailure::DiskFull},
      {"Could not create folder /home/me/Downloads: No space left on device",
       InstallFailure::DiskFull},
      {"Could not create folder /home/me/Downloads: Permission denied",
       InstallFailure::FolderMissing},
      {"Could not write /home/me/Downloads/a.pack: Read-only file system",
       InstallFailure::ReadOnly},
      {"Could not create a temporary file for /home/me/Downloads/a.pack: Permission denied",
       InstallFailure::ReadOnly},
      {"Could not create a temporary file for /home/me/Downloads/a.pack: No such file or directory",
       InstallFailure::FolderMissing},
      {"Could not replace /home/me/Downloads: Not a directory", InstallFailure::FolderMissing},
      // A missing file elsewhere (the staged copy) is not the folder's fault.
      {"Could not open /home/me/Downloads/sub/a.pack: No such file or directory",
       InstallFailure::Other},
      {"Could not open /data/addons/a.pack: No such file or directory", InstallFailure::Other},
      {"java.io.IOException: the provider refused", InstallFailure::Other},
      {"", InstallFailure::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOfErrorText(c.text, kFolder), c.failure) << c.text;
    EXPECT_EQ(FailureOfErrorText(c.text, std::string(kFolder) + "/"), c.failure)
        << c.text << " (the folder with its slash)";
  }
}

TEST(InstallFailure, DamagedAddOnsAndPluginFailuresAreToldByTheirType) {
  const DamagedAddonError damaged("Refused a.pack: the catalogue gives no SHA-256");
  const Platform::IntegrityError mismatch("The copy for /d/a.pack has the SHA-256 00");
  const Platform::JavaException plugin("java.lang.SecurityException", "No space left on device");
  const std::runtime_error full("Could not write /d/a.pack: No space left on device");
  EXPECT_EQ(ErrorOfException(damaged, "/d").failure, InstallFailure::Damaged);
  EXPECT_EQ(ErrorOfException(mismatch, "/d").failure, InstallFailure::Damaged);
  EXPECT_EQ(ErrorOfException(plugin, "/d").failure, InstallFailure::PluginFailed)
      << "a plugin that throws failed, whatever its words";
  EXPECT_EQ(ErrorOfException(full, "/d").failure, InstallFailure::DiskFull);
  EXPECT_EQ(ErrorOfException(full, "/d").text, full.what());
}

TEST(InstallFailure, EachReasonHasItsMessageAndNamesItsFolder) {
  const struct {
    InstallFailure failure;
    std::string key;
    std::vector<std::string> args;
  } cases[] = {
      {InstallFailure::Damaged, "refusal_damaged", {}},
      {InstallFailure::FolderMissing, "refusal_folder_missing", {"/data/addons"}},
      {InstallFailure::DiskFull, "refusal_disk_full", {"/data/addons"}},
      {InstallFailure::ReadOnly, "refusal_read_only", {"/data/addons"}},
      {InstallFailure::PluginFailed, "refusal_plugin_failed", {}},
      {InstallFailure::Other, "msg_save_failed", {}},
  };
  for (const auto& c : cases) {
    const FailureMessage message =
        MessageFor({c.failure, "why", "/data/addons/"}, "msg_save_failed");
    EXPECT_EQ(message.key, c.key);
    EXPECT_EQ(message.args, c.args) << c.key;
  }
}

}  // namespace
}  // namespace Template_28::Core
