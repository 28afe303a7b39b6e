// Every add-on the catalogue names is a real Bedrock add-on: a valid zip whose
// packs carry a manifest of format 2, an icon and some content, with uuids
// that no other pack shares, and no item by an id the game has retired.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "addon/uuid.h"
#include "catalogue/catalogue_loader.h"
#include "support/catalogue_fixtures.h"
#include "support/zip_archive.h"

namespace {

using nlohmann::json;
using TestSupport::TempTree;
using TestSupport::ZipArchive;

// Shipped packs give every uuid the version-4 form the manifest schema asks for.
bool IsUuid(const json& value) {
  return value.is_string() && Addon::IsVersion4Uuid(value.get<std::string>());
}

bool IsVersion(const json& value) {
  if (!value.is_array() || value.size() != 3) return false;
  for (const auto& part : value) {
    if (!part.is_number_integer() || part.get<int>() < 0) return false;
  }
  return true;
}

struct PackProblems {
  std::vector<std::string> lines;
  void Add(const std::string& where, const std::string& what) {
    lines.push_back(where + ": " + what);
  }
};

// Checks one manifest; uuids are collected for the cross-pack test.
void CheckManifest(const std::string& where, const std::string& text,
                   std::map<std::string, std::string>& uuidOwners, PackProblems& problems) {
  const json manifest = json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) {
    problems.Add(where, "manifest.json is not a JSON object");
    return;
  }
  if (manifest.value("format_version", 0) != 2) problems.Add(where, "format_version is not 2");
  auto own = [&](const json& uuid, const std::string& role) {
    if (!IsUuid(uuid)) {
      problems.Add(where, role + " uuid is missing or malformed");
      return;
    }
    const std::string key = uuid.get<std::string>();
    const auto [it, fresh] = uuidOwners.emplace(key, where + " " + role);
    if (!fresh) problems.Add(where, role + " uuid " + key + " is also used by " + it->second);
  };

  const json header = manifest.value("header", json());
  if (!header.is_object()) {
    problems.Add(where, "no header");
  } else {
    for (const char* key : {"name", "description"}) {
      if (!header.contains(key) || !header[key].is_string() ||
          header[key].get<std::string>().empty()) {
        problems.Add(where, std::string("header.") + key + " is missing or empty");
      }
    }
    own(header.value("uuid", json()), "header");
    if (!IsVersion(header.value("version", json())))
      problems.Add(where, "header.version is not [a, b, c]");
    if (!IsVersion(header.value("min_engine_version", json()))) {
      problems.Add(where, "header.min_engine_version is not [a, b, c]");
    }
  }

  const json modules = manifest.value("modules", json());
  if (!modules.is_array() || modules.empty()) {
    problems.Add(where, "no modules");
    return;
  }
  static const std::set<std::string> kTypes = {
      "resources", "data", "script", "client_data", "interface", "world_template", "skin_pack"};
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const json& module = modules[i];
    const std::string role = "modules[" + std::to_string(i) + "]";
    own(module.value("uuid", json()), role);
    const std::string type = module.value("type", "");
    if (!kTypes.count(type)) problems.Add(where, role + " has no known type");
    if (!IsVersion(module.value("version", json())))
      problems.Add(where, role + ".version is not [a, b, c]");
  }
}

// The packs of one archive: each folder (or the root) holding a
// manifest.json; .mcpack archives nested in an .mcaddon are opened too.
void CheckArchive(const std::string& where, const std::string& path, const TempTree& scratch,
                  std::map<std::string, std::string>& uuidOwners, PackProblems& problems,
                  int& packs) {
  const ZipArchive zip(path);
  if (!zip.Verify()) {
    problems.Add(where, "not a valid zip");
    return;
  }
  const auto entries = zip.Entries();
  for (const std::string& entry : entries) {
    // The horse armour items were renamed (horsearmoriron -> iron_horse_armor
    // and so on); linters reject packs that still use the old ids.
    if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".json") == 0 &&
        zip.Read(entry).find("horsearmor") != std::string::npos) {
      problems.Add(where + " > " + entry, "names a horse armour item by its retired id");
    }
    if (entry.size() >= 7 && entry.compare(entry.size() - 7, 7, ".mcpack") == 0) {
      const std::string nested = scratch.str() + "/nested-" + std::to_string(packs) + ".mcpack";
      scratch.Write(std::filesystem::path(nested).filename().string(), zip.Read(entry));
      CheckArchive(where + " > " + entry, nested, scratch, uuidOwners, problems, packs);
      continue;
    }
    const std::string suffix = "manifest.json";
    if (entry.size() < suffix.size() ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    const std::string folder = entry.substr(0, entry.size() - suffix.size());
    if (!folder.empty() && folder.back() != '/') continue;
    ++packs;
    const std::string pack = where + (folder.empty() ? "" : " > " + folder);
    CheckManifest(pack, zip.Read(entry), uuidOwners, problems);
    bool icon = false;
    int content = 0;
    for (const std::string& other : entries) {
      if (other.compare(0, folder.size(), folder) != 0 || other.back() == '/') continue;
      const std::string inside = other.substr(folder.size());
      if (inside == "pack_icon.png") {
        icon = true;
      } else if (inside != "manifest.json" && inside.find('/') != std::string::npos) {
        ++content;  // textures/..., entities/..., and the like
      }
    }
    if (!icon) problems.Add(pack, "no pack_icon.png");
    if (content == 0) problems.Add(pack, "no content beside the manifest and the icon");
  }
}

TEST(ShippedAddons, EveryAddonIsAValidBedrockPack) {
  const std::string assets = TestSupport::ShippedAssetsDir();
  const auto catalogue = Template_28::Core::LoadCatalogue(assets);
  ASSERT_GE(catalogue.descriptions.data.size(), 10u);
  ASSERT_GE(catalogue.descriptions.subMods.size(), 2u);

  TempTree scratch("addons");
  std::map<std::string, std::string> uuidOwners;
  PackProblems problems;
  std::set<std::string> checked;  // a sub-mod may reuse a main-list file
  for (const auto* list : {&catalogue.descriptions.data, &catalogue.descriptions.subMods}) {
    for (const auto& mod : *list) {
      if (!checked.insert(mod.GetFileName()).second) continue;
      int packs = 0;
      const std::string where = mod.GetFileName();
      CheckArchive(where, assets + "/addons/" + mod.GetFileName(), scratch, uuidOwners, problems,
                   packs);
      if (packs == 0) problems.Add(where, "holds no pack with a manifest.json");
    }
  }
  std::string all;
  for (const auto& line : problems.lines) all += line + "\n";
  EXPECT_TRUE(problems.lines.empty()) << all;
}

}  // namespace
