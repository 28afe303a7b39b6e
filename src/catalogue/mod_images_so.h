#pragma once

#include <string>
#include <vector>

namespace Template_28::Core {

// One gallery picture and its pixel size, read from the file's header at load.
struct ModImage {
  std::string path;  // <assets>/gallery/<name>, as the loader was given the assets folder
  int width = 0;
  int height = 0;
};

// The gallery of one mod's description screen, in display order.
class ModImagesSO {
 public:
  ModImagesSO() = default;
  explicit ModImagesSO(std::vector<ModImage> images) : data(std::move(images)) {}

  int Count() const { return static_cast<int>(data.size()); }
  // Throws std::out_of_range for an id outside [0, Count()).
  const ModImage& GetByID(int id) const;

 private:
  std::vector<ModImage> data;
};

}  // namespace Template_28::Core
