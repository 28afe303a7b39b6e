#include "catalogue/catalogue_loader.h"

#include "platform/engine/json_reader.h"
#include "platform/engine/log.h"
#include "platform/engine/png_header.h"
#include "platform/files.h"

namespace Template_28::Core {
namespace {

using Platform::JsonValue;

// A text is either one string (English only) or an object of locale code to
// text: {"en": "Castle Builder", "de": "Burgenbauer"}.
TranslatedText OptionalText(const JsonValue& entry, const char* key) {
  const auto value = entry.Find(key);
  if (!value) return {};
  if (value->json().is_string()) return TranslatedText::English(value->Text());
  value->ExpectObject("a text or texts by language");
  TranslatedText::ByCode byCode;
  value->ForEachMember(
      [&](const std::string& code, const JsonValue& text) { byCode.emplace(code, text.Text()); });
  return TranslatedText(std::move(byCode));
}

std::string OptionalPlainText(const JsonValue& entry, const char* key) {
  const auto value = entry.Find(key);
  if (!value) return {};
  return value->Text();
}

ModDescription ParseEntry(const JsonValue& entry) {
  entry.ExpectObject("an entry object");
  const auto fileName = entry.Find("fileName");
  if (!fileName) entry.Fail("no \"fileName\"");
  std::vector<std::string> gallery;
  if (const auto pictures = entry.Find("gallery")) {
    pictures->ForEachElement([&](const JsonValue& picture) {
      gallery.push_back(GalleryFileName(picture.Text("a picture file name")));
    });
  }
  return ModDescription(fileName->Text("a file name"), OptionalText(entry, "title"),
                        OptionalText(entry, "summary"), OptionalText(entry, "description"),
                        std::move(gallery), OptionalPlainText(entry, "sha256"));
}

std::vector<ModDescription> ParseList(const JsonValue& root, const char* name, bool required) {
  std::vector<ModDescription> out;
  const auto list = root.Find(name);
  if (!list) {
    if (required) root.Fail(std::string("no \"") + name + "\" list");
    return out;
  }
  list->ExpectList("a list of entries");
  out.reserve(list->json().size());
  list->ForEachElement([&](const JsonValue& entry) { out.push_back(ParseEntry(entry)); });
  return out;
}

}  // namespace

std::string GalleryFileName(const std::string& authored) {
  static constexpr std::string_view kPrefix = "gallery/";
  if (authored.compare(0, kPrefix.size(), kPrefix) == 0) return authored.substr(kPrefix.size());
  return authored;
}

ModDescriptionsSO ReadCatalogue(const Platform::JsonDocument& document) {
  const JsonValue root = document.Root();
  if (!root.json().is_object()) root.FailExpected("a JSON object at the top level");
  ModDescriptionsSO catalogue;
  catalogue.data = ParseList(root, "data", true);
  catalogue.subMods = ParseList(root, "subMods", false);
  return catalogue;
}

ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName) {
  return ReadCatalogue(Platform::JsonDocument::Parse(jsonText, sourceName));
}

Catalogue LoadCatalogue(const std::string& assetsDir) {
  const std::string path = assetsDir + "/catalogue.json";
  Catalogue catalogue;
  catalogue.descriptions = ReadCatalogue(Platform::JsonDocument::ReadFile(path));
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
