#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Template_28::Core {

// A packaged add-on the app cannot hand on as it is: missing from the package,
// without a SHA-256 in the catalogue, or not what that SHA-256 says. Only a
// fresh install of the app mends it.
class DamagedAddonError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Why an add-on was not saved or installed, as far as the user can act on it.
enum class InstallFailure {
  Other,
  Damaged,        // the packaged add-on (DamagedAddonError, a copy that fails its hash)
  FolderMissing,  // the folder is not there and could not be made
  DiskFull,
  ReadOnly,      // the folder may not be written
  PluginFailed,  // the installer plugin threw on the call
};

// What stopped an install, with the folder its reason names.
struct InstallError {
  InstallFailure failure = InstallFailure::Other;
  std::string text;    // for the log
  std::string folder;  // where the failure happened
};

// The reason an error text gives, in the operating system's words (file
// system and plugin errors alike carry them): a full disk, a folder that may
// not be written, a folder that could not be made, or a missing folder when
// the text names a file directly in `folder`.
InstallFailure FailureOfErrorText(const std::string& text, const std::string& folder);

// The same for an exception: damaged add-ons and plugin failures by their
// type, the rest by their text.
InstallError ErrorOfException(const std::exception& e, const std::string& folder);
// Inside a catch block: the exception in flight.
InstallError ErrorOfCurrentException(const std::string& folder);

// The message that tells the user: a key of the "Translations" table and its
// arguments; fallbackKey (no arguments) for a reason with no message of its
// own.
struct FailureMessage {
  std::string key;
  std::vector<std::string> args;
};
FailureMessage MessageFor(const InstallError& error, const std::string& fallbackKey);

}  // namespace Template_28::Core
