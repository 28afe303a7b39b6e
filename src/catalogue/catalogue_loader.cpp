#include "catalogue/catalogue_loader.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/json_stream.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "engine/sha256.h"
#include "platform/files.h"

namespace Template_28::Core {
namespace {

using Platform::JsonStream;
using Kind = Platform::JsonStream::Kind;

constexpr Platform::JsonLimits kCatalogueLimits{CatalogueBounds::kFileBytes,
                                                CatalogueBounds::kDepth};

// A text read whole (the file's own bound holds it), then held to its own.
std::string ReadBoundedText(JsonStream& stream, std::size_t maxBytes, std::string_view expected) {
  const int line = stream.Peek() == Kind::Text ? stream.Line() : 0;
  std::string text = stream.ReadText(expected);
  if (text.size() > maxBytes) {
    stream.Fail("a text of " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(maxBytes) + " allowed",
                line);
  }
  return text;
}

// A text is either one string (English only) or an object of locale code to
// text: {"en": "Castle Builder", "de": "Burgenbauer"}.
TranslatedText ReadTranslated(JsonStream& stream, std::size_t maxBytes) {
  if (stream.Peek() == Kind::Text) {
    return TranslatedText::English(ReadBoundedText(stream, maxBytes, "a text"));
  }
  TranslatedText::ByCode byCode;
  stream.ReadObject(
      [&](const std::string& code) {
        byCode.emplace_back(code, ReadBoundedText(stream, maxBytes, "a text"));
      },
      "a text or texts by language");
  return TranslatedText(std::move(byCode));
}

struct ListRules {
  EntryRules entries;
  bool needsGallery;       // the main list's entries are shown with their pictures
  bool leaveDescriptions;  // kept as places in the text, read again when shown
};

ModDescription ReadEntry(JsonStream& stream, ListRules rules, EntryBlocks& blocks) {
  const bool installable = rules.entries == EntryRules::Installable;
  const int line = stream.Peek() == Kind::Object ? stream.Line() : 0;
  std::optional<std::string> fileName;
  TranslatedText title, summary, description;
  ModDescription::TextPlace descriptionPlace;
  std::optional<std::vector<std::string>> gallery;
  std::optional<std::string> sha256;
  // A member written twice counts once, the last time.
  stream.ReadObject(
      [&](const std::string& key) {
        if (key == "fileName") {
          fileName = ReadBoundedText(stream, CatalogueBounds::kFileNameBytes, "a file name");
          if (!installable) return;
          if (const auto problem = CatalogueFileNameProblem(*fileName); !problem.empty()) {
            stream.Fail(problem);
          }
        } else if (key == "title") {
          title = ReadTranslated(stream, CatalogueBounds::kTitleBytes);
        } else if (key == "summary") {
          summary = ReadTranslated(stream, CatalogueBounds::kSummaryBytes);
        } else if (key == "description") {
          stream.Peek();
          const std::size_t start = stream.Offset();
          descriptionPlace = {};
          if (rules.leaveDescriptions) {
            // Checked as it goes by and dropped (never assigned: a string
            // emptied by assignment keeps its buffer); read again when its
            // screen is built.
            (void)ReadTranslated(stream, CatalogueBounds::kDescriptionBytes);
            descriptionPlace = {start, static_cast<std::uint32_t>(stream.Offset() - start)};
          } else {
            description = ReadTranslated(stream, CatalogueBounds::kDescriptionBytes);
          }
        } else if (key == "gallery") {
          gallery.emplace();
          const int listLine = stream.Peek() == Kind::List ? stream.Line() : 0;
          stream.ReadList(
              [&] { gallery->push_back(GalleryFileName(stream.ReadText("a picture file name"))); });
          if (installable && rules.needsGallery && gallery->empty()) {
            stream.Fail("an empty gallery: a mod of the main list needs a picture", listLine);
          }
        } else if (key == "sha256") {
          sha256 = stream.ReadText();
          if (installable && !Platform::IsSha256Hex(*sha256)) {
            stream.Fail("\"" + Platform::Printable(*sha256) + "\" is not 64 hexadecimal digits");
          }
        } else {
          stream.Skip();
        }
      },
      "an entry object");
  if (!fileName) stream.Fail("no \"fileName\"", line);
  if (installable && !sha256) stream.Fail("no \"sha256\" of the add-on file", line);
  if (installable && rules.needsGallery && !gallery) stream.Fail("no \"gallery\"", line);
  ModDescription mod(blocks, {*fileName, &title, &summary, &description,
                              gallery ? &*gallery : nullptr, sha256 ? *sha256 : ""});
  mod.SetDescriptionPlace(descriptionPlace);
  return mod;
}

std::vector<ModDescription> ReadList(JsonStream& stream, ListRules rules, EntryBlocks& blocks) {
  std::vector<ModDescription> out;
  stream.ReadList([&] { out.push_back(ReadEntry(stream, rules, blocks)); }, "a list of entries");
  out.shrink_to_fit();
  return out;
}

}  // namespace

std::string CatalogueFileNameProblem(const std::string& name) {
  if (name.empty()) return "an empty file name";
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return "a file name with a control character";
  }
  if (!Platform::IsPlainFileName(name) || name.find('\\') != std::string::npos) {
    return "\"" + Platform::Printable(name) + "\" is not a plain file name";
  }
  try {
    (void)SaveNameOf(name);
  } catch (const std::out_of_range&) {
    return "\"" + Platform::Printable(name) + "\" is not of the form <prefix>_<name>.<extension>";
  }
  return {};
}

