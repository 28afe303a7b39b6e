#pragma once

#include <string>
#include <vector>

#include "catalogue/mod_descriptions_so.h"
#include "catalogue/mod_images_so.h"

namespace Platform {
class JsonStream;
}

namespace Template_28::Core {

// The catalogue as the app holds it for the whole run: the entries and, per
// main-list mod (same index), its gallery with the pictures' pixel sizes.
struct Catalogue {
  ModDescriptionsSO descriptions;
  std::vector<ModImagesSO> galleries;
};

// Reads <assetsDir>/catalogue.json. Gallery names become
// <assetsDir>/gallery/<name> and each picture's size is read from its PNG
// header. A file that cannot be read or is malformed throws Platform::JsonError
// (a std::runtime_error) naming the file, the line and, for a well-formed file
// of the wrong shape, the key path of the entry. A picture that cannot be read
// as a PNG is logged as an error and kept with size 0x0 (and, when its name is
// not a plain file name, without a path); the asset checker catches those
// before shipping.
Catalogue LoadCatalogue(const std::string& assetsDir);

// The entries of a catalogue document read front to back (no pictures are
// opened); the stream is taken to its end. With `leaveDescriptions` each
// description is checked and its place in the text kept instead of the text.
ModDescriptionsSO ReadCatalogue(Platform::JsonStream& stream, bool leaveDescriptions = false);

// The entries of catalogue JSON text; `sourceName` names the file in errors.
ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName);

// The entries of a catalogue file, read in pieces: the text is never held
// whole, and the descriptions stay in the file (DescriptionOf reads one).
// Throws Platform::JsonError like LoadCatalogue.
ModDescriptionsSO ReadCatalogueFile(const std::string& path);

// A mod's description: the one held, or the one read again from the
// catalogue's file. A file that changed or went since it was read gives an
// empty text and an error in the log, not an exception.
TranslatedText DescriptionOf(const ModDescriptionsSO& catalogue, const ModDescription& mod);

// A gallery entry as authored ("castle_1.png", or "gallery/castle_1.png") to
// the picture's name inside the gallery folder.
std::string GalleryFileName(const std::string& authored);

}  // namespace Template_28::Core
