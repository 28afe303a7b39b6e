#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/toolkit/ui.h"
#include "platform/toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

long& TextLayoutCounter() {
  static long count = 0;
  return count;
}

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr float kEpsilon = 1e-3f;

std::size_t CodePointLength(const std::string& s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t n = 1;
  if ((lead >> 5) == 0x6) {
    n = 2;
  } else if ((lead >> 4) == 0xE) {
    n = 3;
  } else if ((lead >> 3) == 0x1E) {
    n = 4;
  }
  return std::min(n, s.size() - at);
}

std::size_t CountCodePoints(const std::string& s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++count;
  return count;
}

// ---- Rich text ----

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

namespace {

// ---- Line breaking ----

struct Segment {
  int run = 0;
  std::string text;
};

enum class TokenKind { Word, Space, Newline };

struct LayoutToken {
  TokenKind kind = TokenKind::Word;
  std::vector<Segment> segments;
};

std::vector<LayoutToken> SplitTokens(const RichText& rich) {
  std::vector<LayoutToken> tokens;
  for (int r = 0; r < static_cast<int>(rich.runs.size()); ++r) {
    const std::string& s = rich.runs[r].text;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = CodePointLength(s, i);
      const char c = s[i];
      if (c == '\r') {
        i += n;
        continue;
      }
      const TokenKind kind = c == '\n'                 ? TokenKind::Newline
                             : (c == ' ' || c == '\t') ? TokenKind::Space
                                                       : TokenKind::Word;
      const bool extend =
          kind != TokenKind::Newline && !tokens.empty() && tokens.back().kind == kind;
      if (!extend) tokens.push_back(LayoutToken{kind, {}});
      if (kind != TokenKind::Newline) {
        auto& segs = tokens.back().segments;
        if (segs.empty() || segs.back().run != r) segs.push_back(Segment{r, {}});
        segs.back().text.append(s, i, n);
      }
      i += n;
    }
  }
  return tokens;
}

class Measurer {
 public:
  Measurer(const TextLayoutRequest& request, RenderDevice* device)
      : request_(request), device_(device) {}

  float Width(const std::string& s, bool bold) const {
    if (s.empty()) return 0;
    if (device_) return device_->MeasureText(s, FontStyle{request_.fontSize, bold}).width;
    const float advance = bold ? kFallbackBoldAdvance : kFallbackAdvance;
    return static_cast<float>(CountCodePoints(s)) * advance * request_.fontSize;
  }

  float LineHeight() const {
    if (device_) {
      const float h =
          device_->MeasureText("", FontStyle{request_.fontSize, request_.bold}).lineHeight;
      if (h > 0) return h;
    }
    return kFallbackLineHeight * request_.fontSize;
  }

 private:
  const TextLayoutRequest& request_;
  RenderDevice* device_;
};

class LineBuilder {
 public:
  LineBuilder(const RichText& rich, const TextLayoutRequest& request, const Measurer& measure)
      : rich_(rich), request_(request), measure_(measure) {
    maxWidth_ =
        request.wrap ? std::max(0.0f, request.width) : std::numeric_limits<float>::infinity();
    lines_.emplace_back();
  }

  void Add(const LayoutToken& token) {
    switch (token.kind) {
      case TokenKind::Newline:
        pendingSpace_ = nullptr;
        lines_.emplace_back();
        lineWrapped_ = false;
        break;
      case TokenKind::Space:
        // Spaces where a line was wrapped vanish; others are kept, also at the
        // start of a paragraph.
        if (lines_.back().pieces.empty() && lineWrapped_) break;
        if (lines_.back().pieces.empty()) {
          Append(token);
        } else {
          pendingSpace_ = &token;
        }
        break;
      case TokenKind::Word:
        AddWord(token);
        break;
    }
  }

  std::vector<TextLine> Finish() { return std::move(lines_); }
  bool BrokeWord() const { return brokeWord_; }

