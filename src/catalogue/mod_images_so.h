#pragma once

#include <string>
#include <vector>

namespace Template_28::Core {

// One gallery picture and its pixel size, read from the file's header the
// first time it is asked for (a catalogue of thousands of mods opens none of
// its pictures at start). An unreadable picture has no size (0 x 0) and is
// reported once.
class ModImage {
 public:
  ModImage() = default;
  // A picture whose size is read when first asked for.
  explicit ModImage(std::string file) : path(std::move(file)) {}
  // A picture of a known size.
  ModImage(std::string file, int width, int height)
      : path(std::move(file)), width_(width), height_(height), sizeKnown_(true) {}

  std::string path;  // <assets>/gallery/<name>, as the loader was given the assets folder

  int Width() const;
  int Height() const;

 private:
  void ReadSize() const;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable bool sizeKnown_ = false;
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
