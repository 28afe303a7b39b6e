// The rich-text parser: <b>, <color=...> and <link="..."> into runs of one style.

#include <cctype>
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
  std::string raw;  // the source text, drawn as it is when the tag is unmatched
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

// A known tag starting at text[at] ('<'), or nothing.
std::optional<Token> ParseTag(const std::string& text, std::size_t at) {
  const std::string_view rest = std::string_view(text).substr(at);
  Token token;
  token.isTag = true;
  if (StartsWithIgnoreCase(rest, "<link=\"")) {
    const std::size_t idStart = 7;
    const std::size_t quote = rest.find('"', idStart);
    if (quote == std::string_view::npos || quote + 1 >= rest.size() || rest[quote + 1] != '>') {
      return std::nullopt;
    }
    token.open = true;
    token.kind = TagKind::Link;
    token.linkId = std::string(rest.substr(idStart, quote - idStart));
    token.raw = std::string(rest.substr(0, quote + 2));
    return token;
  }
  const std::size_t close = rest.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view inner = rest.substr(1, close - 1);
  token.raw = std::string(rest.substr(0, close + 1));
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
    if (id.empty() || id.find('<') != std::string_view::npos) return std::nullopt;
    token.open = true;
    token.kind = TagKind::Link;
    token.linkId = std::string(id);
    return token;
  }
  return std::nullopt;
}

std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    Token t;
    t.raw = std::move(pending);
    pending.clear();
    tokens.push_back(std::move(t));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (auto tag = ParseTag(text, i)) {
        flush();
        i += tag->raw.size();
        tokens.push_back(std::move(*tag));
        continue;
      }
    }
    pending += text[i];
    ++i;
  }
  flush();
  return tokens;
}

// Pairs each closing tag with the nearest open one of its kind; opens left
// between them, and anything unpaired, stay literal text.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    if (t.open) {
      stack.push_back(i);
      continue;
    }
    for (std::size_t depth = stack.size(); depth-- > 0;) {
      if (tokens[stack[depth]].kind != t.kind) continue;
      tokens[stack[depth]].matched = true;
      t.matched = true;
      stack.resize(depth);
      break;
    }
  }
}

}  // namespace

RichText ParseRichText(const std::string& text, bool rich) {
  RichText out;
  if (!rich) {
    if (!text.empty()) out.runs.push_back(TextRun{text});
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
  auto append = [&](const std::string& s) {
    if (s.empty()) return;
    out.visible += s;
    if (!out.runs.empty()) {
      TextRun& last = out.runs.back();
      if (last.bold == style.bold && last.hasColor == style.hasColor && last.color == style.color &&
          last.link == style.link) {
        last.text += s;
        return;
      }
    }
    TextRun run = style;
    run.text = s;
    out.runs.push_back(std::move(run));
  };

  for (const Token& t : tokens) {
    if (!t.isTag || !t.matched) {
      append(t.raw);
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
