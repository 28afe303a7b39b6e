#pragma once

#include "navigation/base_screen_view_with_close.h"

namespace Template_28::Core {

// The view of a screen with a header bar; it behaves as a close-button view.
class BaseScreenViewWithHeader : public BaseScreenViewWithClose {};

}  // namespace Template_28::Core