 private:
  float WidthOf(const LayoutToken& token) const {
    float w = 0;
    for (const Segment& s : token.segments) w += measure_.Width(s.text, Bold(s.run));
    return w;
  }

  bool Bold(int run) const { return request_.bold || rich_.runs[run].bold; }

  void Append(const LayoutToken& token) {
    TextLine& line = lines_.back();
    for (const Segment& s : token.segments) {
      const TextRun& run = rich_.runs[s.run];
      TextPiece piece{s.text, Bold(s.run), run.hasColor, run.color, run.link, line.width, 0};
      piece.width = measure_.Width(s.text, piece.bold);
      line.width += piece.width;
      line.pieces.push_back(std::move(piece));
    }
  }

  void NewWrappedLine() {
    lines_.emplace_back();
    lineWrapped_ = true;
    pendingSpace_ = nullptr;
  }

  void AddWord(const LayoutToken& word) {
    const float w = WidthOf(word);
    TextLine& line = lines_.back();
    const float space = pendingSpace_ ? WidthOf(*pendingSpace_) : 0;
    if (line.pieces.empty() || line.width + space + w <= maxWidth_ + kEpsilon) {
      if (!line.pieces.empty() && pendingSpace_) Append(*pendingSpace_);
      pendingSpace_ = nullptr;
      if (line.width + w <= maxWidth_ + kEpsilon || w <= kEpsilon) {
        Append(word);
      } else {
        BreakWord(word);
      }
      return;
    }
    NewWrappedLine();
    if (w <= maxWidth_ + kEpsilon) {
      Append(word);
    } else {
      BreakWord(word);
    }
  }

  // A word wider than the line goes on in pieces of whole code points, at
  // least one per line.
  void BreakWord(const LayoutToken& word) {
    brokeWord_ = true;
    for (const Segment& s : word.segments) {
      const bool bold = Bold(s.run);
      for (std::size_t i = 0; i < s.text.size();) {
        const std::size_t n = CodePointLength(s.text, i);
        LayoutToken glyph{TokenKind::Word, {Segment{s.run, s.text.substr(i, n)}}};
        const float gw = measure_.Width(glyph.segments[0].text, bold);
        if (!lines_.back().pieces.empty() && lines_.back().width + gw > maxWidth_ + kEpsilon) {
          NewWrappedLine();
        }
        Append(glyph);
        i += n;
      }
    }
  }

  const RichText& rich_;
  const TextLayoutRequest& request_;
  const Measurer& measure_;
  float maxWidth_;
  std::vector<TextLine> lines_;
  const LayoutToken* pendingSpace_ = nullptr;
  bool lineWrapped_ = false;
  bool brokeWord_ = false;
};

bool SameStyle(const TextPiece& a, const TextPiece& b) {
  return a.bold == b.bold && a.hasColor == b.hasColor && a.color == b.color && a.link == b.link;
}

void MergePieces(TextLine& line) {
  std::vector<TextPiece> merged;
  for (TextPiece& p : line.pieces) {
    if (!merged.empty() && SameStyle(merged.back(), p)) {
      merged.back().text += p.text;
      merged.back().width += p.width;
    } else {
      merged.push_back(std::move(p));
    }
  }
  line.pieces = std::move(merged);
}

void RemeasureLine(TextLine& line, const Measurer& measure) {
  float x = 0;
  for (TextPiece& p : line.pieces) {
    p.x = x;
    p.width = measure.Width(p.text, p.bold);
    x += p.width;
  }
  line.width = x;
}

