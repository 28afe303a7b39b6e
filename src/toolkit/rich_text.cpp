// The rich-text parser: <b>, <color=...> and <link="..."> into runs of one style.

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {
namespace {

enum class TagKind { Bold, Color, Link };

struct Token {
  bool isTag = false;
  bool open = false;
  TagKind kind = TagKind::Bold;
  // The source text, drawn as it is when the tag is unmatched.
  std::size_t rawAt = 0;
  std::size_t rawLength = 0;
  Color color{};
  std::string linkId;
  bool matched = false;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.empty() || value[0] != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < value.size() / 2; ++i) {
    const int hi = HexDigit(value[2 * i]), lo = HexDigit(value[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The next place of a character at or after a position that only grows, so
// a text of many '<' is searched once, not once per '<'.
class NextOf {
 public:
  NextOf(const std::string& text, char c) : text_(text), c_(c) {}
  std::size_t From(std::size_t at) {
    if (!found_ || (next_ != std::string::npos && next_ < at)) {
      next_ = text_.find(c_, at);
      found_ = true;
    }
    return next_;
  }

 private:
  const std::string& text_;
  char c_;
  std::size_t next_ = std::string::npos;
  bool found_ = false;
};

// A known tag starting at text[at] ('<'), or nothing.
std::optional<Token> ParseTag(const std::string& text, std::size_t at, NextOf& nextQuote,
                              NextOf& nextClose) {
  const std::string_view rest = std::string_view(text).substr(at);
  Token token;
  token.isTag = true;
  if (StartsWithIgnoreCase(rest, "<link=\"")) {
    const std::size_t idStart = 7;
    const std::size_t found = nextQuote.From(at + idStart);
    const std::size_t quote = found == std::string::npos ? found : found - at;
    if (quote == std::string_view::npos || quote + 1 >= rest.size() || rest[quote + 1] != '>') {
      return std::nullopt;
    }
    token.open = true;
    token.kind = TagKind::Link;
    token.linkId = std::string(rest.substr(idStart, quote - idStart));
    token.rawAt = at;
    token.rawLength = quote + 2;
    return token;
  }
  const std::size_t found = nextClose.From(at);
  if (found == std::string::npos) return std::nullopt;
  const std::size_t close = found - at;
  const std::string_view inner = rest.substr(1, close - 1);
  token.rawAt = at;
  token.rawLength = close + 1;
  if (EqualsIgnoreCase(inner, "b") || EqualsIgnoreCase(inner, "/b")) {
    token.open = inner.front() != '/';
    token.kind = TagKind::Bold;
    return token;
  }
  if (EqualsIgnoreCase(inner, "/color") || EqualsIgnoreCase(inner, "/link")) {
    token.open = false;
    token.kind = EqualsIgnoreCase(inner, "/color") ? TagKind::Color : TagKind::Link;
    return token;
  }
  if (StartsWithIgnoreCase(inner, "color=")) {
    auto color = ParseHexColor(inner.substr(6));
    if (!color) return std::nullopt;
    token.open = true;
    token.kind = TagKind::Color;
    token.color = *color;
    return token;
  }
  if (StartsWithIgnoreCase(inner, "link=")) {
    const std::string_view id = inner.substr(5);
    // No '<' inside: the next one, if any, lies past the '>'.
    if (id.empty() || text.find('<', at + 1) < found) return std::nullopt;
    token.open = true;
    token.kind = TagKind::Link;
    token.linkId = std::string(id);
    return token;
  }
  return std::nullopt;
}

// Tags, and the text between them as spans of the source.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  std::size_t pendingAt = 0;
  auto flush = [&](std::size_t upTo) {
    if (upTo <= pendingAt) return;
    Token t;
    t.rawAt = pendingAt;
    t.rawLength = upTo - pendingAt;
    tokens.push_back(t);
  };
  NextOf nextQuote(text, '"'), nextClose(text, '>');
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string::npos) break;
    if (auto tag = ParseTag(text, lt, nextQuote, nextClose)) {
      flush(lt);
      i = lt + tag->rawLength;
      pendingAt = i;
      tokens.push_back(std::move(*tag));
      continue;
    }
    i = lt + 1;
  }
  flush(text.size());
  return tokens;
}

// Pairs each closing tag with the nearest open one of its kind; opens left
// between them, and anything unpaired, stay literal text.
void MatchTags(std::vector<Token>& tokens) {
  // Open tags in order, and for each kind the depths of its own, so a close
  // finds its open without walking past the others.
  std::vector<std::size_t> stack;
  std::vector<std::size_t> depths[3];
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    auto& own = depths[static_cast<int>(t.kind)];
    if (t.open) {
      own.push_back(stack.size());
      stack.push_back(i);
      continue;
    }
    if (own.empty()) continue;
    const std::size_t depth = own.back();
    tokens[stack[depth]].matched = true;
    t.matched = true;
    stack.resize(depth);
    for (auto& d : depths) {
      while (!d.empty() && d.back() >= depth) d.pop_back();
    }
  }
}

}  // namespace

RichText ParseRichText(const std::string& text, bool rich) {
  RichText out;
  if (!rich) {
    if (!text.empty()) out.runs.push_back(TextRun{0, static_cast<std::uint32_t>(text.size())});
    out.visible = text;
    return out;
  }
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);

  std::vector<const Token*> open;
  std::vector<int> openLinks;  // link index of each open link tag
  TextRun style;
  auto restyle = [&] {
    style = TextRun{};
    int linkSlot = 0;
    for (const Token* t : open) {
      switch (t->kind) {
        case TagKind::Bold:
          style.bold = true;
          break;
        case TagKind::Color:
          style.hasColor = true;
          style.color = t->color;
          break;
        case TagKind::Link:
          style.link = openLinks[linkSlot++];
          break;
      }
    }
  };
  auto append = [&](const Token& t) {
    if (t.rawLength == 0) return;
    out.visible.append(text, t.rawAt, t.rawLength);
    const auto end = static_cast<std::uint32_t>(out.visible.size());
    if (!out.runs.empty()) {
      TextRun& last = out.runs.back();
      if (last.bold == style.bold && last.hasColor == style.hasColor && last.color == style.color &&
          last.link == style.link) {
        last.end = end;
        return;
      }
    }
    TextRun run = style;
    run.begin = static_cast<std::uint32_t>(end - t.rawLength);
    run.end = end;
    out.runs.push_back(run);
  };

  out.visible.reserve(text.size());
  for (const Token& t : tokens) {
    if (!t.isTag || !t.matched) {
      append(t);
      continue;
    }
    if (t.open) {
      open.push_back(&t);
      if (t.kind == TagKind::Link) {
        openLinks.push_back(static_cast<int>(out.linkIds.size()));
        out.linkIds.push_back(t.linkId);
      }
    } else {
      // Matched pairs nest properly, so the innermost open tag is this one.
      if (open.back()->kind == TagKind::Link) openLinks.pop_back();
      open.pop_back();
    }
    restyle();
  }
  return out;
}

}  // namespace UiDetail
}  // namespace Platform
