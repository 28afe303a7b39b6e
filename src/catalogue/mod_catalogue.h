#pragma once

#include "catalogue/mod_description.h"

namespace Template_28::Core {

// The catalogue as the screens that act on one mod reach it. The app core
// serves it and is bound under this type too, so those screens need not know
// the app core.
class ModCatalogue {
 public:
  // Throw std::out_of_range for an id outside the list.
  virtual const ModDescription& GetModDescription(int id) = 0;
  virtual const ModDescription& GetSubModDescription(int id) = 0;

 protected:
  ~ModCatalogue() = default;
};

}  // namespace Template_28::Core
