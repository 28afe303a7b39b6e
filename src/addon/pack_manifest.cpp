#include "addon/pack_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "addon/uuid.h"
#include "engine/log.h"

namespace Addon {
namespace {

using nlohmann::json;

PackVersion ReadVersion(const json& value) {
  PackVersion version;
  if (value.is_array()) {
    if (value.size() != 3) throw ManifestError("header.version has not three numbers");
    for (std::size_t i = 0; i < 3; ++i) {
      if (!value[i].is_number_integer() || value[i].get<long long>() < 0) {
        throw ManifestError("header.version holds something other than whole numbers");
      }
      version.parts[i] = value[i].get<long long>();
    }
    return version;
  }
  if (value.is_string()) {
    // "1.2.3", perhaps with a pre-release or build suffix that does not count.
    const std::string text = value.get<std::string>();
    const std::string shown = "header.version \"" + Platform::Printable(text.substr(0, 40)) + "\"";
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        throw ManifestError(shown + " is not major.minor.patch");
      }
      long long part = 0;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (part > 1'000'000'000) throw ManifestError("header.version is too large");
        part = part * 10 + (text[at++] - '0');
      }
      version.parts[i] = part;
      if (i < 2) {
        if (at >= text.size() || text[at] != '.') {
          throw ManifestError(shown + " is not major.minor.patch");
        }
        ++at;
      }
    }
    return version;
  }
  throw ManifestError("header.version is missing");
}

// Behavior wins over resources (a pack with scripts and client data is a
// behavior pack); the rest have one module type of their own.
void ReadKind(const json& modules, PackManifest& pack) {
  bool behavior = false, resources = false, skins = false, world = false;
  for (const auto& module : modules) {
    const auto type = module.is_object() ? module.find("type") : module.end();
    const std::string name = module.is_object() && type != module.end() && type->is_string()
                                 ? type->get<std::string>()
                                 : std::string();
    if (name == "resources") {
      resources = true;
    } else if (name == "data" || name == "script" || name == "javascript" ||
               name == "client_data") {
      behavior = true;
    } else if (name == "skin_pack") {
      skins = true;
    } else if (name == "world_template") {
      world = true;
    } else if (pack.moduleType.empty()) {
      pack.moduleType = name.empty() ? "(none)" : Platform::Printable(name.substr(0, 40));
    }
  }
  if (behavior) {
    pack.kind = PackKind::Behavior;
  } else if (resources) {
    pack.kind = PackKind::Resources;
  } else if (skins) {
    pack.kind = PackKind::Skins;
  } else if (world) {
    pack.kind = PackKind::WorldTemplate;
  }
  if (pack.kind) pack.moduleType.clear();
}

void CheckUuid(const json& holder, const std::string& role, bool required,
               std::vector<std::string>& problems) {
  const auto it = holder.is_object() ? holder.find("uuid") : holder.end();
  if (!holder.is_object() || it == holder.end()) {
    if (required) problems.push_back(role + " has no uuid");
    return;
  }
  if (!it->is_string()) {
    problems.push_back(role + " uuid is not a text");
    return;
  }
  if (const std::string problem = UuidProblem(it->get<std::string>()); !problem.empty()) {
    problems.push_back(role + " uuid " + problem);
  }
}

std::vector<std::string> UuidProblems(const json& manifest) {
  std::vector<std::string> problems;
  CheckUuid(manifest.value("header", json()), "header", true, problems);
  const json& modules = manifest.at("modules");
  for (std::size_t i = 0; i < modules.size(); ++i) {
    CheckUuid(modules[i], "modules[" + std::to_string(i) + "]", true, problems);
  }
  const auto dependencies = manifest.find("dependencies");
  if (dependencies != manifest.end() && dependencies->is_array()) {
    for (std::size_t i = 0; i < dependencies->size(); ++i) {
      // A dependency on a script module names it instead of giving a uuid.
      CheckUuid((*dependencies)[i], "dependencies[" + std::to_string(i) + "]", false, problems);
    }
  }
  return problems;
}

}  // namespace

std::string PackVersion::Text() const {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

PackManifest ParsePackManifest(std::string_view text) {
  const json manifest = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                                    /*ignore_comments=*/true);
  if (manifest.is_discarded() || !manifest.is_object()) {
    throw ManifestError("not a JSON object");
  }
  const auto header = manifest.find("header");
  if (header == manifest.end() || !header->is_object()) throw ManifestError("no header");
  PackManifest pack;
  const auto uuid = header->find("uuid");
  if (uuid == header->end() || !uuid->is_string() || !IsUuidShape(uuid->get<std::string>())) {
    throw ManifestError("header.uuid is not a uuid");
  }
  pack.uuid = uuid->get<std::string>();
  for (char& c : pack.uuid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto version = header->find("version");
  pack.version = ReadVersion(version == header->end() ? json() : *version);
  if (const auto name = header->find("name"); name != header->end() && name->is_string()) {
    pack.name = name->get<std::string>();
  }
  const auto modules = manifest.find("modules");
  if (modules == manifest.end() || !modules->is_array() || modules->empty()) {
    throw ManifestError("no modules");
  }
  ReadKind(*modules, pack);
  pack.uuidProblems = UuidProblems(manifest);
  return pack;
}

std::optional<PackManifest> ReadInstalledManifest(const std::string& path) {
  // O_NONBLOCK: a FIFO under the name must not hold the reader.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kMaxManifestBytes) {
    return std::nullopt;
  }
  // Read no more than the bound, also when the file grows meanwhile.
  std::string text;
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > kMaxManifestBytes) return std::nullopt;
  }
  try {
    return ParsePackManifest(text);
  } catch (const ManifestError&) {
    return std::nullopt;
  }
}

const char* GameFolderOf(PackKind kind) {
  switch (kind) {
    case PackKind::Behavior:
      return "behavior_packs";
    case PackKind::Resources:
      return "resource_packs";
    case PackKind::Skins:
      return "skin_packs";
    case PackKind::World:
      return "minecraftWorlds";
    case PackKind::WorldTemplate:
      return "world_templates";
  }
  return "behavior_packs";
}

const char* KindName(PackKind kind) {
  switch (kind) {
    case PackKind::Behavior:
      return "behavior pack";
    case PackKind::Resources:
      return "resource pack";
    case PackKind::Skins:
      return "skin pack";
    case PackKind::World:
      return "world";
    case PackKind::WorldTemplate:
      return "world template";
  }
  return "pack";
}

}  // namespace Addon
