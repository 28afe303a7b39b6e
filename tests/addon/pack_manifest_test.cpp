#include "addon/pack_manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::Desktop::PackManifest;
using Platform::Desktop::PackVersion;
using Platform::Desktop::ParsePackManifest;

TEST(PackManifestTest, ReadsUuidVersionNameAndKind) {
  struct Case {
    const char* what;
    std::string json;
    std::string uuid;
    PackVersion version;
    PackManifest::Kind kind;
  };
  const std::string uuid = "0A1B2C3D-0000-4000-8000-00000000abcd";
  const std::string lower = "0a1b2c3d-0000-4000-8000-00000000abcd";
  const std::vector<Case> cases = {
      {"resources, array version",
       R"({"header": {"name": "R", "uuid": ")" + uuid +
           R"(", "version": [1, 2, 3]}, "modules": [{"type": "resources"}]})",
       lower,
       {{1, 2, 3}},
       PackManifest::Kind::Resources},
      {"data, text version with a suffix, comments",
       "// made by hand\n{\"header\": {\"uuid\": \"" + uuid +
           "\", \"version\": \"2.0.10-beta\"}, /* two */ \"modules\": [{\"type\": \"data\"}]}",
       lower,
       {{2, 0, 10}},
       PackManifest::Kind::Behavior},
      {"script beside resources counts as behavior",
       R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [0, 0, 1]}, "modules": [{"type": "resources"}, {"type": "script"}]})",
       lower,
       {{0, 0, 1}},
       PackManifest::Kind::Behavior},
  };
  for (const auto& c : cases) {
    const PackManifest pack = ParsePackManifest(c.json);
    EXPECT_EQ(pack.uuid, c.uuid) << c.what;
    EXPECT_EQ(pack.version, c.version) << c.what;
    EXPECT_EQ(pack.kind, c.kind) << c.what;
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
      {R"({"header": {"uuid": ")" + uuid +
           R"(", "version": [1,0,0]}, "modules": [{"type": "world_template"}]})",
       "world_template"},
  };
  for (const auto& c : cases) {
    try {
      ParsePackManifest(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.json << " -> " << e.what();
    }
  }
}

}  // namespace
