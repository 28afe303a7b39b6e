#include "app/window_geometry_file.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "backends/desktop/storage/atomic_file.h"
#include "engine/log.h"
#include "engine/text_file.h"

namespace AddonShelf {

std::optional<Platform::Sdl::WindowGeometry> ReadWindowGeometry(const std::string& dataDir) {
  const std::string path = dataDir + "/" + kWindowGeometryFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string text;
  try {
    // A window's place is a few dozen bytes; anything much larger is not ours.
    text = Platform::ReadRegularFile(path, 4096);
  } catch (const std::exception& e) {
    Platform::Log::Warning(std::string("The saved window place cannot be read (") + e.what() +
                           "); the window opens centred instead");
    return std::nullopt;
  }
  auto geometry = Platform::Sdl::ParseGeometry(text);
  if (!geometry) {
    Platform::Log::Warning("The saved window place " + Platform::Printable(path) +
                           " is damaged; the window opens centred instead");
  }
  return geometry;
}

void WriteWindowGeometry(const std::string& dataDir,
                         const Platform::Sdl::WindowGeometry& geometry) {
  try {
    Platform::Desktop::AtomicFile file(dataDir + "/" + kWindowGeometryFile);
    const std::string text = Platform::Sdl::FormatGeometry(geometry);
    file.Write(text.data(), text.size());
    file.Commit();
  } catch (const std::exception& e) {
    Platform::Log::Warning(std::string("The window's place is not saved -> ") + e.what());
  }
}

}  // namespace AddonShelf
