#pragma once

#include "toolkit/theme.h"

// The scene's name for the app's one palette (see toolkit/theme.h).
namespace AddonShelf {
namespace Theme = Platform::Theme;
}  // namespace AddonShelf