std::string GalleryFileName(const std::string& authored) {
  static constexpr std::string_view kPrefix = "gallery/";
  if (authored.compare(0, kPrefix.size(), kPrefix) == 0) return authored.substr(kPrefix.size());
  return authored;
}

ModDescriptionsSO ReadCatalogue(JsonStream& stream, EntryRules rules, bool leaveDescriptions) {
  if (stream.Peek() != Kind::Object) stream.FailExpected("a JSON object at the top level");
  ModDescriptionsSO catalogue;
  EntryBlocks blocks;
  bool hasData = false;
  stream.ReadObject([&](const std::string& key) {
    if (key == "data") {
      catalogue.data = ReadList(stream, {rules, true, leaveDescriptions}, blocks);
      hasData = true;
    } else if (key == "subMods") {
      catalogue.subMods = ReadList(stream, {rules, false, leaveDescriptions}, blocks);
    } else {
      stream.Skip();
    }
  });
  if (!hasData) stream.Fail("no \"data\" list");
  stream.Finish();
  return catalogue;
}

ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName,
                                 EntryRules rules) {
  JsonStream stream(jsonText, sourceName, kCatalogueLimits);
  return ReadCatalogue(stream, rules);
}

ModDescriptionsSO ReadCatalogueFile(const std::string& path, EntryRules rules) {
  JsonStream stream = JsonStream::OpenFile(path, kCatalogueLimits);
  ModDescriptionsSO catalogue = ReadCatalogue(stream, rules, true);
  catalogue.sourcePath = path;
  return catalogue;
}

TranslatedText DescriptionOf(const ModDescriptionsSO& catalogue, const ModDescription& mod) {
  const ModDescription::TextPlace place = mod.descriptionPlace();
  if (place.length == 0) return TranslatedText(mod.description());
  try {
    std::ifstream file(catalogue.sourcePath, std::ios::binary);
    std::string text(place.length, '\0');
    if (!file.seekg(static_cast<std::streamoff>(place.offset)) ||
        !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
      throw std::runtime_error("it is shorter than when it was read");
    }
    JsonStream stream(text, catalogue.sourcePath, kCatalogueLimits);
    TranslatedText description = ReadTranslated(stream, CatalogueBounds::kDescriptionBytes);
    stream.Finish();
    return description;
  } catch (const std::exception& e) {
    Platform::Log::Error("Description of " + Platform::Printable(mod.GetFileName()) +
                         " could not be read again from the catalogue: " + e.what());
    return {};
  }
}

Catalogue LoadCatalogue(const std::string& assetsDir) {
  const std::string path = assetsDir + "/catalogue.json";
  Catalogue catalogue;
  catalogue.descriptions = ReadCatalogueFile(path, EntryRules::Installable);
  catalogue.assetsDir = assetsDir;
  // A name that could leave the gallery folder is never opened, by the
  // gallery or by the renderer: it keeps no path and shows the placeholder.
  std::string name;
  for (const ModDescription& mod : catalogue.descriptions.data) {
    for (const std::string_view picture : mod.gallery()) {
      name.assign(picture);
      if (!Platform::IsPlainFileName(name)) {
        Platform::Log::Error("Gallery picture of " + Platform::Printable(mod.GetFileName()) +
                             " is not a readable PNG: " + Platform::Printable(name));
      }
    }
  }
  return catalogue;
}

ModImagesSO GalleryOf(const Catalogue& catalogue, int id) {
  const ModDescription& mod = catalogue.descriptions.GetByID(id);
  std::vector<ModImage> images;
  images.reserve(mod.gallery().size());
  std::string name;
  for (const std::string_view picture : mod.gallery()) {
    name.assign(picture);
    // Sizes are read when first asked for: nothing of a picture is opened
    // before it is needed.
    if (Platform::IsPlainFileName(name)) {
      images.emplace_back(catalogue.assetsDir + "/gallery/" + name);
    } else {
      images.emplace_back(std::string(), 0, 0);
    }
  }
  return ModImagesSO(std::move(images));
}

}  // namespace Template_28::Core
