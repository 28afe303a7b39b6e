#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/translated_text.h"

namespace Template_28::Core {

// Where entries read together keep their blocks: large pieces of memory,
// each shared by the many entries whose blocks it holds and freed with the
// last of them, so that a catalogue of 100,000 entries is made and freed
// in a few hundred allocations rather than one or more a mod.
class EntryBlocks {
 public:
  EntryBlocks() = default;
  EntryBlocks(const EntryBlocks&) = delete;
  EntryBlocks& operator=(const EntryBlocks&) = delete;
  ~EntryBlocks();

 private:
  friend class ModDescription;
  struct Piece;
  Piece* current_ = nullptr;
};

// One catalogue entry: the add-on file of a mod plus the texts and pictures
// its screens show. Read-only once made.
//
// A catalogue holds tens of thousands of entries for the whole run, so an
// entry keeps all it holds in one block (no per-field string headers): the
// texts and names are read in place from it. The block never changes and is
// shared by copies of the entry; what is read from it stays valid as long as
// any of them lives, wherever the entries are moved.
class ModDescription {
 public:
  // The gallery's picture names in display order, read in place.
  class GalleryNames {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::string_view;

      Iterator() = default;
      std::string_view operator*() const;
      Iterator& operator++();
      Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      friend class GalleryNames;
      Iterator(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
      std::string_view bytes_;
      std::size_t at_ = 0;
    };

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return Iterator(names_, 0); }
    Iterator end() const { return Iterator(names_, names_.size()); }
    std::string_view front() const { return *begin(); }
    // Throws std::out_of_range for an index outside [0, size()).
    std::string_view operator[](std::size_t index) const;

   private:
    friend class ModDescription;
    GalleryNames(std::string_view names, std::size_t count) : names_(names), count_(count) {}
    std::string_view names_;
    std::size_t count_;
  };

  // What an entry is made from; a null text or gallery is an empty one.
  struct Fields {
    std::string_view fileName;
    const TranslatedText* title = nullptr;
    const TranslatedText* summary = nullptr;
    const TranslatedText* description = nullptr;
    const std::vector<std::string>* gallery = nullptr;
    std::string_view sha256;
  };

  ModDescription() = default;
  explicit ModDescription(std::string_view fileName, const TranslatedText& title = {},
                          const TranslatedText& summary = {},
                          const TranslatedText& description = {},
                          const std::vector<std::string>& gallery = {},
                          std::string_view sha256 = {});
  // An entry whose block is kept in `blocks` (which need not outlive it).
  ModDescription(EntryBlocks& blocks, const Fields& fields);
  ModDescription(const ModDescription& other) noexcept;
  ModDescription& operator=(const ModDescription& other) noexcept;
  ModDescription(ModDescription&& other) noexcept;
  ModDescription& operator=(ModDescription&& other) noexcept;
  ~ModDescription();

  // The add-on file's name, without folder, as authored.
  std::string GetFileName() const;
  // The name a manual install saves the file under: the text after the first
  // underscore with a blank before its last dot ("01_Castle.pack" gives
  // "Castle .pack"). Throws std::out_of_range when fileName lacks that form.
  std::string GetSaveName() const;
  // The SHA-256 of the add-on file as authored (64 hexadecimal digits), which
  // every install checks the file against; empty when the entry has none.
  std::string GetSha256() const;

  // The texts of the mod's list entry and description screen, per language.
  TranslatedTextView title() const;
  TranslatedTextView summary() const;
  // Empty when the text was left in the catalogue file (see DescriptionOf).
  TranslatedTextView description() const;

  // Where a description left in the catalogue file lies in it: the long
  // texts are most of a catalogue's size and only a shown screen needs one.
  struct TextPlace {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;  // 0: the text is held (description())
  };
  TextPlace descriptionPlace() const { return {descriptionOffset_, descriptionLength_}; }
  void SetDescriptionPlace(TextPlace place) {
    descriptionOffset_ = place.offset;
    descriptionLength_ = place.length;
  }
  // Gallery picture file names in display order, inside the assets folder's
  // gallery/ ("castle_1.png"). The pictures with their sizes are in the
  // mod's ModImagesSO (see GalleryOf).
  GalleryNames gallery() const;

 private:
  // The block, in this order: the file name; the hash (see mod_description.cpp);
  // the title, summary and description as TranslatedText packs them; the
  // gallery's count and names. Every length is written as AppendLength does.
  enum class Field { FileName, Sha256, Title, Summary, Description, Gallery };
  // Where a field starts in the block.
  std::size_t FieldAt(Field field) const;
  std::string_view Bytes() const { return {block_, blockBytes_}; }
  std::string_view LengthPrefixedAt(std::size_t at) const;
  // Writes the block into a piece of `blocks`, or into one of its own size.
  void Make(EntryBlocks* blocks, const Fields& fields);
  void Release() noexcept;

  EntryBlocks::Piece* piece_ = nullptr;
  const char* block_ = nullptr;
  std::uint64_t descriptionOffset_ = 0;
  std::uint32_t descriptionLength_ = 0;
  std::uint32_t blockBytes_ = 0;
};

// The save-name rule on its own, for the asset checker and the loader.
// Throws std::out_of_range like ModDescription::GetSaveName.
std::string SaveNameOf(const std::string& fileName);

}  // namespace Template_28::Core
