#include "catalogue/mod_description.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace Template_28::Core {
namespace {

// The hash is held as its 32 bytes when it is 64 digits of one case (how
// every installable entry has it), else as written.
enum class HashForm : char { AsWritten = 0, LowerDigits = 1, UpperDigits = 2 };
constexpr std::size_t kDigestBytes = 32;
constexpr char kLower[] = "0123456789abcdef";
constexpr char kUpper[] = "0123456789ABCDEF";

int DigitValue(char c, HashForm& form) {
  if (c >= '0' && c <= '9') return c - '0';
  const HashForm caseOf = c >= 'a' && c <= 'f'   ? HashForm::LowerDigits
                          : c >= 'A' && c <= 'F' ? HashForm::UpperDigits
                                                 : HashForm::AsWritten;
  if (caseOf == HashForm::AsWritten) return -1;
  if (form == HashForm::AsWritten) form = caseOf;
  if (form != caseOf) return -1;
  return caseOf == HashForm::LowerDigits ? c - 'a' + 10 : c - 'A' + 10;
}

// The digest when `text` is 64 digits of one case (all-decimal counts as
// lower case), with the case in `form`.
bool Digest(std::string_view text, char (&digest)[kDigestBytes], HashForm& form) {
  if (text.size() != 2 * kDigestBytes) return false;
  form = HashForm::AsWritten;
  for (std::size_t i = 0; i < kDigestBytes; ++i) {
    const int high = DigitValue(text[2 * i], form);
    const int low = DigitValue(text[2 * i + 1], form);
    if (high < 0 || low < 0) return false;
    digest[i] = static_cast<char>(high << 4 | low);
  }
  if (form == HashForm::AsWritten) form = HashForm::LowerDigits;
  return true;
}

// The app has malloc map every allocation of 64 KB or more on its own, so a
// piece is one mapping: pieces of 1 MB make that one for about 1,500 entries
// (a thousand mappings to make and unmap for 100,000 in pieces of 64 KB). A
// block of more than 64 KB gets a piece of its own size.
constexpr std::size_t kPieceBytes = 1024 * 1024;
constexpr std::size_t kOwnPieceBytes = 64 * 1024;

// Writes a block in place.
class BlockWriter {
 public:
  explicit BlockWriter(char* at) : at_(at) {}
  void Byte(char c) { *at_++ = c; }
  void Bytes(const char* bytes, std::size_t count) {
    if (count == 0) return;
    std::memcpy(at_, bytes, count);
    at_ += count;
  }
  void Length(std::size_t length) { at_ = WriteLength(at_, length); }
  void Prefixed(std::string_view bytes) {
    Length(bytes.size());
    Bytes(bytes.data(), bytes.size());
  }
  const char* at() const { return at_; }

 private:
  char* at_;
};

std::size_t PrefixedBytes(std::string_view bytes) {
  return LengthBytes(bytes.size()) + bytes.size();
}

std::string_view PackedOf(const TranslatedText* text) {
  return text ? text->Packed() : std::string_view();
}

}  // namespace

// The pieces' bytes follow their header in the same allocation. The count of
// users is of the entries whose blocks lie in it, plus its EntryBlocks while
// new blocks go into it.
struct EntryBlocks::Piece {
  std::atomic<std::size_t> users{1};
  std::size_t capacity;
  std::size_t used = 0;

