#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/mod_descriptions_so.h"
#include "catalogue/mod_images_so.h"

namespace Platform {
class JsonStream;
}

namespace Template_28::Core {

// The catalogue as the app holds it for the whole run: the entries, and the
// assets folder their gallery pictures lie in.
struct Catalogue {
  ModDescriptionsSO descriptions;
  std::string assetsDir;
};

// The gallery of the main-list mod `id`, with the pictures' pixel sizes
// read from their headers when first asked for: <assetsDir>/gallery/<name>,
// and no path (size 0x0) for a name that is not a plain file name (reported
// at load). Made when a screen needs it: a catalogue of thousands of mods
// shows a few. Throws std::out_of_range for an id outside the list.
ModImagesSO GalleryOf(const Catalogue& catalogue, int id);

// The bounds of a catalogue file beyond its shape, stated once: the whole file
// (it grows with the product and is streamed, never held whole, so its bound
// is a policy against a wrong file rather than a memory limit: 100,000 mods
// with full texts in five languages take about 300 MB), and each text, whose
// layout costs memory and time in proportion to its length.
struct CatalogueBounds {
  static constexpr std::size_t kFileBytes = std::size_t{1} << 30;
  static constexpr int kDepth = 64;
  // NAME_MAX of the file systems the add-on is saved to.
  static constexpr std::size_t kFileNameBytes = 255;
  // Per language.
  static constexpr std::size_t kTitleBytes = 1024;
  static constexpr std::size_t kSummaryBytes = 4 * 1024;
  static constexpr std::size_t kDescriptionBytes = 64 * 1024;
};

// What is checked of each entry besides its shape and the text bounds.
enum class EntryRules {
  // As written: the asset checker reads every entry to list all problems.
  Shape,
  // What an entry needs to ever install, as the app's start holds it: a file
  // name of the form <prefix>_<name>.<ext> that is a plain file name of at
  // most kFileNameBytes without control characters or "\", a "sha256" of 64
  // hexadecimal digits, and (main list) a gallery that is not empty.
  Installable,
};

// Reads <assetsDir>/catalogue.json under EntryRules::Installable. A file
// that cannot be read, is malformed, or holds an entry that could never
// install throws Platform::JsonError (a std::runtime_error) naming the file,
// the line and, for a well-formed file, the key path ("data[0].fileName"). A
// gallery name that is not a plain file name is logged as an error here, and
// a picture that cannot be read as a PNG when its size is first asked for
// (see GalleryOf); the asset checker catches those before shipping.
Catalogue LoadCatalogue(const std::string& assetsDir);

// The entries of a catalogue document read front to back (no pictures are
// opened); the stream is taken to its end. With `leaveDescriptions` each
// description is checked and its place in the text kept instead of the text.
ModDescriptionsSO ReadCatalogue(Platform::JsonStream& stream, EntryRules rules = EntryRules::Shape,
                                bool leaveDescriptions = false);

// The entries of catalogue JSON text; `sourceName` names the file in errors.
ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName,
                                 EntryRules rules = EntryRules::Shape);

// The entries of a catalogue file, read in pieces: the text is never held
// whole, and the descriptions stay in the file (DescriptionOf reads one).
// Throws Platform::JsonError like LoadCatalogue.
ModDescriptionsSO ReadCatalogueFile(const std::string& path, EntryRules rules = EntryRules::Shape);

// A mod's description: the one held, or the one read again from the
// catalogue's file. A file that changed or went since it was read gives an
// empty text and an error in the log, not an exception.
TranslatedText DescriptionOf(const ModDescriptionsSO& catalogue, const ModDescription& mod);

// Why `name` cannot be an entry's file name under EntryRules::Installable;
// empty when it can.
std::string CatalogueFileNameProblem(const std::string& name);

// A gallery entry as authored ("castle_1.png", or "gallery/castle_1.png") to
// the picture's name inside the gallery folder.
std::string GalleryFileName(const std::string& authored);

}  // namespace Template_28::Core
