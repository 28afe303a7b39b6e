#include "backends/desktop/file_localization.h"

#include <optional>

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
}

void FileLocalization::LoadIndex() {
  const std::string indexPath = dir_ + "/index.json";
  std::optional<JsonDocument> index;
  std::optional<JsonValue> list;
  try {
    index.emplace(JsonDocument::ReadFile(indexPath));
    list = index->Root().Find("locales");
    if (!list) index->Root().Fail("no \"locales\" list");
    list->ExpectList("a list of locales");
  } catch (const JsonError& e) {
    Log::Error(std::string(e.what()) + "; no languages are available");
    return;
  }

  for (std::size_t i = 0; i < list->json().size(); ++i) {
    std::string code;
    std::string name;
    try {
      const JsonValue item = list->At(i);
      const auto codeValue = item.Find("code");
      if (!codeValue) item.Fail("no \"code\"");
      code = codeValue->Text("a locale code");
      // The code becomes a file name; anything that could point elsewhere
      // ("../x", "a/b") is refused.
      if (!IsPlainFileName(code)) codeValue->Fail("\"" + code + "\" is not a plain file name");
      if (GetLocale(code)) codeValue->Fail("\"" + code + "\" is listed twice");
      const auto nameValue = item.Find("name");
      name = nameValue && nameValue->json().is_string() ? nameValue->Text() : code;
    } catch (const JsonError& e) {
      Log::Error(std::string(e.what()) + "; the entry is left out");
      continue;
    }
    auto loaded = std::make_unique<LoadedLocale>();
    loaded->locale.code = code;
    loaded->locale.name = name;
    if (!LoadEntries(code, loaded->entries)) continue;
    available_.push_back(&loaded->locale);
    locales_.push_back(std::move(loaded));
  }

  const auto defaultCode = index->Root().Find("default");
  if (defaultCode && defaultCode->json().is_string()) default_ = GetLocale(defaultCode->Text());
  if (!default_ && !available_.empty()) {
    default_ = available_.front();
    Log::Error("Locale index " + Printable(indexPath) +
               " names no available default locale; using " + default_->code);
  }
}

bool FileLocalization::LoadEntries(const std::string& code, Entries& entries) const {
  const std::string path = dir_ + "/" + code + ".json";
  int skipped = 0;
  try {
    // Streamed: a table holds a text per mod and grows with the catalogue.
    JsonStream table = JsonStream::OpenFile(path);
    Entries read;
    // A key written twice counts once, the last time.
    table.ReadObject(
        [&](const std::string& key) {
          if (table.Peek() == JsonStream::Kind::Text) {
            read.insert_or_assign(key, table.ReadText());
          } else {
            table.Skip();
            read.erase(key);
            ++skipped;
          }
        },
        "an object of texts");
    table.Finish();
    entries = std::move(read);
  } catch (const JsonError& e) {
    Log::Error(std::string(e.what()) + "; the locale " + code + " is not available");
    return false;
  }
  if (skipped > 0) {
    Log::Warning("Locale file " + Printable(path) + " has " + std::to_string(skipped) +
                 " entries that are not texts; they fall back to the default locale");
  }
  return true;
}

const Locale* FileLocalization::GetLocale(std::string_view code) const {
  for (const Locale* locale : available_) {
    if (locale->code == code) return locale;
  }
  return nullptr;
}

void FileLocalization::SetSelectedLocale(const Locale* locale) {
  if (locale && !EntriesOf(locale)) {
    Log::Warning("Ignored a locale that this localization does not own: " + locale->code);
    return;
  }
  if (locale == selected_) return;
  selected_ = locale;
  SelectedLocaleChanged.Invoke();
}

const FileLocalization::Entries* FileLocalization::EntriesOf(const Locale* locale) const {
  for (const auto& loaded : locales_) {
    if (&loaded->locale == locale) return &loaded->entries;
  }
  return nullptr;
}

const std::string* FileLocalization::Find(const Locale* locale, std::string_view key) const {
  const Entries* entries = EntriesOf(locale);
  if (!entries) return nullptr;
  const auto it = entries->find(key);
  return it == entries->end() ? nullptr : &it->second;
}

std::string FileLocalization::GetLocalizedString(std::string_view table,
                                                 std::string_view key) const {
  if (table != kTable) return std::string(key);
  if (const std::string* text = Find(selected_ ? selected_ : default_, key)) return *text;
  if (const std::string* text = Find(default_, key)) return *text;
  return std::string(key);
}

bool FileLocalization::HasEntry(std::string_view table, std::string_view key,
                                const Locale* locale) const {
  if (table != kTable) return false;
  return Find(locale ? locale : default_, key) != nullptr;
}

}  // namespace Platform::Desktop
