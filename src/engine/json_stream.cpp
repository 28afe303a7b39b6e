#include "engine/json_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Platform {
namespace {

constexpr std::size_t kFilePieceBytes = 64 * 1024;

std::string CharText(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X", byte);
  return text;
}

// The bytes a UTF-8 sequence starting with `lead` takes, 0 when no sequence
// starts so (a continuation byte, an overlong form, beyond U+10FFFF).
int SequenceBytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may stand at place `i` (1 on) of a sequence led by `lead`;
// the second byte's range shuts out overlong forms, surrogates and code
// points beyond U+10FFFF.
bool Continues(unsigned char lead, int i, unsigned char byte) {
  unsigned char low = 0x80, high = 0xBF;
  if (i == 1) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  return byte >= low && byte <= high;
}

// A whole sequence at p checked: its length, 0 when it runs past end (the
// next piece has the rest), -1 when it is not UTF-8.
int WholeSequence(const char* p, const char* end) {
  const auto lead = static_cast<unsigned char>(*p);
  const int n = SequenceBytes(lead);
  if (n == 0) return -1;
  if (end - p < n) return 0;
  for (int i = 1; i < n; ++i) {
    if (!Continues(lead, i, static_cast<unsigned char>(p[i]))) return -1;
  }
  return n;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The reader's text starts with the path; the error names the file again.
std::string WithoutPath(const std::string& path, const std::runtime_error& e) {
  std::string why = e.what();
  if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
  return why;
}

}  // namespace

JsonStream::JsonStream(std::string name, const JsonLimits& limits)
    : name_(std::move(name)), limits_(limits) {}

JsonStream::JsonStream(std::string_view text, std::string name, const JsonLimits& limits,
                       std::size_t pieceBytes)
    : JsonStream(std::move(name), limits) {
  if (text.size() > limits.maxBytes) {
    throw JsonError(name_, 0, "",
                    "larger than the " + std::to_string(limits.maxBytes) + " bytes allowed");
  }
  text_ = text;
  pieceBytes_ = pieceBytes;
}

JsonStream::JsonStream(JsonStream&&) noexcept = default;
JsonStream::~JsonStream() = default;

JsonStream JsonStream::OpenFile(const std::string& path, const JsonLimits& limits) {
  JsonStream stream(path, limits);
  try {
    stream.file_.emplace(RegularFile::Open(path, limits.maxBytes));
  } catch (const std::runtime_error& e) {
    throw JsonError(path, 0, "", WithoutPath(path, e));
  }
  return stream;
}

bool JsonStream::Refill() {
  pieceStart_ += static_cast<std::size_t>(end_ - pieceBegin_);
  const bool more = NextPiece();
  pieceBegin_ = at_;
  return more;
}

bool JsonStream::NextPiece() {
  if (file_) {
    if (!buffer_) buffer_ = std::make_unique<char[]>(bufferBytes_ = kFilePieceBytes);
    std::size_t n = 0;
    try {
      n = file_->Read(buffer_.get(), bufferBytes_);
    } catch (const std::runtime_error& e) {
      throw JsonError(name_, 0, "", WithoutPath(name_, e));
    }
    at_ = buffer_.get();
    end_ = at_ + n;
    return n > 0;
  }
  if (pieceBytes_ == 0) {
    // The whole text is one piece, read in place.
    if (started_) return false;
    started_ = true;
    at_ = text_.data();
    end_ = at_ + text_.size();
    return !text_.empty();
  }
  // A copy of exactly one piece, so that reading past it is an error a
  // memory checker sees.
  if (text_.empty()) return false;
  const std::size_t n = std::min(pieceBytes_, text_.size());
  buffer_ = std::make_unique<char[]>(n);
  std::memcpy(buffer_.get(), text_.data(), n);
  text_.remove_prefix(n);
  at_ = buffer_.get();
  end_ = at_ + n;
  return true;
}

bool JsonStream::AtEnd() {
  return at_ == end_ && !Refill();
}

void JsonStream::SkipSpace() {
  if (at_ == nullptr) {
    // A byte order mark may stand before the document.
    if (!AtEnd() && static_cast<unsigned char>(*at_) == 0xEF) {
      for (const unsigned char byte : {0xEF, 0xBB, 0xBF}) {
        if (AtEnd() || static_cast<unsigned char>(*at_) != byte)
          FailSyntax("unexpected byte 0xEF at the start");
        ++at_;
      }
    }
  }
  for (;;) {
    while (at_ < end_) {
      const char c = *at_;
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++at_;
    }
    if (!Refill()) return;
  }
}

char JsonStream::NextSignificant(const char* where) {
  SkipSpace();
  if (AtEnd()) FailSyntax(std::string("the text ends ") + where);
  return *at_;
}

JsonStream::Kind JsonStream::Peek() {
  const char c = NextSignificant("where a value should be");
  valueLine_ = line_;
  switch (c) {
    case '{':
      return Kind::Object;
    case '[':
      return Kind::List;
    case '"':
      return Kind::Text;
    case 't':
      return Kind::True;
    case 'f':
      return Kind::False;
    case 'n':
      return Kind::Null;
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return Kind::Number;
      FailSyntax("unexpected " + CharText(c) + " where a value should be");
  }
}

void JsonStream::Enter(bool list) {
  if (static_cast<int>(levels_.size()) >= limits_.maxDepth) {
    // The member it started in says enough, where a thousand "[0]" after it
    // would not.
    JsonPath path = Path();
    while (!path.empty() && std::holds_alternative<std::size_t>(path.back())) path.pop_back();
    throw JsonError(name_, line_, JsonPathText(path),
                    "nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
  }
  ++at_;
  levels_.emplace_back().list = list;
}

void JsonStream::EnterObject(std::string_view expected) {
  if (Peek() != Kind::Object) FailExpected(expected);
  Enter(false);
}

void JsonStream::EnterList(std::string_view expected) {
  if (Peek() != Kind::List) FailExpected(expected);
  Enter(true);
}

const std::string* JsonStream::NextMember() {
  Level& level = levels_.back();
  char c = NextSignificant("inside an object");
  if (c == '}') {
    ++at_;
    levels_.pop_back();
    return nullptr;
  }
  if (!level.first) {
    if (c != ',') FailSyntax("expected ',' or '}' after a member, found " + CharText(c));
    ++at_;
    c = NextSignificant("inside an object");
  }
  level.first = false;
  if (c != '"') FailSyntax("expected a member name in quotes, found " + CharText(c));
  ++at_;
  ReadString(level.key);
  if (NextSignificant("after a member name") != ':')
    FailSyntax("expected ':' after the member name, found " + CharText(*at_));
  ++at_;
  return &level.key;
}

bool JsonStream::NextElement() {
  Level& level = levels_.back();
  const char c = NextSignificant("inside a list");
  if (c == ']') {
    ++at_;
    levels_.pop_back();
    return false;
  }
  if (level.first) {
    level.first = false;
    return true;
  }
  if (c != ',') FailSyntax("expected ',' or ']' after an element, found " + CharText(c));
  ++at_;
  ++level.index;
  return true;
}

std::string JsonStream::ReadText(std::string_view expected) {
  if (Peek() != Kind::Text) FailExpected(expected);
  ++at_;
  // Read into a buffer kept from text to text, and handed out as a copy of
  // exactly its size: a catalogue's texts are most of what it holds.
  ReadString(scratch_);
  return scratch_;
}

void JsonStream::Skip() {
  switch (Peek()) {
    case Kind::Object:
      Enter(false);
      while (NextMember()) Skip();
      return;
    case Kind::List:
      Enter(true);
      while (NextElement()) Skip();
      return;
    case Kind::Text:
      ++at_;
      ReadString(scratch_);
      return;
    case Kind::Number:
      ReadNumber();
      return;
    case Kind::True:
      ReadLiteral("true");
      return;
    case Kind::False:
      ReadLiteral("false");
      return;
    case Kind::Null:
      ReadLiteral("null");
      return;
  }
}

void JsonStream::Finish() {
  SkipSpace();
  if (!AtEnd()) FailSyntax("unexpected " + CharText(*at_) + " after the end of the document");
}

void JsonStream::ReadString(std::string& out) {
  out.clear();
  for (;;) {
    // The run of plain characters (whole UTF-8 sequences included) is taken
    // in one append; only escapes and a piece's end break it.
    const char* const start = at_;
    const char* p = at_;
    while (p < end_) {
      const auto c = static_cast<unsigned char>(*p);
      if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
        ++p;
        continue;
      }
      if (c < 0x80) break;
      const int n = WholeSequence(p, end_);
      if (n <= 0) break;
      p += n;
    }
    out.append(start, p);
    at_ = p;
    if (at_ == end_) {
      if (!Refill()) FailSyntax("the text ends inside a text");
      continue;
    }
    const auto c = static_cast<unsigned char>(*at_);
    if (c == '"') {
      ++at_;
      return;
    }
    if (c == '\\') {
      ++at_;
      ReadEscape(out);
    } else if (c >= 0x80) {
      ReadMultiByte(out);
    } else {
      FailSyntax("a control character (" + CharText(static_cast<char>(c)) +
                 ") inside a text; it must be written as an escape");
    }
  }
}

void JsonStream::ReadMultiByte(std::string& out) {
  // A sequence cut between two pieces, or one that is not UTF-8.
  const auto lead = static_cast<unsigned char>(*at_);
  const int n = SequenceBytes(lead);
  if (n == 0) FailSyntax(CharText(static_cast<char>(lead)) + " inside a text is not UTF-8");
  out += static_cast<char>(lead);
  ++at_;
  for (int i = 1; i < n; ++i) {
    if (AtEnd()) FailSyntax("the text ends inside a text");
    const auto byte = static_cast<unsigned char>(*at_);
    if (!Continues(lead, i, byte))
      FailSyntax(CharText(static_cast<char>(byte)) + " inside a text is not UTF-8");
    out += static_cast<char>(byte);
    ++at_;
  }
}

void JsonStream::ReadEscape(std::string& out) {
  auto take = [this] {
    if (AtEnd()) FailSyntax("the text ends inside a text");
    return *at_++;
  };
  auto hex4 = [&] {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = take();
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        FailSyntax("a \\u escape needs four hexadecimal digits, found " + CharText(c));
      }
      code = code * 16 + digit;
    }
    return code;
  };
  const char c = take();
  switch (c) {
    case '"':
    case '\\':
    case '/':
      out += c;
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'n':
      out += '\n';
      return;
    case 'r':
      out += '\r';
      return;
    case 't':
      out += '\t';
      return;
    case 'u':
      break;
    default:
      FailSyntax("unknown escape \\" + std::string(1, c) + " in a text");
  }
  unsigned code = hex4();
  const char* half = "a \\u escape of half a character without its other half";
  if (code >= 0xDC00 && code <= 0xDFFF) FailSyntax(half);
  if (code >= 0xD800 && code <= 0xDBFF) {
    if (take() != '\\' || take() != 'u') FailSyntax(half);
    const unsigned low = hex4();
    if (low < 0xDC00 || low > 0xDFFF) FailSyntax(half);
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(out, code);
}

