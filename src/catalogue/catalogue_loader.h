#pragma once

#include <string>
#include <vector>

#include "catalogue/mod_descriptions_so.h"
#include "catalogue/mod_images_so.h"

namespace Template_28::Core {

// The catalogue as the app holds it for the whole run: the entries and, per
// main-list mod (same index), its gallery with the pictures' pixel sizes.
struct Catalogue {
  ModDescriptionsSO descriptions;
  std::vector<ModImagesSO> galleries;
};

// Reads <assetsDir>/catalogue.json. Gallery names become
// <assetsDir>/gallery/<name> and each picture's size is read from its PNG
// header. A malformed file throws std::runtime_error naming the file and the
// line (or, for a well-formed file of the wrong shape, the entry). A picture
// that cannot be read as a PNG is logged as an error and kept with size 0x0;
// the asset checker catches those before shipping.
Catalogue LoadCatalogue(const std::string& assetsDir);

// Parses catalogue JSON text only (no pictures are opened); `sourceName`
// names the file in error messages.
ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName);

// The whole file as text; throws std::runtime_error naming it when unreadable.
std::string ReadCatalogueText(const std::string& path);

// A gallery entry as authored ("castle_1.png", or "gallery/castle_1.png") to
// the picture's name inside the gallery folder.
std::string GalleryFileName(const std::string& authored);

}  // namespace Template_28::Core
