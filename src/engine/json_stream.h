#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_error.h"
#include "engine/text_file.h"

namespace Platform {

// Reads one JSON document front to back, a value at a time, without building
// a tree: what stays in memory is what the caller takes. For the files whose
// size grows with the product (the catalogue, the locale tables), where holding the text and a
// tree of it beside what is made of them would cost several times over. A
// file is read in pieces. Held to the same bounds and written the same way
// as JsonDocument: every refusal is a JsonError naming the file, the line,
// the key path and the problem.
//
// The caller walks the document: Peek tells the kind of the next value, and
// each value is taken by exactly one of ReadObject, ReadList, ReadText or
// Skip. Inside ReadObject the callback gets each member's key and takes its
// value; inside ReadList the callback takes each element.
class JsonStream {
 public:
  enum class Kind { Object, List, Text, Number, True, False, Null };

  // Opens a regular file with JsonDocument::ReadFile's refusals.
  static JsonStream OpenFile(const std::string& path, const JsonLimits& limits = {});
  // Reads text held by the caller, who keeps it alive; `name` stands for the
  // file in errors. With `pieceBytes` the text is handed over that many bytes
  // at a time, as a file is (for tests of values cut between two pieces).
  JsonStream(std::string_view text, std::string name, const JsonLimits& limits = {},
             std::size_t pieceBytes = 0);
  JsonStream(JsonStream&&) noexcept;
  JsonStream& operator=(JsonStream&&) = delete;
  ~JsonStream();

  // The kind of the value that comes next; refuses what is not a value.
  Kind Peek();

  // Each member of an object, in the order written; fails with "expected
  // EXPECTED, found KIND" unless the next value is an object. The key passed
  // stays valid until the member's value has been taken.
  template <typename Member>
  void ReadObject(Member&& member, std::string_view expected = "an object") {
    EnterObject(expected);
    while (const std::string* key = NextMember()) member(*key);
  }
  // Each element of a list.
  template <typename Element>
  void ReadList(Element&& element, std::string_view expected = "a list") {
    EnterList(expected);
    while (NextElement()) element();
  }
  std::string ReadText(std::string_view expected = "a text");
  // Takes the next value whatever it is (still checked, and bounded).
  void Skip();
  // After the top-level value: only white space may follow.
  void Finish();

  // Where the walk is: the member or element being read.
  std::string KeyPath() const;
  // The line the value last peeked at starts on.
  int Line() const { return valueLine_; }
  // Bytes of the text before the next one to be read: after Peek, where the
  // value peeked at starts; after a value is taken, where it ended. A value's
  // bytes read again later (a large text kept out of memory) parse alone.
  std::size_t Offset() const { return pieceStart_ + static_cast<std::size_t>(at_ - pieceBegin_); }
  const std::string& name() const { return name_; }
  // A refusal at the walk's place; `line` 0 means the value's own line.
  [[noreturn]] void Fail(const std::string& problem, int line = 0) const;
  // "expected EXPECTED, found KIND" for the next value.
  [[noreturn]] void FailExpected(std::string_view expected);

  // The steps ReadObject and ReadList are made of.
  void EnterObject(std::string_view expected);
  // The next member's key, after which its value comes; nullptr at the end.
  const std::string* NextMember();
  void EnterList(std::string_view expected);
  bool NextElement();

 private:
  // An object or list being read, and the member or element in it.
  struct Level {
    bool list = false;
    bool first = true;
    std::size_t index = 0;
    std::string key;
  };

  JsonStream(std::string name, const JsonLimits& limits);

  bool Refill();
  bool NextPiece();
  bool AtEnd();
  void SkipSpace();
  // The next character after white space; refuses the end of the text with
  // "the text ends WHERE".
  char NextSignificant(const char* where);
  void ReadString(std::string& out);
  void ReadEscape(std::string& out);
  void ReadMultiByte(std::string& out);
  void ReadNumber();
  void ReadLiteral(std::string_view word);
  void Enter(bool list);
  JsonPath Path() const;
  [[noreturn]] void FailSyntax(const std::string& problem) const;

  std::string name_;
  JsonLimits limits_;
  // The text not read yet: [at_, end_) of the piece in hand.
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  // The piece in hand's first byte and its place in the whole text.
  const char* pieceBegin_ = nullptr;
  std::size_t pieceStart_ = 0;
  // Where the pieces come from: a file, or the caller's text.
  std::optional<RegularFile> file_;
  std::string_view text_;
  std::size_t pieceBytes_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferBytes_ = 0;
  bool started_ = false;

  std::string scratch_;
  int line_ = 1;
  int valueLine_ = 1;
  // A deque, so that a key handed out stays put while deeper levels come.
  std::deque<Level> levels_;
};

}  // namespace Platform