void JsonStream::ReadNumber() {
  // The files read this way hold no numbers the app takes (a number where a
  // text belongs is refused by its kind), so only its form is checked, and
  // that it is finite, as the document reader requires.
  std::string& number = scratch_;
  number.clear();
  auto next = [this]() -> int { return AtEnd() ? -1 : static_cast<unsigned char>(*at_); };
  auto take = [&] { number += *at_++; };
  auto digit = [](int c) { return c >= '0' && c <= '9'; };
  auto digits = [&](const char* part) {
    if (!digit(next())) FailSyntax(std::string("a number without digits ") + part);
    while (digit(next())) take();
  };
  if (next() == '-') take();
  if (next() == '0') {
    take();
  } else {
    digits("before its point");
  }
  if (next() == '.') {
    take();
    digits("after its point");
  }
  if (next() == 'e' || next() == 'E') {
    take();
    if (next() == '+' || next() == '-') take();
    digits("in its exponent");
  }
  // Read without the locale, which another thread (a JVM starting) may be
  // changing meanwhile.
  double value = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range with a negative exponent is a number too small, which reads as 0.
  const auto exponent = number.find_first_of("eE");
  const bool tooSmall = exponent != std::string::npos && number[exponent + 1] == '-';
  if (read.ec == std::errc::result_out_of_range && !tooSmall) {
    FailSyntax("a number too large to hold");
  }
}

void JsonStream::ReadLiteral(std::string_view word) {
  for (const char expected : word) {
    if (AtEnd() || *at_ != expected)
      FailSyntax("unexpected text where " + std::string(word) + " was begun");
    ++at_;
  }
}

std::string JsonStream::KeyPath() const {
  return JsonPathText(Path());
}

JsonPath JsonStream::Path() const {
  JsonPath path;
  for (const Level& level : levels_) {
    if (level.first) break;
    if (level.list) {
      path.emplace_back(level.index);
    } else {
      path.emplace_back(level.key);
    }
  }
  return path;
}

void JsonStream::Fail(const std::string& problem, int line) const {
  throw JsonError(name_, line > 0 ? line : valueLine_, KeyPath(), problem);
}

void JsonStream::FailExpected(std::string_view expected) {
  const char* kinds[] = {"an object", "a list", "a text", "a number", "true", "false", "null"};
  Fail("expected " + std::string(expected) + ", found " + kinds[static_cast<int>(Peek())]);
}

void JsonStream::FailSyntax(const std::string& problem) const {
  throw JsonError(name_, line_, KeyPath(), "not valid JSON: " + problem);
}

}  // namespace Platform
