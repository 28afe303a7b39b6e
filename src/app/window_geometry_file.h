#pragma once

#include <optional>
#include <string>

#include "backends/sdl/window_placement.h"

namespace AddonShelf {

// The window's place between runs, in the data folder.
inline constexpr const char* kWindowGeometryFile = "window.json";

// The stored geometry; nullopt when there is none yet, or (with one warning
// in the log) when the file is damaged.
std::optional<Platform::Sdl::WindowGeometry> ReadWindowGeometry(const std::string& dataDir);
// Written under a temporary name and renamed; a failure is a warning, never
// the end of the run.
void WriteWindowGeometry(const std::string& dataDir, const Platform::Sdl::WindowGeometry& geometry);

}  // namespace AddonShelf
