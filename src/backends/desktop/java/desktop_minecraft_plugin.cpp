#include "backends/desktop/java/desktop_minecraft_plugin.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "backends/desktop/desktop_paths.h"
#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;

std::string TextArg(const JavaArgs& args, std::size_t i, const std::string& method) {
  if (i >= args.size())
    throw JavaException(method + " takes a string as argument " + std::to_string(i + 1));
  return JavaToString(args[i], method + " argument " + std::to_string(i + 1));
}

void RequireArgCount(const JavaArgs& args, std::size_t count, const std::string& method) {
  if (args.size() != count) {
    throw JavaException(
        "java.lang.NoSuchMethodError: " + std::string(DesktopMinecraftPlugin::kClassName) + "." +
        method + " with " + std::to_string(args.size()) + " arguments");
  }
}

// A package name as it may appear in a .desktop file name: letters, digits,
// '.', '_' and '-', not starting with '.' or '-' (never an option or a
// hidden file), no "..".
bool IsPackageName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
  }
  return true;
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find(':', start);
    const std::string part =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

}  // namespace

std::map<std::string, std::string> JavaPluginExtras(const PluginOptions& options) {
  std::map<std::string, std::string> extras;
  extras["downloadsDir"] =
      options.downloadsDir.empty() ? DefaultDownloadsDir() : options.downloadsDir;
  if (options.minecraftInstalled) {
    extras["minecraftInstalled"] = *options.minecraftInstalled ? "true" : "false";
  }
  extras.merge(LauncherSearchExtras(LauncherSearch::FromEnvironment()));
  return extras;
}

std::map<std::string, std::string> LauncherSearchExtras(const LauncherSearch& search) {
  auto joined = [](const std::vector<std::string>& folders) {
    std::string out;
    for (const auto& folder : folders) out += (out.empty() ? "" : ":") + folder;
    return out;
  };
  return {{"launcherFolders", joined(search.dataFolders)},
          {"launcherFlatpaks", joined(search.flatpakAppDirs)},
          {"launcherPath", search.pathVariable}};
}

DesktopMinecraftPlugin::DesktopMinecraftPlugin(Environment environment)
    : env_(std::move(environment)) {
  if (!env_.files) throw std::invalid_argument("DesktopMinecraftPlugin needs a file system");
  if (env_.downloadsDir.empty()) {
    throw std::invalid_argument("DesktopMinecraftPlugin needs a downloads folder");
  }
  if (env_.applicationDirs.empty()) env_.applicationDirs = DefaultApplicationDirs();
  if (!env_.launch) env_.launch = SpawnDetached;
}

DesktopMinecraftPlugin::~DesktopMinecraftPlugin() = default;

std::shared_ptr<DesktopMinecraftPlugin> DesktopMinecraftPlugin::Register(
    InProcessJavaBridge& bridge, FileSystem& files, const PluginOptions& options) {
  Environment env;
  env.files = &files;
  env.downloadsDir = options.downloadsDir.empty() ? DefaultDownloadsDir() : options.downloadsDir;
  env.minecraftInstalled = options.minecraftInstalled;
  auto plugin = std::make_shared<DesktopMinecraftPlugin>(std::move(env));
  bridge.RegisterClass(kClassName, plugin);
  return plugin;
}

std::vector<std::string> DesktopMinecraftPlugin::DefaultApplicationDirs() {
  const std::string home = EnvOr("HOME", "");
  std::vector<std::string> dataDirs;
  dataDirs.push_back(EnvOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share"));
  for (auto& dir : SplitColons(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))) {
    dataDirs.push_back(dir);
  }
  std::vector<std::string> out;
  for (const auto& dir : dataDirs) {
    if (!dir.empty()) out.push_back(dir + "/applications");
  }
  return out;
}

JavaObjectRef DesktopMinecraftPlugin::Construct(const JavaArgs& args) {
  RequireArgCount(args, 0, "<init>");
  return std::make_shared<InProcessJavaInstance>(kClassName);
}

