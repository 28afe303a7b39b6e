#pragma once

#include "app/app_options.h"

namespace AddonShelf {

// Sets up the desktop backends, builds the scene and runs it: in a window
// until it is closed, or headless on virtual time. Returns the exit code.
int RunApplication(const AppOptions& options);

}  // namespace AddonShelf
