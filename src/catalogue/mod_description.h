#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/translated_text.h"

namespace Template_28::Core {

// One catalogue entry: the add-on file of a mod plus the texts and pictures
// its screens show. Read-only once loaded.
class ModDescription {
 public:
  ModDescription() = default;
  explicit ModDescription(std::string fileName, TranslatedText title = {},
                          TranslatedText summary = {}, TranslatedText description = {},
                          std::vector<std::string> gallery = {}, std::string sha256 = {});

  // The add-on file's name, without folder, as authored.
  const std::string& GetFileName() const { return fileName; }
  // The name a manual install saves the file under: the text after the first
  // underscore with a blank before its last dot ("01_Castle.pack" gives
  // "Castle .pack"). Throws std::out_of_range when fileName lacks that form.
  std::string GetSaveName() const;
  // The SHA-256 of the add-on file as authored (64 hexadecimal digits), which
  // every install checks the file against; empty when the entry has none.
  const std::string& GetSha256() const { return sha256_; }

  // The texts of the mod's list entry and description screen, per language.
  const TranslatedText& title() const { return title_; }
  const TranslatedText& summary() const { return summary_; }
  // Empty when the text was left in the catalogue file (see DescriptionOf).
  const TranslatedText& description() const { return description_; }

  // Where a description left in the catalogue file lies in it: the long
  // texts are most of a catalogue's size and only a shown screen needs one.
  struct TextPlace {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;  // 0: the text is held (description())
  };
  const TextPlace& descriptionPlace() const { return descriptionPlace_; }
  void SetDescriptionPlace(TextPlace place) { descriptionPlace_ = place; }
  // Gallery picture file names in display order, inside the assets folder's
  // gallery/ ("castle_1.png"). The loaded pictures with their sizes are in the
  // mod's ModImagesSO.
  const std::vector<std::string>& gallery() const { return gallery_; }

 private:
  std::string fileName;
  TranslatedText title_;
  TranslatedText summary_;
  TranslatedText description_;
  TextPlace descriptionPlace_;
  std::vector<std::string> gallery_;
  std::string sha256_;
};

// The save-name rule on its own, for the asset checker and the loader.
// Throws std::out_of_range like ModDescription::GetSaveName.
std::string SaveNameOf(const std::string& fileName);

}  // namespace Template_28::Core
