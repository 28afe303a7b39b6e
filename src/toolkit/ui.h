#pragma once

// The whole UI toolkit, one header per widget family. New code includes the
// family it uses; this umbrella keeps older call sites building.

#include "toolkit/controls.h"          // IWYU pragma: export
#include "toolkit/graphic.h"           // IWYU pragma: export
#include "toolkit/label.h"             // IWYU pragma: export
#include "toolkit/layout.h"            // IWYU pragma: export
#include "toolkit/localized_text.h"    // IWYU pragma: export
#include "toolkit/pointer_input.h"     // IWYU pragma: export
#include "toolkit/rect_transform.h"    // IWYU pragma: export
#include "toolkit/recycling_column.h"  // IWYU pragma: export
#include "toolkit/scroll.h"            // IWYU pragma: export
#include "toolkit/scroll_snap.h"       // IWYU pragma: export
#include "toolkit/swipe_area.h"        // IWYU pragma: export
#include "toolkit/toggle.h"            // IWYU pragma: export
#include "toolkit/ui_system.h"         // IWYU pragma: export