void PopLastCodePoint(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

// Cuts the line until it and the ellipsis fit the width, then appends it.
void AddEllipsis(TextLine& line, float maxWidth, const Measurer& measure,
                 const TextLayoutRequest& request) {
  TextPiece style;
  style.bold = request.bold;
  if (!line.pieces.empty()) style = line.pieces.back();
  const float ellipsisWidth = measure.Width(kEllipsis, style.bold);
  auto trimTrailingSpaces = [&] {
    while (!line.pieces.empty()) {
      std::string& t = line.pieces.back().text;
      while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
      if (!t.empty()) break;
      line.pieces.pop_back();
    }
  };
  trimTrailingSpaces();
  RemeasureLine(line, measure);
  while (!line.pieces.empty() && line.width + ellipsisWidth > maxWidth + kEpsilon) {
    TextPiece& last = line.pieces.back();
    PopLastCodePoint(last.text);
    if (last.text.empty()) line.pieces.pop_back();
    trimTrailingSpaces();
    RemeasureLine(line, measure);
  }
  TextPiece dots = style;
  dots.text = kEllipsis;
  dots.x = line.width;
  dots.width = ellipsisWidth;
  line.pieces.push_back(std::move(dots));
  line.width += ellipsisWidth;
  MergePieces(line);
}

}  // namespace

TextLayoutData LayoutText(const RichText& rich, const TextLayoutRequest& request,
                          RenderDevice* device) {
  ++TextLayoutCounter();
  TextLayoutData out;
  const Measurer measure(request, device);
  out.lineHeight = measure.LineHeight();
  if (rich.visible.empty()) return out;

  LineBuilder builder(rich, request, measure);
  for (const LayoutToken& token : SplitTokens(rich)) builder.Add(token);
  out.brokeWord = builder.BrokeWord();
  std::vector<TextLine> lines = builder.Finish();
  for (TextLine& line : lines) MergePieces(line);

  const float advance = out.lineHeight * std::max(0.0f, request.lineSpacing);
  if (request.ellipsis) {
    bool cut = false;
    if (request.height > 0 && advance > 0) {
      const float fit = std::floor((request.height - out.lineHeight) / advance + kEpsilon) + 1;
      const std::size_t maxLines = static_cast<std::size_t>(std::max(1.0f, fit));
      if (lines.size() > maxLines) {
        lines.resize(maxLines);
        cut = true;
      }
    }
    const float maxWidth = std::max(0.0f, request.width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool last = i + 1 == lines.size();
      if ((last && cut) || lines[i].width > maxWidth + kEpsilon) {
        AddEllipsis(lines[i], maxWidth, measure, request);
        out.cut = true;
      }
    }
  }

  const float alignX = AlignFactor(request.alignment, Axis::Horizontal);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextLine& line = lines[i];
    line.y = static_cast<float>(i) * advance;
    const float shift = (request.width - line.width) * alignX;
    for (TextPiece& p : line.pieces) p.x += shift;
    out.width = std::max(out.width, line.width);
  }
  out.height = lines.empty() ? 0 : lines.back().y + out.lineHeight;
  out.lines = std::move(lines);
  return out;
}

}  // namespace UiDetail

using UiDetail::LayoutText;
using UiDetail::RichText;
using UiDetail::TextLayoutData;
using UiDetail::TextLayoutRequest;

// Parsed text and the last few layouts: one for drawing, others for the
// preferred sizes a layout pass asks for.
struct Label::Cache {
  struct Entry {
    TextLayoutRequest request;
    const RenderDevice* device = nullptr;
    TextLayoutData layout;
  };
  bool parsed = false;
  std::string parsedText;
  bool parsedRich = true;
  RichText rich;
  std::vector<Entry> entries;  // most recently used first
  // The last best-fit answer and what it was worked out for.
  struct Fit {
    TextLayoutRequest request;
    const RenderDevice* device = nullptr;
    float floor = 0;
    float size = 0;
  };
  std::optional<Fit> fit;

  const RichText& Rich(const std::string& text, bool richText) {
    if (!parsed || parsedText != text || parsedRich != richText) {
      rich = UiDetail::ParseRichText(text, richText);
      parsedText = text;
      parsedRich = richText;
      parsed = true;
      entries.clear();
      fit.reset();
    }
    return rich;
  }
};

