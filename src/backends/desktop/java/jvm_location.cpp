#include "backends/desktop/java/jvm_location.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "backends/desktop/java/utf8_sequence.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

std::string LocateJvmLibrary(const std::string& javaHomeOption, const char* javaHomeVariable) {
  struct Place {
    std::string home;
    std::string named;  // how the user knows it
  };
  std::vector<Place> places;
  if (!javaHomeOption.empty()) {
    places.push_back({javaHomeOption, "--java-home " + javaHomeOption});
  } else {
    if (javaHomeVariable && *javaHomeVariable) {
      places.push_back({javaHomeVariable, std::string("JAVA_HOME ") + javaHomeVariable});
    }
    places.push_back({kDebianJavaHome, kDebianJavaHome});
  }
  std::string looked;
  for (const Place& place : places) {
    const fs::path library = fs::path(place.home) / kJvmLibraryInHome;
    if (IsFile(library)) return library.string();
    looked += (looked.empty() ? "" : ", ") + place.named;
  }
  throw JavaStartRefused(std::string("--java-bridge jni: no JVM found (looked for ") +
                         kJvmLibraryInHome + " in " + Printable(looked) + "); " + kJvmWaysOn);
}

std::string RunningExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string FindJarsDir(const std::string& executablePath, std::vector<std::string>* tried) {
  if (executablePath.empty()) return {};
  const fs::path binDir = fs::path(executablePath).parent_path();
  const fs::path installed = (binDir / ".." / "share" / "addonshelf" / "java").lexically_normal();
  if (tried) tried->push_back(installed.string());
  if (IsFile(installed / "addonshelf-jni.jar")) return installed.string();

  const fs::path note = binDir / kBuildTreeJarsNote;
  std::ifstream in(note);
  std::string line;
  if (in && std::getline(in, line) && !line.empty()) {
    if (tried) tried->push_back(line + " (from " + note.string() + ")");
    if (IsFile(fs::path(line) / "addonshelf-jni.jar")) return line;
  }
  return {};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence sequence = ReadUtf8Sequence(text, i);
    if (!sequence.valid) return false;
    i += sequence.length;
  }
  return true;
}

void RequireUtf8Path(const std::string& path, const std::string& what) {
  if (IsValidUtf8(path)) return;
  // Shown with its bytes outside ASCII escaped, as a terminal cannot show them.
  std::string shown;
  for (const char c : Printable(path)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  throw JavaStartRefused("--java-bridge jni: the " + what + " " + shown +
                         " has a name that is not UTF-8, which the JVM cannot reach; rename it, "
                         "or run with --java-bridge native");
}

}  // namespace Platform::Desktop
