#pragma once

#include <string_view>

#include "app/app_options.h"

namespace AddonShelf {

// The desktop's own texts where they differ from the phone's (a pointer, a
// launcher or game folder instead of a store, a package that leaves the
// user's data when it is removed): the key suffix this host sets on its
// localization.
inline constexpr std::string_view kDesktopTexts = "_desktop";

// Sets up the desktop backends, builds the scene and runs it: in a window
// until it is closed, or headless on virtual time. Returns the exit code.
int RunApplication(const AppOptions& options);

}  // namespace AddonShelf
