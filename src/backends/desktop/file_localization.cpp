#include "backends/desktop/file_localization.h"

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

namespace {

constexpr JsonLimits kLocaleLimits{LocaleBounds::kFileBytes, LocaleBounds::kDepth};

}  // namespace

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
  // Streamed: a table holds a text per mod and grows with the catalogue.
  JsonStream table = JsonStream::OpenFile(dir_ + "/" + code + ".json", kLocaleLimits);
  Entries entries;
  // A key written twice counts once, the last time.
  table.ReadObject(
      [&](const std::string& key) {
        const int line = table.Peek() == JsonStream::Kind::Text ? table.Line() : 0;
        std::string text = table.ReadText();
        if (text.size() > LocaleBounds::kTextBytes) {
          table.Fail("a text of " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(LocaleBounds::kTextBytes) + " allowed",
                     line);
        }
        entries.insert_or_assign(key, std::move(text));
      },
      "an object of texts");
  table.Finish();
  return entries;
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
