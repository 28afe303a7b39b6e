#pragma once

#include <string>
#include <vector>

#include "catalogue/mod_description.h"

namespace Template_28::Core {

// The catalogue: the main list (position = mod id) and the sub-mod list.
class ModDescriptionsSO {
 public:
  std::vector<ModDescription> data;
  std::vector<ModDescription> subMods;
  // The file the entries were read from, where descriptions left out of
  // memory are read again; empty for a catalogue read from text.
  std::string sourcePath;

  // Throw std::out_of_range for an id outside [0, count).
  const ModDescription& GetByID(int id) const;
  const ModDescription& GetSubModByID(int id) const;
};

}  // namespace Template_28::Core
