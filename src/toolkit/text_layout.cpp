// Line breaking, alignment and the ellipsis cut of laid-out text.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

long& TextLayoutCounter() {
  static long count = 0;
  return count;
}

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr float kEpsilon = 1e-3f;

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

bool IsPathSeparator(char c) {
  return c == '/' || c == '\\';
}

// A word cut after each path separator that follows something else:
// "/home/me/Downloads" gives "/home/", "me/", "Downloads".
std::vector<LayoutToken> SplitAfterSeparators(const LayoutToken& word) {
  std::vector<LayoutToken> parts(1, LayoutToken{TokenKind::Word, {}});
  bool partHasName = false;
  for (const Segment& s : word.segments) {
    for (std::size_t i = 0; i < s.text.size();) {
      const std::size_t n = CodePointLength(s.text, i);
      auto& segs = parts.back().segments;
      if (segs.empty() || segs.back().run != s.run) segs.push_back(Segment{s.run, {}});
      segs.back().text.append(s.text, i, n);
      const bool separator = IsPathSeparator(s.text[i]);
      i += n;
      if (separator && partHasName) {
        parts.push_back(LayoutToken{TokenKind::Word, {}});
        partHasName = false;
      } else if (!separator) {
        partHasName = true;
      }
    }
  }
  if (parts.back().segments.empty()) parts.pop_back();
  return parts;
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
    if (w > maxWidth_ + kEpsilon) {
      // A path too wide for any line breaks after its separators, as it reads.
      const std::vector<LayoutToken> parts = SplitAfterSeparators(word);
      if (parts.size() > 1) {
        AddParts(parts);
        return;
      }
    }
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

  // The parts of one word, glued: the first follows a pending space as a word
  // does, each later one goes on the line if it fits, else on the next; only
  // a part wider than a whole line breaks between code points.
  void AddParts(const std::vector<LayoutToken>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const float w = WidthOf(parts[i]);
      const bool empty = lines_.back().pieces.empty();
      const float space = i == 0 && pendingSpace_ ? WidthOf(*pendingSpace_) : 0;
      if (empty || lines_.back().width + space + w <= maxWidth_ + kEpsilon) {
        if (i == 0 && !empty && pendingSpace_) Append(*pendingSpace_);
      } else {
        NewWrappedLine();
      }
      pendingSpace_ = nullptr;
      if (w <= maxWidth_ + kEpsilon) {
        Append(parts[i]);
      } else {
        BreakWord(parts[i]);
      }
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
}  // namespace Platform
