#include "backends/desktop/file_localization.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "backends/desktop/system_language.h"
#include "engine/json_reader.h"
#include "engine/json_stream.h"
#include "engine/log.h"
#include "platform/files.h"

namespace Platform::Desktop {

FileLocalization::FileLocalization(std::string localesDir, const std::vector<std::string>& wanted)
    : dir_(std::move(localesDir)) {
  LoadIndex();
  selected_ = default_;
  std::vector<std::string> shipped;
  for (const Locale* locale : available_) shipped.push_back(locale->code);
  if (const Locale* first = GetLocale(MatchShippedLanguage(wanted, shipped))) selected_ = first;
  StartModTexts(*LoadedOf(default_));
  StartModTexts(*LoadedOf(selected_));
}

// Pending reads of mods tables are waited for: they write into their own
// result only, which dies with them.
FileLocalization::~FileLocalization() = default;

namespace {

constexpr JsonLimits kLocaleLimits{LocaleBounds::kFileBytes, LocaleBounds::kDepth};
constexpr JsonLimits kModTextsLimits{LocaleBounds::kModTextsFileBytes, LocaleBounds::kDepth};

// Hands each key and text of a table to `put`; a key written twice is handed
// twice, and the last one counts.
template <typename Put>
void ReadTable(JsonStream& table, Put&& put) {
  table.ReadObject(
      [&](const std::string& key) {
        const int line = table.Peek() == JsonStream::Kind::Text ? table.Line() : 0;
        std::string text = table.ReadText();
        if (text.size() > LocaleBounds::kTextBytes) {
          table.Fail("a text of " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(LocaleBounds::kTextBytes) + " allowed",
                     line);
        }
        put(key, std::move(text));
      },
      "an object of texts");
  table.Finish();
}

// A missing table holds no texts. The other tables were read at start and the
// app runs, so a malformed one is logged here and holds none either: its
// texts show as their keys.
std::shared_ptr<const PackedTexts> ReadModTexts(const std::string& code, const std::string& path) {
  auto texts = std::make_shared<PackedTexts>();
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
    try {
      JsonStream table = JsonStream::OpenFile(path, kModTextsLimits);
      ReadTable(table, [&](const std::string& key, std::string text) { texts->Add(key, text); });
    } catch (const std::exception& e) {
      Log::Error("The mods' texts of " + code + " could not be read -> " + e.what());
      texts = std::make_shared<PackedTexts>();
    }
  }
  texts->Seal();
  return texts;
}

}  // namespace

void PackedTexts::Add(std::string_view key, std::string_view text) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (block_.size() + key.size() + text.size() > kMost) {
    throw std::length_error("more texts than one table can hold");
  }
  const auto at = static_cast<std::uint32_t>(block_.size());
  block_.append(key).append(text);
  index_.push_back({at, static_cast<std::uint32_t>(key.size()),
                    at + static_cast<std::uint32_t>(key.size()),
                    static_cast<std::uint32_t>(text.size())});
}

void PackedTexts::Seal() {
  const auto byKey = [this](const Place& a, const Place& b) { return KeyOf(a) < KeyOf(b); };
  std::stable_sort(index_.begin(), index_.end(), byKey);
  // Of a run of one key, the last added (the last written) stays.
  std::vector<Place> kept;
  kept.reserve(index_.size());
  for (std::size_t i = 0; i < index_.size(); ++i) {
    if (i + 1 < index_.size() && KeyOf(index_[i]) == KeyOf(index_[i + 1])) continue;
    kept.push_back(index_[i]);
  }
  index_ = std::move(kept);
  block_.shrink_to_fit();
}

std::optional<std::string_view> PackedTexts::Find(std::string_view key) const {
  const auto it =
      std::lower_bound(index_.begin(), index_.end(), key,
                       [this](const Place& p, std::string_view k) { return KeyOf(p) < k; });
  if (it == index_.end() || KeyOf(*it) != key) return std::nullopt;
  return std::string_view(block_.data() + it->textAt, it->textBytes);
}

