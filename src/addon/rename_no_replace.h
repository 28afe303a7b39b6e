#pragma once

#include <string>

namespace Addon {

// rename() that never replaces what is at `to`: false with errno EEXIST when
// something (a file, a folder, a link) is there, false with errno set when
// the rename failed otherwise. On a file system without RENAME_NOREPLACE it
// tests first, which is sound for a folder only this app writes names into.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace Addon
