#pragma once

// The whole UI toolkit, one header per widget family. New code includes the
// family it uses; this umbrella keeps older call sites building.

#include "platform/toolkit/controls.h"        // IWYU pragma: export
#include "platform/toolkit/geometry.h"        // IWYU pragma: export
#include "platform/toolkit/graphic.h"         // IWYU pragma: export
#include "platform/toolkit/label.h"           // IWYU pragma: export
#include "platform/toolkit/layout.h"          // IWYU pragma: export
#include "platform/toolkit/localized_text.h"  // IWYU pragma: export
#include "platform/toolkit/pointer_input.h"   // IWYU pragma: export
#include "platform/toolkit/scroll.h"          // IWYU pragma: export
#include "platform/toolkit/scroll_snap.h"     // IWYU pragma: export
#include "platform/toolkit/ui_system.h"       // IWYU pragma: export
