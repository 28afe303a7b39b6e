// The one uuid rule of manifests, and the uuid problems the manifest reader
// returns with every manifest it reads.
#include "addon/uuid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/pack_manifest.h"

namespace {

using Addon::IsUuidShape;
using Addon::IsVersion4Uuid;
using Addon::ParsePackManifest;
using Addon::UuidProblem;

TEST(UuidRule, Version4FormAndShape) {
  const struct {
    const char* uuid;
    bool version4;
    bool shape;
  } cases[] = {
      {"0f8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f13", true, true},
      {"0F8E2C1A-5B7D-4E3F-BA21-6C4D8B0E7F13", true, true},     // upper case, variant b
      {"0f8e2c1a-5b7d-4e3f-8a21-6c4d8b0e7f13", true, true},     // variant 8
      {"0f8e2c1a-5b7d-5e3f-9a21-6c4d8b0e7f13", false, true},    // version 5, name-based
      {"0f8e2c1a-5b7d-3e3f-9a21-6c4d8b0e7f13", false, true},    // version 3
      {"0f8e2c1a-5b7d-4e3f-7a21-6c4d8b0e7f13", false, true},    // variant 7 (old NCS)
      {"0f8e2c1a-5b7d-4e3f-ca21-6c4d8b0e7f13", false, true},    // variant c (Microsoft)
      {"0f8e2c1a5b7d4e3f9a216c4d8b0e7f13", false, false},       // no dashes
      {"0f8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f1", false, false},    // one digit short
      {"0f8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f13a", false, false},  // one digit long
      {"0g8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f13", false, false},   // not hexadecimal
      {"0f8e2c1a-5b7d4-e3f-9a21-6c4d8b0e7f13", false, false},   // dash out of place
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsVersion4Uuid(c.uuid), c.version4) << c.uuid;
    EXPECT_EQ(IsUuidShape(c.uuid), c.shape) << c.uuid;
    EXPECT_EQ(UuidProblem(c.uuid).empty(), c.version4) << c.uuid;
  }
  EXPECT_EQ(UuidProblem("0f8e2c1a-5b7d-5e3f-9a21-6c4d8b0e7f13"),
            "\"0f8e2c1a-5b7d-5e3f-9a21-6c4d8b0e7f13\" is not of the version-4 form");
  EXPECT_EQ(UuidProblem("nope\n"), "\"nope\\n\" is not a uuid");
}

TEST(UuidRule, TheManifestReaderNamesEachUuidThatIsMissingOrOfTheWrongForm) {
  const std::string good = "0f8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f13";
  const std::string v5 = "0f8e2c1a-5b7d-5e3f-9a21-6c4d8b0e7f13";
  auto manifest = [](const std::string& headerUuid, const std::string& modules,
                     const std::string& dependencies = "[]") {
    return R"({"format_version": 2, "header": {"uuid": ")" + headerUuid +
           R"(", "version": [1, 0, 0]}, "modules": )" + modules + R"(, "dependencies": )" +
           dependencies + "}";
  };
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> expected;  // whole problems, in order
  } cases[] = {
      {"sound", manifest(good, R"([{"type": "data", "uuid": ")" + good + R"("}])"), {}},
      {"name-based header",
       manifest(v5, R"([{"type": "data", "uuid": ")" + good + R"("}])"),
       {"header uuid \"" + v5 + "\" is not of the version-4 form"}},
      {"second module without a uuid, first of the wrong form",
       manifest(good, R"([{"type": "data", "uuid": ")" + v5 + R"("}, {"type": "data"}])"),
       {"modules[0] uuid \"" + v5 + "\" is not of the version-4 form", "modules[1] has no uuid"}},
      {"a module uuid that is not a text or not a uuid",
       manifest(good, R"([{"type": "data", "uuid": 7}, {"type": "data", "uuid": "x"}])"),
       {"modules[0] uuid is not a text", "modules[1] uuid \"x\" is not a uuid"}},
      {"dependencies: by uuid is checked, by module name needs none",
       manifest(good, R"([{"type": "data", "uuid": ")" + good + R"("}])",
                R"([{"module_name": "@minecraft/server"}, {"uuid": ")" + v5 + R"("}])"),
       {"dependencies[1] uuid \"" + v5 + "\" is not of the version-4 form"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePackManifest(c.text).uuidProblems, c.expected) << c.what;
  }
}

}  // namespace
