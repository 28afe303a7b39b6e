// The one manifest reader: what it takes from a manifest, what it refuses,
// and manifests read back from a game folder.
#include "addon/pack_manifest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Addon::PackKind;
using Addon::PackManifest;
using Addon::PackVersion;
using Addon::ParsePackManifest;

TEST(PackManifestTest, ReadsUuidVersionNameAndKind) {
  struct Case {
    const char* what;
    std::string json;
    std::string uuid;
    PackVersion version;
    std::optional<PackKind> kind;
    std::string moduleType;
  };
  const std::string uuid = "0A1B2C3D-0000-4000-8000-00000000abcd";
  const std::string lower = "0a1b2c3d-0000-4000-8000-00000000abcd";
  const std::vector<Case> cases = {
      {"resources, array version",
       R"({"header": {"name": "R", "uuid": ")" + uuid +
           R"(", "version": [1, 2, 3]}, "modules": [{"type": "resources"}]})",
       lower,
       {{1, 2, 3}},
       PackKind::Resources,
       ""},
      {"data, text version with a suffix, comments",
       "// made by hand\n{\"header\": {\"uuid\": \"" + uuid +
           "\", \"version\": \"2.0.10-beta\"}, /* two */ \"modules\": [{\"type\": \"data\"}]}",
       lower,
       {{2, 0, 10}},
       PackKind::Behavior,
       ""},
      {"script beside resources counts as behavior",
       R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [0, 0, 1]}, "modules": [{"type": "resources"}, {"type": "script"}]})",
       lower,
       {{0, 0, 1}},
       PackKind::Behavior,
       ""},
      {"skin pack",
       R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [1, 0, 0]}, "modules": [{"type": "skin_pack"}]})",
       lower,
       {{1, 0, 0}},
       PackKind::Skins,
       ""},
      {"world template",
       R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [1, 0, 0]}, "modules": [{"type": "world_template"}]})",
       lower,
       {{1, 0, 0}},
       PackKind::WorldTemplate,
       ""},
      {"a kind the game folder has no place for",
       R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [1, 0, 0]}, "modules": [{"type": "interface"}]})",
       lower,
       {{1, 0, 0}},
       std::nullopt,
       "interface"},
  };
  for (const auto& c : cases) {
    const PackManifest pack = ParsePackManifest(c.json);
    EXPECT_EQ(pack.uuid, c.uuid) << c.what;
    EXPECT_EQ(pack.version, c.version) << c.what;
    EXPECT_EQ(pack.kind, c.kind) << c.what;
    EXPECT_EQ(pack.moduleType, c.moduleType) << c.what;
  }
}

TEST(PackManifestTest, VersionsCompareNumberByNumber) {
  EXPECT_LT((PackVersion{{1, 2, 0}}), (PackVersion{{1, 10, 0}}));
  EXPECT_LT((PackVersion{{1, 9, 9}}), (PackVersion{{2, 0, 0}}));
  EXPECT_EQ((PackVersion{{1, 0, 0}}), (PackVersion{{1, 0, 0}}));
  EXPECT_EQ((PackVersion{{1, 10, 2}}).Text(), "1.10.2");
}

TEST(PackManifestTest, WhatTheGameCouldNotUseIsRefusedSayingWhy) {
  const std::string uuid = "0a1b2c3d-0000-4000-8000-00000000abcd";
  struct Case {
    std::string json;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"[1, 2]", "not a JSON object"},
      {"{\"header\": ", "not a JSON object"},
      {R"({"modules": [{"type": "data"}]})", "no header"},
      {R"({"header": {"uuid": "not-a-uuid", "version": [1,0,0]}})", "uuid"},
      {R"({"header": {"uuid": ")" + uuid + R"("}, "modules": [{"type": "data"}]})", "version"},
      {R"({"header": {"uuid": ")" + uuid + R"(", "version": [1,-1,0]}})", "version"},
      {R"({"header": {"uuid": ")" + uuid + R"(", "version": "1.x"}})", "version"},
      {R"({"header": {"uuid": ")" + uuid + R"(", "version": [1,0,0]}})", "no modules"},
      {R"({"header": {"uuid": ")" + uuid + R"(", "version": [1,0,0]}, "modules": []})",
       "no modules"},
  };
  for (const auto& c : cases) {
    try {
      ParsePackManifest(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const Addon::ManifestError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.json << " -> " << e.what();
    }
  }
}

// What the installer reads back from packs already in a game folder: a
// regular manifest within the bound that the reader accepts, nothing else.
TEST(PackManifestTest, InstalledManifestsAreReadBackOnlyWhenSafeToRead) {
  const std::string dir = ::testing::TempDir() + "/installed-manifest";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string good = R"({"header": {"uuid": "0a1b2c3d-0000-4000-8000-00000000abcd",
      "version": [1, 0, 0], "name": "N"}, "modules": [{"type": "data"}]})";
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir + "/" + name;
  };
  // Exactly the bound is read; a byte more is not (padding after the object).
  const std::string atBound = good + std::string((1 << 20) - good.size(), ' ');
  ASSERT_EQ(atBound.size(), 1u << 20);
  const std::string fifo = dir + "/fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(write("target.json", good), dir + "/link.json");
  const struct {
    const char* what;
    std::string path;
    bool read;
  } cases[] = {
      {"a sound manifest", write("good.json", good), true},
      {"one of exactly 1 MiB", write("at.json", atBound), true},
      {"one byte over 1 MiB", write("over.json", atBound + " "), false},
      {"not a manifest", write("bad.json", "{\"header\": 1}"), false},
      {"a FIFO (must not block)", fifo, false},
      {"a symbolic link", dir + "/link.json", false},
      {"missing", dir + "/none.json", false},
      {"a folder", dir, false},
  };
  for (const auto& c : cases) {
    const auto manifest = Addon::ReadInstalledManifest(c.path);
    EXPECT_EQ(manifest.has_value(), c.read) << c.what;
    if (manifest) {
      EXPECT_EQ(manifest->name, "N") << c.what;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
