#pragma once

#include "engine/action.h"

namespace Template_28::Core {

// What the screen framework needs of the sound service: the click every
// control it handles plays. The sound manager is bound under this type too.
class ClickSound {
 public:
  virtual void PlayClick() = 0;

 protected:
  ~ClickSound() = default;
};

}  // namespace Template_28::Core
