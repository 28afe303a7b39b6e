#include "catalogue/catalogue_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/png_header.h"
#include "platform/files.h"
#include "platform/engine/log.h"

namespace Template_28::Core {
namespace {

using nlohmann::json;

[[noreturn]] void Malformed(const std::string& source, const std::string& where,
                            const std::string& what) {
  throw std::runtime_error(source + ": " + where + ": " + what);
}

std::string LineColumnOf(const std::string& text, std::size_t byte) {
  // nlohmann reports the byte just past the offending token, counting from 1.
  if (byte > text.size() + 1) byte = text.size() + 1;
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  const std::size_t column = byte > lineStart ? byte - lineStart : 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A text is either one string (English only) or an object of locale code to
// text: {"en": "Castle Builder", "de": "Burgenbauer"}.
TranslatedText OptionalText(const json& entry, const char* key, const std::string& source,
                            const std::string& where) {
  const auto it = entry.find(key);
  if (it == entry.end()) return {};
  if (it->is_string()) return TranslatedText::English(it->get<std::string>());
  if (!it->is_object()) {
    Malformed(source, where,
              std::string("\"") + key + "\" is neither a text nor texts by language");
  }
  TranslatedText::ByCode byCode;
  for (const auto& [code, text] : it->items()) {
    if (!text.is_string()) {
      Malformed(source, where, std::string("\"") + key + "\" in \"" + code + "\" is not a text");
    }
    byCode.emplace(code, text.get<std::string>());
  }
  return TranslatedText(std::move(byCode));
}

std::string OptionalPlainText(const json& entry, const char* key, const std::string& source,
                              const std::string& where) {
  const auto it = entry.find(key);
  if (it == entry.end()) return {};
  if (!it->is_string()) Malformed(source, where, std::string("\"") + key + "\" is not a text");
  return it->get<std::string>();
}

ModDescription ParseEntry(const json& entry, const std::string& source, const std::string& where) {
  if (!entry.is_object()) Malformed(source, where, "entry is not an object");
  const auto fileName = entry.find("fileName");
  if (fileName == entry.end() || !fileName->is_string()) {
    Malformed(source, where, "\"fileName\" is missing or not a text");
  }
  std::vector<std::string> gallery;
  if (const auto it = entry.find("gallery"); it != entry.end()) {
    if (!it->is_array()) Malformed(source, where, "\"gallery\" is not a list");
    for (const auto& picture : *it) {
      if (!picture.is_string()) Malformed(source, where, "a gallery picture is not a text");
      gallery.push_back(GalleryFileName(picture.get<std::string>()));
    }
  }
  return ModDescription(fileName->get<std::string>(), OptionalText(entry, "title", source, where),
                        OptionalText(entry, "summary", source, where),
                        OptionalText(entry, "description", source, where), std::move(gallery),
                        OptionalPlainText(entry, "sha256", source, where));
}

std::vector<ModDescription> ParseList(const json& root, const char* name, bool required,
                                      const std::string& source) {
  std::vector<ModDescription> out;
  const auto it = root.find(name);
  if (it == root.end()) {
    if (required) Malformed(source, "top level", std::string("no \"") + name + "\" list");
    return out;
  }
  if (!it->is_array())
    Malformed(source, "top level", std::string("\"") + name + "\" is not a list");
  for (std::size_t i = 0; i < it->size(); ++i) {
    out.push_back(ParseEntry((*it)[i], source, std::string(name) + "[" + std::to_string(i) + "]"));
  }
  return out;
}

}  // namespace

std::string GalleryFileName(const std::string& authored) {
  static constexpr std::string_view kPrefix = "gallery/";
  if (authored.compare(0, kPrefix.size(), kPrefix) == 0) return authored.substr(kPrefix.size());
  return authored;
}

ModDescriptionsSO ParseCatalogue(const std::string& jsonText, const std::string& sourceName) {
  json root;
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    // nlohmann's text says what it expected; its own prefix and position go.
    std::string detail = e.what();
    if (const auto colon = detail.find(": "); colon != std::string::npos) {
      detail = detail.substr(colon + 2);
    }
    Malformed(sourceName, LineColumnOf(jsonText, e.byte), "not valid JSON (" + detail + ")");
  }
  if (!root.is_object()) Malformed(sourceName, "top level", "not a JSON object");
  ModDescriptionsSO catalogue;
  catalogue.data = ParseList(root, "data", true, sourceName);
  catalogue.subMods = ParseList(root, "subMods", false, sourceName);
  return catalogue;
}

std::string ReadCatalogueText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Catalogue LoadCatalogue(const std::string& assetsDir) {
  const std::string path = assetsDir + "/catalogue.json";
  Catalogue catalogue;
  catalogue.descriptions = ParseCatalogue(ReadCatalogueText(path), path);
  for (const ModDescription& mod : catalogue.descriptions.data) {
    std::vector<ModImage> images;
    for (const std::string& name : mod.gallery()) {
      ModImage image{assetsDir + "/gallery/" + name, 0, 0};
      // A name that could leave the gallery folder is never opened.
      const auto size = Platform::IsPlainFileName(name) ? Platform::PngHeader::Read(image.path) : std::nullopt;
      if (size) {
        image.width = size->width;
        image.height = size->height;
      } else {
        Platform::Log::Error("Gallery picture of " + mod.GetFileName() +
                             " is not a readable PNG: " + image.path);
      }
      images.push_back(std::move(image));
    }
    catalogue.galleries.emplace_back(std::move(images));
  }
  return catalogue;
}

}  // namespace Template_28::Core
