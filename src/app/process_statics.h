#pragma once

namespace AddonShelf {

// Puts every process-wide field back to its start value, as a fresh process
// has it, so each app instance (tests make many) starts alike.
void ResetProcessStatics();

}  // namespace AddonShelf
