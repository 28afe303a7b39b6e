// The settings file round trip: whatever the file holds, the store starts,
// and what it kept survives a save and a fresh start unchanged.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "backends/desktop/storage/json_settings_store.h"
#include "engine/json_reader.h"
#include "fuzz_support.h"

namespace {

bool IsValidUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// The keys the file names, when it is a JSON object at all.
std::set<std::string> KeysIn(const std::string& text) {
  std::set<std::string> keys;
  try {
    const auto doc = Platform::JsonDocument::Parse(text, "settings.json");
    if (doc.json().is_object()) {
      for (const auto& [key, value] : doc.json().items()) keys.insert(key);
    }
  } catch (const Platform::JsonError&) {
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = FuzzSupport::ScratchDir() + "/settings";
  std::filesystem::remove_all(dir);
  const std::string path = dir + "/settings.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzSupport::WriteFile(path, text);

  std::set<std::string> keys = KeysIn(text);
  keys.insert({"soundLv", "locale", "lastModName"});
  Platform::Desktop::JsonSettingsStore first(path);
  // What the app itself writes, with a text taken from the input.
  first.SetFloat("soundLv", size % 2 ? 0.25f : 1.0f);
  first.SetString("lastModName", text.substr(0, 40));
  first.Flush();

  Platform::Desktop::JsonSettingsStore second(path);
  for (const std::string& key : keys) {
    FuzzSupport::Require(first.HasKey(key) == second.HasKey(key), "every key survives");
    if (!first.HasKey(key)) continue;
    const float a = first.GetFloat(key, -7.0f);
    const float b = second.GetFloat(key, -7.0f);
    FuzzSupport::Require(a == b || (std::isnan(a) && std::isnan(b)), "numbers survive exactly");
    const std::string s = first.GetString(key, "\x01");
    // Invalid UTF-8 is replaced on saving, by design.
    if (IsValidUtf8(s)) FuzzSupport::Require(s == second.GetString(key, "\x01"), "texts survive");
  }
  FuzzSupport::Require(std::filesystem::is_regular_file(path), "the saved file is there");
  return 0;
}
