#pragma once

#include "navigation/base_screen_controller_with_close.h"

namespace Template_28::Core {

// The controller of a screen with a header bar; it behaves as a close-button
// screen.
class BaseScreenControllerWithHeader : public BaseScreenControllerWithClose {};

}  // namespace Template_28::Core