  explicit Piece(std::size_t bytes) : capacity(bytes) {}
  static Piece* Make(std::size_t capacity) {
    return new (::operator new(sizeof(Piece) + capacity)) Piece(capacity);
  }
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  void Take() noexcept { users.fetch_add(1, std::memory_order_relaxed); }
  void Drop() noexcept {
    if (users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    this->~Piece();
    ::operator delete(this);
  }
};

EntryBlocks::~EntryBlocks() {
  if (current_) current_->Drop();
}

ModDescription::ModDescription(std::string_view fileName, const TranslatedText& title,
                               const TranslatedText& summary, const TranslatedText& description,
                               const std::vector<std::string>& gallery, std::string_view sha256) {
  Make(nullptr, {fileName, &title, &summary, &description, &gallery, sha256});
}

ModDescription::ModDescription(EntryBlocks& blocks, const Fields& fields) {
  Make(&blocks, fields);
}

void ModDescription::Make(EntryBlocks* blocks, const Fields& fields) {
  char digest[kDigestBytes];
  HashForm form = HashForm::AsWritten;
  const bool isDigest = Digest(fields.sha256, digest, form);
  if (!isDigest) form = HashForm::AsWritten;
  static const std::vector<std::string> kNoGallery;
  const std::vector<std::string>& gallery = fields.gallery ? *fields.gallery : kNoGallery;
  std::size_t bytes = PrefixedBytes(fields.fileName) + 1 +
                      (isDigest ? kDigestBytes : PrefixedBytes(fields.sha256)) +
                      PrefixedBytes(PackedOf(fields.title)) +
                      PrefixedBytes(PackedOf(fields.summary)) +
                      PrefixedBytes(PackedOf(fields.description)) + LengthBytes(gallery.size());
  for (const std::string& name : gallery) bytes += PrefixedBytes(name);
  if (bytes > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("A catalogue entry of " + std::to_string(bytes) + " bytes");
  }

  EntryBlocks::Piece* piece = nullptr;
  if (!blocks || bytes > kOwnPieceBytes) {
    piece = EntryBlocks::Piece::Make(bytes);  // its one user is this entry
  } else {
    EntryBlocks::Piece*& current = blocks->current_;
    if (!current || current->capacity - current->used < bytes) {
      if (current) current->Drop();
      current = EntryBlocks::Piece::Make(kPieceBytes);
    }
    piece = current;
    piece->Take();
  }
  char* start = piece->Bytes() + piece->used;
  piece->used += bytes;
  BlockWriter block(start);
  block.Prefixed(fields.fileName);
  block.Byte(static_cast<char>(form));
  if (isDigest) {
    block.Bytes(digest, kDigestBytes);
  } else {
    block.Prefixed(fields.sha256);
  }
  block.Prefixed(PackedOf(fields.title));
  block.Prefixed(PackedOf(fields.summary));
  block.Prefixed(PackedOf(fields.description));
  block.Length(gallery.size());
  for (const std::string& name : gallery) block.Prefixed(name);
  if (block.at() != start + bytes) throw std::logic_error("A catalogue entry was sized wrong");
  piece_ = piece;
  block_ = start;
  blockBytes_ = static_cast<std::uint32_t>(bytes);
}

ModDescription::ModDescription(const ModDescription& other) noexcept
    : piece_(other.piece_),
      block_(other.block_),
      descriptionOffset_(other.descriptionOffset_),
      descriptionLength_(other.descriptionLength_),
      blockBytes_(other.blockBytes_) {
  if (piece_) piece_->Take();
}

ModDescription::ModDescription(ModDescription&& other) noexcept
    : piece_(std::exchange(other.piece_, nullptr)),
      block_(std::exchange(other.block_, nullptr)),
      descriptionOffset_(std::exchange(other.descriptionOffset_, 0)),
      descriptionLength_(std::exchange(other.descriptionLength_, 0)),
      blockBytes_(std::exchange(other.blockBytes_, 0)) {}

ModDescription& ModDescription::operator=(const ModDescription& other) noexcept {
  if (this != &other) *this = ModDescription(other);
  return *this;
}

ModDescription& ModDescription::operator=(ModDescription&& other) noexcept {
  if (this == &other) return *this;
  Release();
  piece_ = std::exchange(other.piece_, nullptr);
  block_ = std::exchange(other.block_, nullptr);
  descriptionOffset_ = std::exchange(other.descriptionOffset_, 0);
  descriptionLength_ = std::exchange(other.descriptionLength_, 0);
  blockBytes_ = std::exchange(other.blockBytes_, 0);
  return *this;
}

ModDescription::~ModDescription() {
  Release();
}

void ModDescription::Release() noexcept {
  if (piece_) piece_->Drop();
  piece_ = nullptr;
  block_ = nullptr;
  blockBytes_ = 0;
}

std::string_view ModDescription::LengthPrefixedAt(std::size_t at) const {
  const std::string_view bytes = Bytes();
  const std::size_t length = ReadLength(bytes, at);
  return bytes.substr(std::min(at, bytes.size()), length);
}

std::size_t ModDescription::FieldAt(Field field) const {
  const std::string_view bytes = Bytes();
  std::size_t at = 0;
  for (int f = 0; f < static_cast<int>(field) && at < bytes.size(); ++f) {
    if (static_cast<Field>(f) == Field::Sha256 &&
        static_cast<HashForm>(bytes[at]) != HashForm::AsWritten) {
      at += 1 + kDigestBytes;
      continue;
    }
    if (static_cast<Field>(f) == Field::Sha256) ++at;
    const std::size_t length = ReadLength(bytes, at);
    at += length;
  }
  return at;
}

std::string ModDescription::GetFileName() const {
  return std::string(LengthPrefixedAt(FieldAt(Field::FileName)));
}

std::string ModDescription::GetSaveName() const {
  return SaveNameOf(GetFileName());
}

std::string ModDescription::GetSha256() const {
  const std::string_view bytes = Bytes();
  const std::size_t at = FieldAt(Field::Sha256);
  if (at >= bytes.size()) return {};
  const auto form = static_cast<HashForm>(bytes[at]);
  if (form == HashForm::AsWritten) return std::string(LengthPrefixedAt(at + 1));
  const char* digits = form == HashForm::LowerDigits ? kLower : kUpper;
  std::string hex(2 * kDigestBytes, '0');
  for (std::size_t i = 0; i < kDigestBytes; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + 1 + i]);
    hex[2 * i] = digits[byte >> 4];
    hex[2 * i + 1] = digits[byte & 0xf];
  }
  return hex;
}

