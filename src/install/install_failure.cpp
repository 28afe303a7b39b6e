#include "install/install_failure.h"

#include <initializer_list>

#include "platform/files.h"
#include "platform/java_bridge.h"

namespace Template_28::Core {
namespace {

bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// Whether the text names the folder itself or a file directly in it (the
// plugin's "Could not write <folder>/<name>: ..."), not one deeper down.
bool NamesFileIn(const std::string& text, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return false;
  for (std::size_t at = text.find(folder); at != std::string::npos;
       at = text.find(folder, at + 1)) {
    std::size_t end = at + folder.size();
    if (end == text.size() || text[end] == ':') return true;
    if (text[end] != '/') continue;
    const std::size_t stop = text.find(": ", end + 1);
    const std::string name =
        text.substr(end + 1, stop == std::string::npos ? stop : stop - end - 1);
    if (!name.empty() && name.find('/') == std::string::npos) return true;
  }
  return false;
}

}  // namespace

InstallFailure FailureOfErrorText(const std::string& text, const std::string& folder) {
  if (HasAny(text, {"No space left on device", "Disk quota exceeded", "File too large"})) {
    return InstallFailure::DiskFull;
  }
  if (HasAny(text, {"Could not create folder"})) return InstallFailure::FolderMissing;
  if (HasAny(text, {"Read-only file system", "Permission denied", "Operation not permitted"})) {
    return InstallFailure::ReadOnly;
  }
  if (HasAny(text, {"No such file or directory", "Not a directory"}) && NamesFileIn(text, folder)) {
    return InstallFailure::FolderMissing;
  }
  return InstallFailure::Other;
}

InstallError ErrorOfException(const std::exception& e, const std::string& folder) {
  InstallError error{InstallFailure::Other, e.what(), folder};
  if (dynamic_cast<const DamagedAddonError*>(&e) ||
      dynamic_cast<const Platform::IntegrityError*>(&e)) {
    error.failure = InstallFailure::Damaged;
  } else if (dynamic_cast<const Platform::JavaException*>(&e)) {
    error.failure = InstallFailure::PluginFailed;
  } else {
    error.failure = FailureOfErrorText(error.text, folder);
  }
  return error;
}

InstallError ErrorOfCurrentException(const std::string& folder) {
  try {
    throw;
  } catch (const std::exception& e) {
    return ErrorOfException(e, folder);
  } catch (...) {
    return InstallError{InstallFailure::Other, "unknown error", folder};
  }
}

FailureMessage MessageFor(const InstallError& error, const std::string& fallbackKey) {
  std::string folder = error.folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  switch (error.failure) {
    case InstallFailure::Damaged:
      return {"refusal_damaged", {}};
    case InstallFailure::FolderMissing:
      return {"refusal_folder_missing", {folder}};
    case InstallFailure::DiskFull:
      return {"refusal_disk_full", {folder}};
    case InstallFailure::ReadOnly:
      return {"refusal_read_only", {folder}};
    case InstallFailure::PluginFailed:
      return {"refusal_plugin_failed", {}};
    case InstallFailure::Other:
      break;
  }
  return {fallbackKey, {}};
}

}  // namespace Template_28::Core
