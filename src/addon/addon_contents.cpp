#include "addon/addon_contents.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/log.h"

namespace Addon {
namespace {

constexpr const char* kManifest = "manifest.json";
constexpr const char* kLevel = "level.dat";
constexpr std::size_t kMaxShownName = 60;
// levelname.txt and a pack's texts/en_US.lang: only their first bytes name it.
constexpr std::uint64_t kMaxNameFileBytes = 64 * 1024;

bool IsBelow(const std::string& path, const std::string& root) {
  return root.empty() || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::string FileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "Castle.mcpack" -> "Castle"; the archive's own file for the root.
std::string FolderLabel(const std::string& root, const std::string& archivePath) {
  std::string label = FileName(root.empty() ? archivePath : root);
  for (const char* suffix : {".mcpack", ".mcworld", ".mctemplate", ".mcaddon", ".zip"}) {
    if (label.size() > std::string_view(suffix).size() && EndsWith(label, suffix)) {
      label.resize(label.size() - std::string_view(suffix).size());
      break;
    }
  }
  return label;
}

const ArchiveFile* Find(const AddonArchive& archive, const AddonPart& part,
                        const std::string& relative) {
  for (const std::size_t i : part.files) {
    const ArchiveFile& file = archive.Files()[i];
    if (part.Relative(file.path) == relative) return &file;
  }
  return nullptr;
}

// A short text file's first line, or empty.
std::string FirstLine(const AddonArchive& archive, const ArchiveFile* file) {
  if (!file || file->size > kMaxNameFileBytes) return {};
  const std::string text = archive.Read(*file);
  return text.substr(0, text.find_first_of("\r\n"));
}

// The name "pack.name" stands for in the pack's English texts, as packs made
// for translation give it.
std::string TranslatedPackName(const AddonArchive& archive, const AddonPart& part) {
  const ArchiveFile* file = Find(archive, part, "texts/en_US.lang");
  if (!file || file->size > kMaxNameFileBytes) return {};
  const std::string text = archive.Read(*file);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (line.substr(0, 10) == "pack.name=") {
      line.remove_prefix(10);
      return std::string(line.substr(0, line.find_first_of("\r\t#")));
    }
  }
  return {};
}

std::string NameOf(const AddonArchive& archive, const AddonPart& part,
                   const std::string& archivePath) {
  std::string name;
  if (part.kind == PackKind::World || part.kind == PackKind::WorldTemplate) {
    name = ShownName(FirstLine(archive, Find(archive, part, "levelname.txt")));
  }
  if (name.empty() && part.manifest) {
    name = ShownName(part.manifest->name == "pack.name" ? TranslatedPackName(archive, part)
                                                        : part.manifest->name);
  }
  if (name.empty()) name = ShownName(FolderLabel(part.root, archivePath));
  if (name.empty()) name = part.manifest ? part.manifest->uuid : "world";
  return name;
}

}  // namespace

std::string AddonPart::Relative(const std::string& path) const {
  return root.empty() ? path : path.substr(root.size() + 1);
}

std::string ShownName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == 0xC2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xA7) {
      i += 2;  // "§x", the game's colour code
      continue;
    }
    if (c < 0x20 || c == 0x7f || c == '<' || c == '>') continue;
    out += name[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  if (out.size() > kMaxShownName) {
    std::size_t cut = kMaxShownName;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  }
  return out;
}

AddonContents ReadAddon(const std::string& path, const ArchiveLimits& limits) {
  AddonContents contents{AddonArchive::Open(path, limits), {}, {}};
  const auto& files = contents.archive.Files();

  // The parts: every folder with a manifest or a level.dat that no other
  // such folder holds.
  // In the order the archive gives them.
  std::vector<std::string> roots;
  for (const auto& file : files) {
    const std::string name = FileName(file.path);
    const std::string folder = FolderOf(file.path);
    if ((name == kManifest || name == kLevel) &&
        std::find(roots.begin(), roots.end(), folder) == roots.end()) {
      roots.push_back(folder);
    }
  }
  for (const auto& root : roots) {
    const bool inner = std::any_of(roots.begin(), roots.end(), [&](const std::string& other) {
      return other != root && IsBelow(root, other);
    });
    if (inner) continue;
    AddonPart part;
    part.root = root;
    contents.parts.push_back(std::move(part));
  }
  std::vector<std::string> loose;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto part = std::find_if(contents.parts.begin(), contents.parts.end(),
                             [&](const AddonPart& p) { return IsBelow(files[i].path, p.root); });
    if (part != contents.parts.end()) {
      part->files.push_back(i);
      continue;
    }
    const std::string top = files[i].path.substr(0, files[i].path.find('/'));
    if (std::find(loose.begin(), loose.end(), top) == loose.end()) loose.push_back(top);
  }

  std::set<std::string> uuids;
  std::vector<AddonPart> placeable;
  for (AddonPart& part : contents.parts) {
    const std::string where = part.root.empty() ? std::string() : part.root + "/";
    const bool world = Find(contents.archive, part, kLevel) != nullptr;
    if (const ArchiveFile* manifest = Find(contents.archive, part, kManifest)) {
      if (manifest->size > kMaxManifestBytes) {
        throw ArchiveRefused(where + kManifest + " is larger than " +
                             std::to_string(kMaxManifestBytes) + " bytes");
      }
      try {
        part.manifest = ParsePackManifest(contents.archive.Read(*manifest));
      } catch (const ManifestError& e) {
        throw ArchiveRefused(where + kManifest + ": " + e.what());
      }
    }
    const PackManifest* manifest = part.manifest ? &*part.manifest : nullptr;
    std::string why;
    if (world) {
      // A world's own manifest (if any) says whether it is a template.
      const bool isTemplate = manifest && manifest->kind == PackKind::WorldTemplate;
      part.kind = isTemplate ? PackKind::WorldTemplate : PackKind::World;
      if (!isTemplate && (EndsWith(part.root, ".mctemplate") ||
                          (part.root.empty() && EndsWith(path, ".mctemplate")))) {
        why = "a world template without a manifest.json of type world_template";
      }
    } else if (!manifest->kind) {
      why = "a pack of type " + manifest->moduleType;
    } else if (*manifest->kind == PackKind::WorldTemplate) {
      why = "a world template without level.dat";
    } else {
      part.kind = *manifest->kind;
    }
    part.name = NameOf(contents.archive, part, path);
    if (!why.empty()) {
      contents.notPlaced.push_back(part.name + " (" + why + ")");
      continue;
    }
    // Worlds are placed under fresh ids; everything else is known by uuid.
    if (part.kind != PackKind::World && !uuids.insert(manifest->uuid).second) {
      throw ArchiveRefused("two packs share the uuid " + manifest->uuid);
    }
    placeable.push_back(std::move(part));
  }
  contents.parts = std::move(placeable);
  for (const std::string& top : loose) {
    contents.notPlaced.push_back(Platform::Printable(top) + " (not part of any pack or world)");
  }
  if (contents.parts.empty()) {
    if (roots.empty())
      throw ArchiveRefused("no pack or world in it (no manifest.json, no level.dat)");
    std::string why = "nothing in it can be placed:";
    for (const auto& item : contents.notPlaced) why += " " + item + ";";
    why.pop_back();
    throw ArchiveRefused(why);
  }
  return contents;
}

}  // namespace Addon
