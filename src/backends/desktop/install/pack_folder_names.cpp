#include "backends/desktop/install/pack_folder_names.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

namespace Platform::Desktop {
namespace {

constexpr std::size_t kMaxFolderName = 64;

}  // namespace

std::string PackFolderName(std::string base, const std::string& uuid) {
  for (const std::string suffix : {".mcpack", ".mctemplate", ".zip"}) {
    if (base.size() > suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
      base.resize(base.size() - suffix.size());
    }
  }
  std::string out;
  for (unsigned char c : base) {
    out += std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  while (!out.empty() && (out.front() == '.' || out.front() == '-' || out.front() == '_')) {
    out.erase(out.begin());
  }
  if (out.size() > kMaxFolderName) out.resize(kMaxFolderName);
  return out.empty() ? uuid : out;
}

std::string FreeFolderName(const std::string& dir, const std::string& wanted,
                           const std::string& uuid, std::set<std::string>& taken) {
  // Free only when nothing, not even a dangling link, has the name.
  auto isFree = [&](const std::string& name) {
    struct stat info {};
    const std::string path = dir + "/" + name;
    return !taken.count(path) && ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
  };
  std::string name = wanted;
  if (!isFree(name)) name = wanted + "_" + uuid.substr(0, 8);
  for (int n = 2; !isFree(name); ++n) {
    // A folder we cannot look into gives no free name; the rename that
    // follows says why.
    if (n > 1000) break;
    name = wanted + "_" + uuid.substr(0, 8) + "_" + std::to_string(n);
  }
  taken.insert(dir + "/" + name);
  return dir + "/" + name;
}

}  // namespace Platform::Desktop
