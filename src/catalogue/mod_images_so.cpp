#include "catalogue/mod_images_so.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/png_header.h"
#include "platform/files.h"

namespace Template_28::Core {

void ModImage::ReadSize() const {
  if (sizeKnown_) return;
  sizeKnown_ = true;
  // A name that could leave the gallery folder is never opened.
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto size =
      Platform::IsPlainFileName(name) ? Platform::PngHeader::Read(path) : std::nullopt;
  if (!size) {
    Platform::Log::Error("Gallery picture is not a readable PNG: " + Platform::Printable(path));
    return;
  }
  width_ = size->width;
  height_ = size->height;
}

int ModImage::Width() const {
  ReadSize();
  return width_;
}

int ModImage::Height() const {
  ReadSize();
  return height_;
}

const ModImage& ModImagesSO::GetByID(int id) const {
  if (id < 0 || id >= Count()) {
    throw std::out_of_range("The gallery has no image " + std::to_string(id) + " (count " +
                            std::to_string(Count()) + ")");
  }
  return data[static_cast<std::size_t>(id)];
}

}  // namespace Template_28::Core