TranslatedTextView ModDescription::title() const {
  return TranslatedTextView::OfPacked(LengthPrefixedAt(FieldAt(Field::Title)));
}

TranslatedTextView ModDescription::summary() const {
  return TranslatedTextView::OfPacked(LengthPrefixedAt(FieldAt(Field::Summary)));
}

TranslatedTextView ModDescription::description() const {
  return TranslatedTextView::OfPacked(LengthPrefixedAt(FieldAt(Field::Description)));
}

ModDescription::GalleryNames ModDescription::gallery() const {
  const std::string_view bytes = Bytes();
  std::size_t at = FieldAt(Field::Gallery);
  const std::size_t count = ReadLength(bytes, at);
  return GalleryNames(bytes.substr(std::min(at, bytes.size())), count);
}

std::string_view ModDescription::GalleryNames::Iterator::operator*() const {
  std::size_t at = at_;
  const std::size_t length = ReadLength(bytes_, at);
  return bytes_.substr(at, length);
}

ModDescription::GalleryNames::Iterator& ModDescription::GalleryNames::Iterator::operator++() {
  const std::size_t length = ReadLength(bytes_, at_);
  at_ = std::min(at_ + length, bytes_.size());
  return *this;
}

std::string_view ModDescription::GalleryNames::operator[](std::size_t index) const {
  if (index >= count_) {
    throw std::out_of_range("The gallery has no picture " + std::to_string(index) + " (count " +
                            std::to_string(count_) + ")");
  }
  auto it = begin();
  for (std::size_t i = 0; i < index; ++i) ++it;
  return *it;
}

std::string SaveNameOf(const std::string& fileName) {
  const auto underscore = fileName.find('_');
  if (underscore == std::string::npos || underscore < 1) {
    throw std::out_of_range("No prefix and underscore in the file name " + fileName);
  }
  std::string kept = fileName.substr(underscore + 1);
  const auto dot = kept.rfind('.');
  if (dot == std::string::npos) {
    throw std::out_of_range("No dot after the first underscore in the file name " + fileName);
  }
  kept.insert(dot, 1, ' ');
  return kept;
}

}  // namespace Template_28::Core
