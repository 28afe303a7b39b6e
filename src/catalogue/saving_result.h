#pragma once

namespace Template_28::Core {

// Outcome of saving an add-on file in a manual install.
enum class SavingResult { Successful = 0, Unsuccessful = 1, None = 2 };

}  // namespace Template_28::Core
