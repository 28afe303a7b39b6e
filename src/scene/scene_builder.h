#pragma once

#include <functional>
#include <memory>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "engine/engine.h"
#include "engine/injection.h"
#include "platform/ad_settings.h"

namespace AddonShelf::Scene {

struct SceneOptions {
  Platform::AdSettings ads;  // from the app's configuration
  std::string assetsDir;
  // Gives the catalogue, for a host that reads it while it sets up the rest
  // (a large catalogue takes a while); empty: read from assetsDir here.
  std::function<Template_28::Core::Catalogue()> loadCatalogue;
};

// What the scene holds by reference for the whole run.
struct SceneData {
  std::unique_ptr<Template_28::Core::Catalogue> catalogue;
  // Owns the single instances the composition root made (the page history).
  std::unique_ptr<Platform::Injector> injector;
};

// Builds the one scene into the engine: every object and component with its
// authored values and layout, then runs the composition root and wakes the
// scene. Throws when the catalogue cannot be read.
SceneData BuildScene(Platform::Engine& engine, const SceneOptions& options);

}  // namespace AddonShelf::Scene
