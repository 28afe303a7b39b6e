#include "addon/pack_manifest.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform::Desktop {
namespace {

bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

PackVersion ReadVersion(const nlohmann::json& value) {
  PackVersion version;
  if (value.is_array()) {
    if (value.size() != 3) throw std::runtime_error("header.version has not three numbers");
    for (std::size_t i = 0; i < 3; ++i) {
      if (!value[i].is_number_integer() || value[i].get<long long>() < 0) {
        throw std::runtime_error("header.version holds something other than whole numbers");
      }
      version.parts[i] = value[i].get<long long>();
    }
    return version;
  }
  if (value.is_string()) {
    // "1.2.3", perhaps with a pre-release or build suffix that does not count.
    const std::string text = value.get<std::string>();
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        throw std::runtime_error("header.version \"" + text + "\" is not major.minor.patch");
      }
      long long part = 0;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (part > 1'000'000'000) throw std::runtime_error("header.version is too large");
        part = part * 10 + (text[at++] - '0');
      }
      version.parts[i] = part;
      if (i < 2) {
        if (at >= text.size() || text[at] != '.') {
          throw std::runtime_error("header.version \"" + text + "\" is not major.minor.patch");
        }
        ++at;
      }
    }
    return version;
  }
  throw std::runtime_error("header.version is missing");
}

PackManifest::Kind ReadKind(const nlohmann::json& manifest) {
  const auto modules = manifest.find("modules");
  if (modules == manifest.end() || !modules->is_array() || modules->empty()) {
    throw std::runtime_error("no modules");
  }
  bool behavior = false, resources = false;
  std::string other;
  for (const auto& module : *modules) {
    const std::string type =
        module.is_object() && module.contains("type") && module["type"].is_string()
            ? module["type"].get<std::string>()
            : std::string();
    if (type == "resources") {
      resources = true;
    } else if (type == "data" || type == "script" || type == "javascript" ||
               type == "client_data") {
      behavior = true;
    } else {
      other = type.empty() ? "(none)" : type;
    }
  }
  if (behavior) return PackManifest::Kind::Behavior;
  if (resources) return PackManifest::Kind::Resources;
  throw std::runtime_error("a pack of type " + other + ", which is not installed as a pack");
}

}  // namespace

std::string PackVersion::Text() const {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

const char* PackFolderName(PackManifest::Kind kind) {
  return kind == PackManifest::Kind::Behavior ? "behavior_packs" : "resource_packs";
}

PackManifest ParsePackManifest(std::string_view text) {
  const nlohmann::json manifest =
      nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                            /*ignore_comments=*/true);
  if (manifest.is_discarded() || !manifest.is_object()) {
    throw std::runtime_error("manifest.json is not a JSON object");
  }
  const auto header = manifest.find("header");
  if (header == manifest.end() || !header->is_object()) throw std::runtime_error("no header");
  PackManifest pack;
  const auto uuid = header->find("uuid");
  if (uuid == header->end() || !uuid->is_string() || !IsUuid(uuid->get<std::string>())) {
    throw std::runtime_error("header.uuid is not a uuid");
  }
  pack.uuid = uuid->get<std::string>();
  for (char& c : pack.uuid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto version = header->find("version");
  pack.version = ReadVersion(version == header->end() ? nlohmann::json() : *version);
  if (const auto name = header->find("name"); name != header->end() && name->is_string()) {
    pack.name = name->get<std::string>();
  }
  pack.kind = ReadKind(manifest);
  return pack;
}

}  // namespace Platform::Desktop