namespace {

bool SameRequest(const TextLayoutRequest& a, const TextLayoutRequest& b) {
  return a.fontSize == b.fontSize && a.bold == b.bold && a.width == b.width &&
         a.height == b.height && a.wrap == b.wrap && a.ellipsis == b.ellipsis &&
         a.lineSpacing == b.lineSpacing && a.alignment == b.alignment;
}

constexpr std::size_t kCachedLayouts = 3;

}  // namespace

Label::Label() : cache_(std::make_unique<Cache>()) {
  raycastTarget = false;
}

Label::~Label() = default;

void Label::SetText(std::string value) {
  text_ = std::move(value);
}

std::string Label::VisibleText() const {
  return cache_->Rich(text_, richText).visible;
}

const TextLayoutData& Label::LayoutFor(float width, float height, bool wrapLines,
                                       bool cutWithEllipsis, float size) const {
  const RichText& rich = cache_->Rich(text_, richText);
  TextLayoutRequest request;
  request.fontSize = size;
  request.bold = bold;
  request.width = width;
  // Height only matters to where the ellipsis cuts.
  request.height = cutWithEllipsis ? height : 0;
  request.wrap = wrapLines;
  request.ellipsis = cutWithEllipsis;
  request.lineSpacing = lineSpacing;
  request.alignment = alignment;
  RenderDevice* device = services().render;
  auto& entries = cache_->entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].device == device && SameRequest(entries[i].request, request)) {
      if (i != 0) std::rotate(entries.begin(), entries.begin() + i, entries.begin() + i + 1);
      return entries.front().layout;
    }
  }
  Cache::Entry entry;
  entry.request = request;
  entry.device = device;
  entry.layout = LayoutText(rich, request, device);
  entries.insert(entries.begin(), std::move(entry));
  if (entries.size() > kCachedLayouts) entries.pop_back();
  return entries.front().layout;
}

float Label::PreferredHeight(float width) const {
  return LayoutFor(width, 0, wrap, false, fontSize).height;
}

float Label::PreferredWidth() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return LayoutFor(r.width, 0, false, false, fontSize).width;
}

float Label::BestFitFloor() const {
  const float floor =
      minFontSize > 0 ? minFontSize : std::max(kMinReadableSize, fontSize * kBestFitScale);
  return std::min(fontSize, floor);
}

// The largest size, in steps down from fontSize, at which the text needs no
// more than the rect without splitting a word; the floor when even that does
// not fit. Kept until the
// text, the style or the rect changes, so a still label measures nothing.
float Label::FittedSize(float width, float height) const {
  if (!bestFit) return fontSize;
  TextLayoutRequest key;
  key.fontSize = fontSize;
  key.bold = bold;
  key.width = width;
  key.height = height;
  key.wrap = wrap;
  key.lineSpacing = lineSpacing;
  key.alignment = alignment;
  const RenderDevice* device = services().render;
  const float floor = BestFitFloor();
  cache_->Rich(text_, richText);
  auto& fit = cache_->fit;
  if (fit && fit->device == device && fit->floor == floor && SameRequest(fit->request, key)) {
    return fit->size;
  }
  float size = fontSize;
  for (;; size -= kBestFitStep) {
    size = std::max(size, floor);
    const TextLayoutData& layout = LayoutFor(width, 0, wrap, false, size);
    const bool fits =
        layout.width <= width + 1e-3f && layout.height <= height + 1e-3f && !layout.brokeWord;
    if (fits || size <= floor) break;
  }
  fit = Cache::Fit{key, device, floor, size};
  return size;
}

const TextLayoutData& Label::ShownLayout() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return LayoutFor(r.width, r.height, wrap, ellipsis, FittedSize(r.width, r.height));
}

float Label::ShownFontSize() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return FittedSize(r.width, r.height);
}

