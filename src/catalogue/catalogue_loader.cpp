#include "catalogue/catalogue_loader.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/json_stream.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "platform/files.h"

namespace Template_28::Core {
namespace {

using Platform::JsonStream;
using Kind = Platform::JsonStream::Kind;

// The catalogue is the one file that grows with the product: it is read as
// it streams by (never held whole), so its bound is a policy against a wrong
// file, not a memory limit: 100,000 mods with full texts in five languages
// take about 300 MB.
constexpr Platform::JsonLimits kCatalogueLimits{1u << 30, 64};

// A text is either one string (English only) or an object of locale code to
// text: {"en": "Castle Builder", "de": "Burgenbauer"}.
TranslatedText ReadTranslated(JsonStream& stream) {
  if (stream.Peek() == Kind::Text) return TranslatedText::English(stream.ReadText());
  TranslatedText::ByCode byCode;
  stream.ReadObject([&](const std::string& code) { byCode.emplace_back(code, stream.ReadText()); },
                    "a text or texts by language");
  return TranslatedText(std::move(byCode));
}

ModDescription ReadEntry(JsonStream& stream, bool leaveDescription) {
  const int line = stream.Peek() == Kind::Object ? stream.Line() : 0;
  std::optional<std::string> fileName;
  TranslatedText title, summary, description;
  ModDescription::TextPlace descriptionPlace;
  std::vector<std::string> gallery;
  std::string sha256;
  // A member written twice counts once, the last time.
  stream.ReadObject(
      [&](const std::string& key) {
        if (key == "fileName") {
          fileName = stream.ReadText("a file name");
        } else if (key == "title") {
          title = ReadTranslated(stream);
        } else if (key == "summary") {
          summary = ReadTranslated(stream);
        } else if (key == "description") {
          stream.Peek();
          const std::size_t start = stream.Offset();
          descriptionPlace = {};
          if (leaveDescription) {
            // Checked as it goes by and dropped (never assigned: a string
            // emptied by assignment keeps its buffer); read again when its
            // screen is built.
            (void)ReadTranslated(stream);
            descriptionPlace = {start, static_cast<std::uint32_t>(stream.Offset() - start)};
          } else {
            description = ReadTranslated(stream);
          }
        } else if (key == "gallery") {
          gallery.clear();
          stream.ReadList(
              [&] { gallery.push_back(GalleryFileName(stream.ReadText("a picture file name"))); });
        } else if (key == "sha256") {
          sha256 = stream.ReadText();
        } else {
          stream.Skip();
        }
      },
      "an entry object");
  if (!fileName) stream.Fail("no \"fileName\"", line);
  ModDescription mod(std::move(*fileName), std::move(title), std::move(summary),
                     std::move(description), std::move(gallery), std::move(sha256));
  mod.SetDescriptionPlace(descriptionPlace);
  return mod;
}

std::vector<ModDescription> ReadList(JsonStream& stream, bool leaveDescriptions) {
  std::vector<ModDescription> out;
  stream.ReadList([&] { out.push_back(ReadEntry(stream, leaveDescriptions)); },
                  "a list of entries");
  out.shrink_to_fit();
  return out;
}

}  // namespace

std::string GalleryFileName(const std::string& authored) {
  static constexpr std::string_view kPrefix = "gallery/";
  if (authored.compare(0, kPrefix.size(), kPrefix) == 0) return authored.substr(kPrefix.size());
  return authored;
}

ModDescriptionsSO ReadCatalogue(JsonStream& stream, bool leaveDescriptions) {
  if (stream.Peek() != Kind::Object) stream.FailExpected("a JSON object at the top level");
  ModDescriptionsSO catalogue;
  bool hasData = false;
  stream.ReadObject([&](const std::string& key) {
    if (key == "data") {
      catalogue.data = ReadList(stream, leaveDescriptions);
      hasData = true;
    } else if (key == "subMods") {
      catalogue.subMods = ReadList(stream, leaveDescriptions);
    } else {
      stream.Skip();
    }
  });
  if (!hasData) stream.Fail("no \"data\" list");
  stream.Finish();
  return catalogue;
}

ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName) {
  JsonStream stream(jsonText, sourceName, kCatalogueLimits);
  return ReadCatalogue(stream);
}

ModDescriptionsSO ReadCatalogueFile(const std::string& path) {
  JsonStream stream = JsonStream::OpenFile(path, kCatalogueLimits);
  ModDescriptionsSO catalogue = ReadCatalogue(stream, true);
  catalogue.sourcePath = path;
  return catalogue;
}

TranslatedText DescriptionOf(const ModDescriptionsSO& catalogue, const ModDescription& mod) {
  const ModDescription::TextPlace& place = mod.descriptionPlace();
  if (place.length == 0) return mod.description();
  try {
    std::ifstream file(catalogue.sourcePath, std::ios::binary);
    std::string text(place.length, '\0');
    if (!file.seekg(static_cast<std::streamoff>(place.offset)) ||
        !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
      throw std::runtime_error("it is shorter than when it was read");
    }
    JsonStream stream(text, catalogue.sourcePath, kCatalogueLimits);
    TranslatedText description = ReadTranslated(stream);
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
  catalogue.descriptions = ReadCatalogueFile(path);
  for (const ModDescription& mod : catalogue.descriptions.data) {
    std::vector<ModImage> images;
    images.reserve(mod.gallery().size());
    for (const std::string& name : mod.gallery()) {
      // A name that could leave the gallery folder is never opened, here or
      // by the renderer: it keeps no path and shows the placeholder. Sizes of
      // the others are read when first asked for: nothing of a picture is
      // opened before it is needed.
      if (Platform::IsPlainFileName(name)) {
        images.emplace_back(assetsDir + "/gallery/" + name);
      } else {
        Platform::Log::Error("Gallery picture of " + Platform::Printable(mod.GetFileName()) +
                             " is not a readable PNG: " + Platform::Printable(name));
        images.emplace_back(std::string(), 0, 0);
      }
    }
    catalogue.galleries.emplace_back(std::move(images));
  }
  return catalogue;
}

}  // namespace Template_28::Core
