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
  // The scene is built without waiting for loadCatalogue, so the loading
  // screen's first frame does not wait for a large catalogue: it is taken
  // (waited for, if it is not read yet) when the loading screen gives way to
  // the main menu, before anything can show a mod.
  bool catalogueLater = false;
};

// The catalogue while it is still to come, and why it could not be read.
struct PendingCatalogue {
  std::function<Template_28::Core::Catalogue()> load;
  Template_28::Core::Catalogue* target = nullptr;
  bool taken = false;
  std::string error;  // set when the load failed; the host ends the run

  // Waits for the catalogue and puts it in place (once); false when it
  // could not be read.
  bool Take();
};

// What the scene holds by reference for the whole run.
struct SceneData {
  std::unique_ptr<Template_28::Core::Catalogue> catalogue;
  // Owns the single instances the composition root made (the page history).
  std::unique_ptr<Platform::Injector> injector;
  std::unique_ptr<PendingCatalogue> pending;

  // Throws the catalogue's error once a late load has failed.
  void ThrowIfCatalogueFailed() const;
  // At the end of a run that never took a late catalogue (closed during the
  // loading screen): the load's error, if any, is still the run's.
  void FinishCatalogue() const;
};

// Builds the one scene into the engine: every object and component with its
// authored values and layout, then runs the composition root and wakes the
// scene. Throws when the catalogue cannot be read (with catalogueLater, from
// ThrowIfCatalogueFailed after the frame that took it).
SceneData BuildScene(Platform::Engine& engine, const SceneOptions& options);

}  // namespace AddonShelf::Scene