JavaValue DesktopMinecraftPlugin::CallStatic(const std::string& method, const JavaArgs& args) {
  if (method == "Init") {
    RequireArgCount(args, 1, method);
    std::lock_guard lock(mutex_);
    activity_ = JavaToObject(args[0], "Init argument 1");
    return {};
  }
  if (method == "SetCallbacks") {
    RequireArgCount(args, 1, method);
    JavaObjectRef callback = JavaToObject(args[0], "SetCallbacks argument 1");
    if (callback && callback->ClassName() != kCallbackInterface) {
      throw JavaException("SetCallbacks: " + callback->ClassName() + " is not a " +
                          kCallbackInterface);
    }
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    return {};
  }
  if (method == "ApplyMod") {
    RequireArgCount(args, 3, method);
    const std::string path = TextArg(args, 0, method);
    const std::string saveName = TextArg(args, 1, method);
    (void)TextArg(args, 2, method);  // the provider authority has no meaning here
    ApplyMod(path, saveName);
    return {};
  }
  if (method == "IsMcpeInstalled") {
    RequireArgCount(args, 0, method);
    return IsMcpeInstalled();
  }
  if (method == "IsAppInstalled") {
    RequireArgCount(args, 1, method);
    return FindDesktopFile(TextArg(args, 0, method)).has_value();
  }
  if (method == "OpenAppByName") {
    RequireArgCount(args, 1, method);
    const std::string packageName = TextArg(args, 0, method);
    const auto desktopFile = FindDesktopFile(packageName);
    if (!desktopFile) {
      Log::Warning("No installed application " + packageName + " to open");
      return {};
    }
    env_.launch({"gio", "launch", *desktopFile});
    return {};
  }
  throw JavaException("java.lang.NoSuchMethodError: " + std::string(kClassName) + "." + method);
}

bool DesktopMinecraftPlugin::IsMcpeInstalled() const {
  if (env_.minecraftInstalled) return *env_.minecraftInstalled;
  const LauncherSearch search =
      env_.launcherSearch ? *env_.launcherSearch : LauncherSearch::FromEnvironment();
  const BedrockLauncher launcher = DetectBedrockLauncher(search);
  if (launcher.Found()) return true;
  Log::Info(
      "Minecraft not found: no launcher that imports add-ons and no game folder. Looked for " +
      Printable(search.Describe()));
  if (!launcher.clientProgram.empty()) {
    Log::Info(launcher.clientProgram +
              " is there, but it only hands a file to a game it already runs: it does not count");
  }
  return false;
}

std::optional<std::string> DesktopMinecraftPlugin::FindDesktopFile(
    const std::string& packageName) const {
  if (!IsPackageName(packageName)) return std::nullopt;
  for (const auto& dir : env_.applicationDirs) {
    const std::string candidate = dir + "/" + packageName + ".desktop";
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void DesktopMinecraftPlugin::ApplyMod(const std::string& path, const std::string& saveName) {
  worker_.Post([this, path, saveName] { SaveOnWorker(path, saveName); });
}

void DesktopMinecraftPlugin::SaveOnWorker(const std::string& path, const std::string& saveName) {
  const std::string target = saveName.empty() ? FileNameOf(path) : saveName;
  // The save name comes from outside; it may only name a file in the folder.
  if (!IsPlainFileName(target)) {
    Report("Refused to save as \"" + target + "\": not a plain file name");
    return;
  }
  try {
    if (!env_.files->Exists(env_.downloadsDir)) env_.files->CreateDirectories(env_.downloadsDir);
    // The staged file is the app's own and is replaced whole before every
    // install, so the saved one can share its data: no second copy. Where a
    // copy has to be made, success means the saved file is the one we were
    // given: it is read back and compared before it takes its name.
    env_.files->LinkOrCopyAtomically(path, env_.downloadsDir + "/" + target);
  } catch (const std::exception& e) {
    Report(std::string(e.what()));
    return;
  }
  Report(std::nullopt);
}

void DesktopMinecraftPlugin::Report(const std::optional<std::string>& error) {
  JavaObjectRef callback;
  {
    std::lock_guard lock(mutex_);
    callback = callback_;
  }
  if (!callback) {
    Log::Warning("ApplyMod finished with no callback registered: " +
                 (error ? "failed: " + Printable(*error) : std::string("saved")));
    return;
  }
  try {
    if (!error) {
      callback->Call("onSuccess", {});
    } else {
      callback->Call("onError", {*error});
    }
  } catch (const std::exception& e) {
    Log::Exception(std::string("ApplyMod's report failed: ") + e.what());
  }
}

}  // namespace Platform::Desktop