void FileLocalization::LoadIndex() {
  const JsonDocument index = JsonDocument::ReadFile(dir_ + "/index.json", kLocaleLimits);
  const JsonValue root = index.Root();
  if (!root.json().is_object()) root.FailExpected("a JSON object at the top level");
  const auto list = root.Find("locales");
  if (!list) root.Fail("no \"locales\" list");
  list->ExpectList("a list of locales");
  if (list->json().empty()) list->Fail("expected at least one locale, found an empty list");

  list->ForEachElement([&](const JsonValue& item) {
    item.ExpectObject("a locale object");
    const auto codeValue = item.Find("code");
    if (!codeValue) item.Fail("no \"code\"");
    const std::string code = codeValue->Text("a locale code");
    // The code becomes a file name; anything that could point elsewhere
    // ("../x", "a/b") is refused.
    if (!IsPlainFileName(code)) codeValue->Fail("\"" + code + "\" is not a plain file name");
    if (GetLocale(code)) codeValue->Fail("\"" + code + "\" is listed twice");
    const auto nameValue = item.Find("name");
    auto loaded = std::make_unique<LoadedLocale>();
    loaded->locale.code = code;
    loaded->locale.name = nameValue ? nameValue->Text("the language's name") : code;
    loaded->entries = LoadEntries(code);
    available_.push_back(&loaded->locale);
    locales_.push_back(std::move(loaded));
  });

  default_ = available_.front();
  if (const auto defaultCode = root.Find("default")) {
    default_ = GetLocale(defaultCode->Text("a locale code"));
    if (!default_) defaultCode->Fail("\"" + defaultCode->Text() + "\" is not a listed locale");
  }
}

FileLocalization::Entries FileLocalization::LoadEntries(const std::string& code) const {
  JsonStream table = JsonStream::OpenFile(dir_ + "/" + code + ".json", kLocaleLimits);
  Entries entries;
  ReadTable(table, [&](const std::string& key, std::string text) {
    entries.insert_or_assign(key, std::move(text));
  });
  return entries;
}

void FileLocalization::StartModTexts(const LoadedLocale& loaded) const {
  if (loaded.modTexts.valid()) return;
  const std::string& code = loaded.locale.code;
  loaded.modTexts =
      std::async(std::launch::async, ReadModTexts, code, dir_ + "/mods/" + code + ".json").share();
}

const PackedTexts& FileLocalization::ModTextsOf(const LoadedLocale& loaded) const {
  StartModTexts(loaded);
  return *loaded.modTexts.get();
}

void FileLocalization::ReleaseUnusedModTexts() {
  for (const auto& loaded : locales_) {
    if (&loaded->locale == selected_ || &loaded->locale == default_) continue;
    loaded->modTexts = {};
  }
}

const Locale* FileLocalization::GetLocale(std::string_view code) const {
  for (const Locale* locale : available_) {
    if (locale->code == code) return locale;
  }
  return nullptr;
}

void FileLocalization::SetSelectedLocale(const Locale* locale) {
  if (locale && !LoadedOf(locale)) {
    Log::Warning("Ignored a locale that this localization does not own: " + locale->code);
    return;
  }
  if (locale == selected_) return;
  selected_ = locale;
  ReleaseUnusedModTexts();
  if (selected_) StartModTexts(*LoadedOf(selected_));
  SelectedLocaleChanged.Invoke();
}

FileLocalization::LoadedLocale* FileLocalization::LoadedOf(const Locale* locale) const {
  for (const auto& loaded : locales_) {
    if (&loaded->locale == locale) return loaded.get();
  }
  return nullptr;
}

void FileLocalization::SetHostKeySuffix(std::string suffix) {
  if (suffix == hostSuffix_) return;
  hostSuffix_ = std::move(suffix);
  // Bound labels read their texts again, as after a language change.
  SelectedLocaleChanged.Invoke();
}

std::optional<std::string_view> FileLocalization::Find(const Locale* locale,
                                                       std::string_view key) const {
  const LoadedLocale* loaded = LoadedOf(locale);
  if (!loaded) return std::nullopt;
  const std::string hostKey = hostSuffix_.empty() ? std::string() : std::string(key) + hostSuffix_;
  const auto inEntries = [&](std::string_view k) -> std::optional<std::string_view> {
    const auto it = loaded->entries.find(k);
    if (it == loaded->entries.end()) return std::nullopt;
    return it->second;
  };
  if (!hostKey.empty()) {
    if (const auto text = inEntries(hostKey)) return text;
  }
  if (const auto text = inEntries(key)) return text;
  // Only a key the texts read at start lack waits for the mods table.
  const PackedTexts& mods = ModTextsOf(*loaded);
  if (!hostKey.empty()) {
    if (const auto text = mods.Find(hostKey)) return text;
  }
  return mods.Find(key);
}

std::string FileLocalization::GetLocalizedString(std::string_view table,
                                                 std::string_view key) const {
  if (table != kTable) return std::string(key);
  if (const auto text = Find(selected_ ? selected_ : default_, key)) return std::string(*text);
  if (const auto text = Find(default_, key)) return std::string(*text);
  return std::string(key);
}

bool FileLocalization::HasEntry(std::string_view table, std::string_view key,
                                const Locale* locale) const {
  if (table != kTable) return false;
  return Find(locale ? locale : default_, key).has_value();
}

}  // namespace Platform::Desktop
