#include "catalogue/asset_checker.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "addon/addon_contents.h"
#include "catalogue/catalogue_loader.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "engine/sha256.h"

namespace Template_28::Core {
namespace {

namespace fs = std::filesystem;
using Platform::JsonDocument;
using Platform::JsonError;
using Platform::JsonValue;

// Why a name from the catalogue or the locale index cannot name a file in
// its folder; empty when it can.
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "is empty";
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return "holds a control character";
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    return "contains a path separator or \"..\"";
  }
  return {};
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

struct ShippedLocale {
  std::string code;
  std::string file;  // as named in problem lines, e.g. "locales/de.json"
  std::optional<JsonDocument> table;
  // The mods' texts (locales/mods/<code>.json), when the locale has them.
  std::string modsFile;
  std::optional<JsonDocument> modTexts;
};

// The locales index.json lists, each with its table; problems with the index
// or a table go to `problems`.
std::vector<ShippedLocale> ReadLocales(const std::string& assetsDir,
                                       std::vector<std::string>& problems) {
  std::vector<ShippedLocale> locales;
  try {
    const JsonDocument index = JsonDocument::ReadFile(assetsDir + "/locales/index.json");
    const auto list = index.Root().Find("locales");
    if (!list) index.Root().Fail("no \"locales\" list");
    list->ForEachElement([&](const JsonValue& item) {
      ShippedLocale locale;
      try {
        const auto code = item.Find("code");
        if (!code) item.Fail("no \"code\"");
        locale.code = code->Text("a locale code");
        if (const auto problem = NameProblem(locale.code); !problem.empty()) {
          code->Fail("the code " + problem);
        }
      } catch (const JsonError& e) {
        problems.push_back(e.what());
        return;
      }
      locale.file = "locales/" + locale.code + ".json";
      try {
        locale.table.emplace(JsonDocument::ReadFile(assetsDir + "/" + locale.file));
        locale.table->Root().ExpectObject("an object of texts");
        const std::string modsFile = "locales/mods/" + locale.code + ".json";
        std::error_code ec;
        if (fs::symlink_status(assetsDir + "/" + modsFile, ec).type() != fs::file_type::not_found) {
          locale.modsFile = modsFile;
          // They grow with the catalogue and are bounded like it.
          locale.modTexts.emplace(
              JsonDocument::ReadFile(assetsDir + "/" + modsFile, {CatalogueBounds::kFileBytes}));
          locale.modTexts->Root().ExpectObject("an object of texts");
        }
      } catch (const JsonError& e) {
        problems.push_back(e.what());
        return;
      }
      locales.push_back(std::move(locale));
    });
  } catch (const JsonError& e) {
    problems.push_back(e.what());
  }
  return locales;
}

// The entry's "sha256" against its add-on file, when the file can be read.
void CheckSha256(const std::string& assetsDir, const ModDescription& mod, const std::string& who,
                 std::vector<std::string>& problems) {
  const std::string expected = mod.GetSha256();
  if (expected.empty()) {
    problems.push_back(who + ": no \"sha256\" of the add-on file");
    return;
  }
  if (!Platform::IsSha256Hex(expected)) {
    problems.push_back(who + ": \"sha256\" is not 64 hexadecimal digits");
    return;
  }
  const std::string path = assetsDir + "/addons/" + mod.GetFileName();
  if (!NameProblem(mod.GetFileName()).empty() || !IsRegularFile(path)) return;
  try {
    const std::string actual = Platform::Sha256OfFile(path);
    if (!Platform::SameSha256(actual, expected)) {
      problems.push_back(who + ": add-on file does not match its \"sha256\" (the file's is " +
                         actual + ")");
    }
  } catch (const std::exception& e) {
    problems.push_back(who + ": " + e.what());
  }
}

void CheckGallery(const std::string& assetsDir, const ModDescription& mod, bool mainList,
                  const std::string& who, std::vector<std::string>& problems) {
  if (mod.gallery().empty()) {
    if (mainList) problems.push_back(who + ": empty gallery");
    return;
  }
  for (const std::string_view authored : mod.gallery()) {
    const std::string picture(authored);
    const std::string named = who + ": gallery picture " + Platform::Printable(picture);
    if (const auto problem = NameProblem(picture); !problem.empty()) {
      problems.push_back(named + ": name " + problem);
      continue;
    }
    const std::string path = assetsDir + "/gallery/" + picture;
    if (!IsRegularFile(path)) {
      problems.push_back(named + ": missing from gallery/");
      continue;
    }
    const auto header = Platform::PngHeader::Read(path);
    if (!header) {
      problems.push_back(named + ": unreadable or not a PNG");
    } else if (!header->WithinDecodeBound()) {
      problems.push_back(named + ": " + header->BoundProblem());
    }
  }
}

void CheckVersionsText(const ShippedLocale& locale, const std::string& key, const std::string& who,
                       std::vector<std::string>& problems) {
  auto text = locale.table->Root().Find(key);
  if (!text && locale.modTexts) text = locale.modTexts->Root().Find(key);
  if (!text) {
    problems.push_back(who + ": \"" + key + "\" missing in " +
                       (locale.modTexts ? locale.modsFile : locale.file));
    return;
  }
  try {
    (void)text->Text();
  } catch (const JsonError& e) {
    problems.push_back(who + ": " + e.what());
  }
}

// The add-on is read as the installer reads it (the same checks, the same
// manifest reader), its data is read to the end as unpacking would, and
// every pack gives its uuids in the form Bedrock's manifest schema asks for.
// What the installer would leave out is named too: a shipped add-on places
// all it holds.
void CheckManifests(const std::string& path, const std::string& who,
                    std::vector<std::string>& problems) {
  try {
    const Addon::AddonContents contents = Addon::ReadAddon(path);
    contents.archive.Verify();
    for (const Addon::AddonPart& part : contents.parts) {
      if (!part.manifest) continue;
      const std::string manifest =
          (part.root.empty() ? std::string() : part.root + "/") + "manifest.json";
      for (const std::string& problem : part.manifest->uuidProblems) {
        problems.push_back(who + ": " + Platform::Printable(manifest) + ": " + problem);
      }
    }
    for (const std::string& item : contents.notPlaced) {
      problems.push_back(
          who + ": add-on file: not placed by the installer: " + Platform::Printable(item));
    }
  } catch (const std::exception& e) {
    problems.push_back(who + ": add-on file: " + Platform::Printable(e.what()));
  }
}

// Each text the entry has is written in English (the fallback) and in every
// shipped locale.
void CheckTranslations(const ModDescription& mod, const TranslatedText& description,
                       const std::vector<ShippedLocale>& locales, const std::string& who,
                       std::vector<std::string>& problems) {
  std::vector<std::string> codes{std::string(TranslatedText::kFallbackCode)};
  for (const ShippedLocale& locale : locales) {
    if (locale.code != TranslatedText::kFallbackCode) codes.push_back(locale.code);
  }
  const std::pair<const char*, TranslatedTextView> texts[] = {
      {"title", mod.title()}, {"summary", mod.summary()}, {"description", description}};
  for (const auto& [name, text] : texts) {
    if (text.empty()) continue;
    for (const std::string& code : codes) {
      const auto translation = text.Find(code);
      if (!translation) {
        problems.push_back(who + ": \"" + name + "\" has no translation for " + code);
      } else if (translation->empty()) {
        problems.push_back(who + ": \"" + name + "\" is empty in " + code);
      }
    }
  }
}

void CheckList(const std::string& assetsDir, const ModDescriptionsSO& catalogue,
               const std::vector<ModDescription>& list, const char* listName, bool mainList,
               const std::vector<ShippedLocale>& locales, std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ModDescription& mod = list[i];
    const std::string name = mod.GetFileName();
    const std::string who =
        std::string(listName) + "[" + std::to_string(i) + "] " + Platform::Printable(name);
    if (const auto problem = NameProblem(name); !problem.empty()) {
      problems.push_back(who + ": file name " + problem);
    } else if (!IsRegularFile(assetsDir + "/addons/" + name)) {
      problems.push_back(who + ": add-on file missing from addons/");
    } else {
      CheckManifests(assetsDir + "/addons/" + name, who, problems);
    }
    CheckSha256(assetsDir, mod, who, problems);
    try {
      (void)mod.GetSaveName();
    } catch (const std::out_of_range&) {
      problems.push_back(who +
                         ": fileName has no save name: it is not of the form "
                         "<prefix>_<name>.<extension>");
    }
    CheckGallery(assetsDir, mod, mainList, who, problems);
    CheckTranslations(mod, DescriptionOf(catalogue, mod), locales, who, problems);
    if (!mainList) continue;
    const std::string key = "versions_" + std::to_string(i + 1);
    for (const ShippedLocale& locale : locales) CheckVersionsText(locale, key, who, problems);
  }
}

}  // namespace

std::vector<std::string> CheckAssets(const std::string& assetsDir) {
  std::vector<std::string> problems;
  ModDescriptionsSO catalogue;
  try {
    catalogue = ReadCatalogueFile(assetsDir + "/catalogue.json");
  } catch (const JsonError& e) {
    // Nothing below can be checked without the entries.
    problems.push_back(e.what());
    return problems;
  }
  if (catalogue.data.empty()) problems.push_back("catalogue.json: the \"data\" list is empty");
  const auto locales = ReadLocales(assetsDir, problems);
  CheckList(assetsDir, catalogue, catalogue.data, "data", true, locales, problems);
  CheckList(assetsDir, catalogue, catalogue.subMods, "subMods", false, locales, problems);
  return problems;
}

}  // namespace Template_28::Core
