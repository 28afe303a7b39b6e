#pragma once

#include "engine/game_object.h"

namespace AddonShelf::Scene {

// Activates an object that the scene keeps inactive at load, during the first
// frame's start step. The main menu waits this way so that it wakes after the
// app core has restored the sound flag that its toggle shows.
class ActivateOnStart : public Platform::Component {
 public:
  Platform::GameObject* target = nullptr;
  void Start() override {
    if (target) target->SetActive(true);
  }
};

}  // namespace AddonShelf::Scene
