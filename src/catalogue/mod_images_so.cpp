#include "catalogue/mod_images_so.h"

#include <stdexcept>

namespace Template_28::Core {

const ModImage& ModImagesSO::GetByID(int id) const {
  if (id < 0 || id >= Count()) {
    throw std::out_of_range("The gallery has no image " + std::to_string(id) + " (count " +
                            std::to_string(Count()) + ")");
  }
  return data[static_cast<std::size_t>(id)];
}

}  // namespace Template_28::Core