Vector2 Label::ShownTextSize() const {
  const TextLayoutData& layout = ShownLayout();
  return {layout.width, layout.height};
}

bool Label::Truncated() const {
  return ShownLayout().cut;
}

int Label::LinkCount() const {
  return static_cast<int>(cache_->Rich(text_, richText).linkIds.size());
}

std::string Label::LinkId(int index) const {
  const auto& ids = cache_->Rich(text_, richText).linkIds;
  if (index < 0 || index >= static_cast<int>(ids.size())) return {};
  return ids[index];
}

int Label::LineCount() const {
  return static_cast<int>(ShownLayout().lines.size());
}

namespace {

// Top of the text block in layout space.
float BlockTop(const UiRect& rect, const TextLayoutData& layout, TextAlign alignment) {
  return rect.yMax() -
         (rect.height - layout.height) * UiDetail::AlignFactor(alignment, Axis::Vertical);
}

}  // namespace

int Label::FindLinkAt(Vector2 canvasPoint) const {
  if (LinkCount() == 0) return -1;
  const UiDetail::WorldFrame frame = UiDetail::FrameOfObject(&gameObject());
  const UiRect r = frame.rect;
  const auto& layout = LayoutFor(r.width, r.height, wrap, ellipsis, FittedSize(r.width, r.height));
  const Vector2 p = frame.Inverse(canvasPoint);
  const float top = BlockTop(r, layout, alignment);
  for (const auto& line : layout.lines) {
    const float lineTop = top - line.y;
    if (p.y > lineTop || p.y < lineTop - layout.lineHeight) continue;
    for (const auto& piece : line.pieces) {
      if (piece.link < 0) continue;
      const float x0 = r.x + piece.x;
      if (p.x >= x0 && p.x <= x0 + piece.width) return piece.link;
    }
  }
  return -1;
}

void Label::Draw(UiRenderContext& ctx) {
  const Color base = DrawColor();
  if (base.a <= 0 || text_.empty()) return;
  const UiRect r = ctx.rect;
  const float size = FittedSize(r.width, r.height);
  const auto& layout = LayoutFor(r.width, r.height, wrap, ellipsis, size);
  const float scale = ctx.Scale();
  const float top = BlockTop(r, layout, alignment);
  const float alignX = UiDetail::AlignFactor(alignment, Axis::Horizontal);
  std::vector<float> widths;
  for (const auto& line : layout.lines) {
    const float lineTop = top - line.y;
    // Text is laid out at its size in canvas units but drawn at a whole
    // pixel size, whose glyphs are not quite the scaled widths. Pieces of a
    // line in other styles (a link, a bold word) follow each other at their
    // drawn widths, so the spaces between them keep their size at every
    // scale; the line stays aligned as laid out.
    float x = line.pieces.empty() ? 0 : line.pieces.front().x;
    if (line.pieces.size() > 1 && scale > 0) {
      widths.clear();
      float drawn = 0;
      for (const auto& piece : line.pieces) {
        const float w =
            piece.text.empty()
                ? 0
                : ctx.device.MeasureText(piece.text, FontStyle{size * scale, piece.bold}).width /
                      scale;
        widths.push_back(w);
        drawn += w;
      }
      x += alignX * (line.width - drawn);
    }
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
      const auto& piece = line.pieces[i];
      const float pieceX = line.pieces.size() > 1 ? x : piece.x;
      if (line.pieces.size() > 1) x += widths[i];
      if (piece.text.empty()) continue;
      Color c = base;
      if (piece.hasColor) {
        c = UiDetail::Multiply(piece.color, tint);
        c.a *= color.a;
      }
      const PixelBox at = ctx.ToPixels(UiRect{r.x + pieceX, lineTop, 0, 0});
      ctx.device.DrawText(piece.text, FontStyle{size * scale, piece.bold}, at.x, at.y, c);
    }
  }
}

}  // namespace Platform
