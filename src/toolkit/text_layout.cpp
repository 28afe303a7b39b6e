// Line breaking, alignment and the ellipsis cut of laid-out text.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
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
// Longer stretches are measured a part at a time, so no single measure (and
// the shaping buffers behind it) grows with the text.
constexpr std::size_t kMeasureChunk = 256;
// Widths of short stretches are remembered, up to this many per weight:
// prose repeats its words, so most are measured once per layout.
constexpr std::size_t kRememberedWidths = 1 << 14;
constexpr std::size_t kRememberedLength = 32;

// A stretch of the visible text: [begin, end).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

class Measurer {
 public:
  Measurer(const RichText& rich, const TextLayoutRequest& request, RenderDevice* device)
      : rich_(rich), request_(request), device_(device) {}

  bool Bold(std::size_t run) const { return request_.bold || rich_.runs[run].bold; }

  // One stretch in one style, without '\r'; remembered only when s lasts as
  // long as the measurer (it is part of the visible text).
  float Plain(std::string_view s, bool bold, bool remember = true) {
    if (s.empty()) return 0;
    if (!device_) {
      const float advance = bold ? kFallbackBoldAdvance : kFallbackAdvance;
      return static_cast<float>(CountCodePoints(s)) * advance * request_.fontSize;
    }
    if (!remember || s.size() > kRememberedLength) return Measure(s, bold);
    auto& known = widths_[bold ? 1 : 0];
    if (auto it = known.find(s); it != known.end()) return it->second;
    const float w = Measure(s, bold);
    if (known.size() < kRememberedWidths) known.emplace(s, w);
    return w;
  }

  // A span of the visible text as the layout measures it: a part per style
  // run, '\r' left out.
  float Width(Span span) {
    float w = 0;
    ForEachPart(span, [&](std::string_view s, std::size_t run) { w += Plain(s, Bold(run)); });
    return w;
  }

  // Calls f(text, run) for the parts of a span in one run, '\r' left out.
  template <typename F>
  void ForEachPart(Span span, F&& f) const {
    const std::string_view text = rich_.visible;
    std::size_t run = RunAt(span.begin);
    std::size_t at = span.begin;
    while (at < span.end && run < rich_.runs.size()) {
      const std::size_t runEnd = std::min<std::size_t>(span.end, rich_.runs[run].end);
      while (at < runEnd) {
        const void* cr = std::memchr(text.data() + at, '\r', runEnd - at);
        const std::size_t stop =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : runEnd;
        if (stop > at) f(text.substr(at, stop - at), run);
        at = cr ? stop + 1 : runEnd;
      }
      ++run;
    }
  }

  std::size_t RunAt(std::size_t at) const {
    const auto it =
        std::upper_bound(rich_.runs.begin(), rich_.runs.end(), at,
                         [](std::size_t value, const TextRun& run) { return value < run.end; });
    return static_cast<std::size_t>(it - rich_.runs.begin());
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
  float Measure(std::string_view s, bool bold) const {
    const FontStyle style{request_.fontSize, bold};
    if (s.size() <= kMeasureChunk) return device_->MeasureText(s, style).width;
    float w = 0;
    for (std::size_t at = 0; at < s.size();) {
      std::size_t n = std::min(kMeasureChunk, s.size() - at);
      while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
      w += device_->MeasureText(s.substr(at, n), style).width;
      at += n;
    }
    return w;
  }

  const RichText& rich_;
  const TextLayoutRequest& request_;
  RenderDevice* device_;
  std::unordered_map<std::string_view, float> widths_[2];
};

enum class TokenKind { Word, Space, Newline };

TokenKind KindOf(char c) {
  return c == '\n'                 ? TokenKind::Newline
         : (c == ' ' || c == '\t') ? TokenKind::Space
                                   : TokenKind::Word;
}

// Calls f(kind, span) for each word, run of spaces and newline; '\r' is
// skipped and does not end a word.
template <typename F>
void ForEachToken(std::string_view text, std::size_t from, std::size_t to, F&& f) {
  std::size_t i = from;
  while (i < to) {
    if (text[i] == '\r') {
      ++i;
      continue;
    }
    const TokenKind kind = KindOf(text[i]);
    const std::size_t begin = i;
    i += CodePointLength(text, i);
    if (kind != TokenKind::Newline) {
      while (i < to && (text[i] == '\r' || KindOf(text[i]) == kind)) i += CodePointLength(text, i);
      // A '\r' at the end belongs to no token.
    }
    std::size_t end = i;
    while (end > begin + 1 && text[end - 1] == '\r') --end;
    f(kind, Span{begin, end});
  }
}

bool IsPathSeparator(char c) {
  return c == '/' || c == '\\';
}

// A word cut after each path separator that follows something else:
// "/home/me/Downloads" gives "/home/", "me/", "Downloads".
std::vector<Span> SplitAfterSeparators(std::string_view text, Span word) {
  std::vector<Span> parts;
  std::size_t partBegin = word.begin;
  bool partHasName = false;
  for (std::size_t i = word.begin; i < word.end;) {
    const std::size_t n = CodePointLength(text, i);
    if (text[i] == '\r') {
      i += n;
      continue;
    }
    const bool separator = IsPathSeparator(text[i]);
    i += n;
    if (separator && partHasName) {
      parts.push_back(Span{partBegin, i});
      partBegin = i;
      partHasName = false;
    } else if (!separator) {
      partHasName = true;
    }
  }
  if (partBegin < word.end) parts.push_back(Span{partBegin, word.end});
  return parts;
}

class LineBuilder {
 public:
  LineBuilder(const RichText& rich, const TextLayoutRequest& request, Measurer& measure)
      : text_(rich.visible), measure_(measure) {
    maxWidth_ =
        request.wrap ? std::max(0.0f, request.width) : std::numeric_limits<float>::infinity();
  }

  void Add(TokenKind kind, Span token) {
    switch (kind) {
      case TokenKind::Newline:
        hasPending_ = false;
        NewLine(token.end);
        lineWrapped_ = false;
        break;
      case TokenKind::Space:
        // Spaces where a line was wrapped vanish; others are kept, also at the
        // start of a paragraph.
        if (!hasPieces_ && lineWrapped_) break;
        if (!hasPieces_) {
          Append(token, measure_.Width(token));
        } else {
          pending_ = token;
          hasPending_ = true;
        }
        break;
      case TokenKind::Word:
        AddWord(token);
        break;
    }
  }

  std::vector<TextLine> Finish() {
    lines_.push_back(line_);
    return std::move(lines_);
  }
  bool BrokeWord() const { return brokeWord_; }

 private:
  void Append(Span span, float width) {
    if (!hasPieces_) line_.begin = static_cast<std::uint32_t>(span.begin);
    line_.end = static_cast<std::uint32_t>(span.end);
    line_.width += width;
    hasPieces_ = true;
  }

  void NewLine(std::size_t at) {
    lines_.push_back(line_);
    line_ = TextLine{};
    line_.begin = line_.end = static_cast<std::uint32_t>(at);
    hasPieces_ = false;
  }

  void NewWrappedLine(std::size_t at) {
    NewLine(at);
    lineWrapped_ = true;
    hasPending_ = false;
  }

  float PendingWidth() { return hasPending_ ? measure_.Width(pending_) : 0; }

  void AddWord(Span word) {
    const float w = measure_.Width(word);
    if (w > maxWidth_ + kEpsilon) {
      // A path too wide for any line breaks after its separators, as it reads.
      const std::vector<Span> parts = SplitAfterSeparators(text_, word);
      if (parts.size() > 1) {
        AddParts(parts);
        return;
      }
    }
    const float space = PendingWidth();
    if (!hasPieces_ || line_.width + space + w <= maxWidth_ + kEpsilon) {
      if (hasPieces_ && hasPending_) Append(pending_, space);
      hasPending_ = false;
      if (line_.width + w <= maxWidth_ + kEpsilon || w <= kEpsilon) {
        Append(word, w);
      } else {
        BreakWord(word);
      }
      return;
    }
    NewWrappedLine(word.begin);
    if (w <= maxWidth_ + kEpsilon) {
      Append(word, w);
    } else {
      BreakWord(word);
    }
  }

  // The parts of one word, glued: the first follows a pending space as a word
  // does, each later one goes on the line if it fits, else on the next; only
  // a part wider than a whole line breaks between code points.
  void AddParts(const std::vector<Span>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const float w = measure_.Width(parts[i]);
      const float space = i == 0 ? PendingWidth() : 0;
      if (!hasPieces_ || line_.width + space + w <= maxWidth_ + kEpsilon) {
        if (i == 0 && hasPieces_ && hasPending_) Append(pending_, space);
      } else {
        NewWrappedLine(parts[i].begin);
      }
      hasPending_ = false;
      if (w <= maxWidth_ + kEpsilon) {
        Append(parts[i], w);
      } else {
        BreakWord(parts[i]);
      }
    }
  }

  // A word wider than the line goes on in pieces of whole code points, at
  // least one per line.
  void BreakWord(Span word) {
    brokeWord_ = true;
    for (std::size_t i = word.begin; i < word.end;) {
      const std::size_t n = CodePointLength(text_, i);
      if (text_[i] == '\r') {
        i += n;
        continue;
      }
      const Span glyph{i, i + n};
      const float gw = measure_.Width(glyph);
      if (hasPieces_ && line_.width + gw > maxWidth_ + kEpsilon) NewWrappedLine(i);
      Append(glyph, gw);
      i += n;
    }
  }

  std::string_view text_;
  Measurer& measure_;
  float maxWidth_;
  std::vector<TextLine> lines_;
  TextLine line_;
  bool hasPieces_ = false;
  Span pending_;
  bool hasPending_ = false;
  bool lineWrapped_ = false;
  bool brokeWord_ = false;
};

bool SameStyle(const TextPiece& a, const TextPiece& b) {
  return a.bold == b.bold && a.hasColor == b.hasColor && a.color == b.color && a.link == b.link;
}

void RemeasureLine(std::vector<TextPiece>& pieces, float& width, Measurer& measure) {
  float x = 0;
  for (TextPiece& p : pieces) {
    p.x = x;
    p.width = measure.Plain(p.text, p.bold, false);
    x += p.width;
  }
  width = x;
}

void PopLastCodePoint(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

// Cuts the line until it and the ellipsis fit the width, then appends it.
void AddEllipsis(std::vector<TextPiece>& pieces, float& width, float maxWidth, Measurer& measure,
                 const TextLayoutRequest& request) {
  TextPiece style;
  style.bold = request.bold;
  if (!pieces.empty()) style = pieces.back();
  const float ellipsisWidth = measure.Plain(kEllipsis, style.bold);
  auto trimTrailingSpaces = [&] {
    while (!pieces.empty()) {
      std::string& t = pieces.back().text;
      while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
      if (!t.empty()) break;
      pieces.pop_back();
    }
  };
  trimTrailingSpaces();
  RemeasureLine(pieces, width, measure);
  while (!pieces.empty() && width + ellipsisWidth > maxWidth + kEpsilon) {
    TextPiece& last = pieces.back();
    PopLastCodePoint(last.text);
    if (last.text.empty()) pieces.pop_back();
    trimTrailingSpaces();
    RemeasureLine(pieces, width, measure);
  }
  TextPiece dots = style;
  dots.text = kEllipsis;
  dots.x = width;
  dots.width = ellipsisWidth;
  if (!pieces.empty() && SameStyle(pieces.back(), dots)) {
    pieces.back().text += kEllipsis;
    pieces.back().width += ellipsisWidth;
  } else {
    pieces.push_back(std::move(dots));
  }
  width += ellipsisWidth;
}

// The pieces of [begin, end), x from the line's start: words and spaces
// measured as the line breaker did, merged while the style holds. Stops after
// the first stretch that reaches toX; stretches ending before fromX are left
// out.
std::vector<TextPiece> MakePieces(const RichText& rich, Measurer& measure, Span line, float fromX,
                                  float toX, bool* whole) {
  std::vector<TextPiece> pieces;
  float x = 0;
  bool stopped = false, skipped = false;
  ForEachToken(rich.visible, line.begin, line.end, [&](TokenKind, Span token) {
    if (stopped) return;
    measure.ForEachPart(token, [&](std::string_view s, std::size_t r) {
      if (stopped) return;
      const bool bold = measure.Bold(r);
      // A long word goes on in measured chunks, so a line wider than the
      // screen stops near its edge.
      for (std::size_t at = 0; at < s.size() && !stopped;) {
        std::size_t n = std::min(s.size() - at, kMeasureChunk);
        while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
        const std::string_view part = s.substr(at, n);
        at += n;
        const float w = measure.Plain(part, bold);
        if (x + w < fromX) {
          x += w;
          skipped = true;
          continue;
        }
        const TextRun& run = rich.runs[r];
        TextPiece piece{std::string(part), bold, run.hasColor, run.color, run.link, x, w};
        if (!pieces.empty() && SameStyle(pieces.back(), piece)) {
          pieces.back().text += part;
          pieces.back().width += w;
        } else {
          pieces.push_back(std::move(piece));
        }
        x += w;
        if (x > toX) stopped = true;
      }
    });
  });
  if (whole) *whole = !stopped && !skipped;
  return pieces;
}

}  // namespace

float TextLayoutData::LineX(std::size_t line) const {
  return (request.width - lines[line].width) * AlignFactor(request.alignment, Axis::Horizontal);
}

TextLayoutData LayoutText(const RichText& rich, const TextLayoutRequest& request,
                          RenderDevice* device) {
  ++TextLayoutCounter();
  TextLayoutData out;
  out.request = request;
  Measurer measure(rich, request, device);
  out.lineHeight = measure.LineHeight();
  out.advance = out.lineHeight * std::max(0.0f, request.lineSpacing);
  if (rich.visible.empty()) return out;

  LineBuilder builder(rich, request, measure);
  ForEachToken(rich.visible, 0, rich.visible.size(),
               [&](TokenKind kind, Span token) { builder.Add(kind, token); });
  out.brokeWord = builder.BrokeWord();
  out.lines = builder.Finish();
  out.lines.shrink_to_fit();

  if (request.ellipsis) {
    bool cut = false;
    if (request.height > 0 && out.advance > 0) {
      const float fit = std::floor((request.height - out.lineHeight) / out.advance + kEpsilon) + 1;
      const std::size_t maxLines = static_cast<std::size_t>(std::max(1.0f, fit));
      if (out.lines.size() > maxLines) {
        out.lines.resize(maxLines);
        out.lines.shrink_to_fit();
        cut = true;
      }
    }
    const float maxWidth = std::max(0.0f, request.width);
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
      TextLine& line = out.lines[i];
      const bool last = i + 1 == out.lines.size();
      if ((last && cut) || line.width > maxWidth + kEpsilon) {
        // Only as much as can show is made: the cut lands before maxWidth.
        std::vector<TextPiece> pieces =
            MakePieces(rich, measure, Span{line.begin, line.end},
                       -std::numeric_limits<float>::infinity(), maxWidth + kEpsilon, nullptr);
        AddEllipsis(pieces, line.width, maxWidth, measure, request);
        out.cutLines.emplace_back(i, std::move(pieces));
        out.cut = true;
      }
    }
  }

  for (const TextLine& line : out.lines) out.width = std::max(out.width, line.width);
  out.height = out.lines.empty() ? 0 : out.LineY(out.lines.size() - 1) + out.lineHeight;
  return out;
}

std::vector<TextPiece> LinePieces(const RichText& rich, const TextLayoutData& layout,
                                  RenderDevice* device, std::size_t line, float fromX, float toX,
                                  bool* whole) {
  const float shift = layout.LineX(line);
  std::vector<TextPiece> pieces;
  const auto cut = std::find_if(layout.cutLines.begin(), layout.cutLines.end(),
                                [&](const auto& entry) { return entry.first == line; });
  if (cut != layout.cutLines.end()) {
    pieces = cut->second;
    if (whole) *whole = true;
  } else {
    Measurer measure(rich, layout.request, device);
    const TextLine& l = layout.lines[line];
    pieces = MakePieces(rich, measure, Span{l.begin, l.end}, fromX - shift, toX - shift, whole);
  }
  for (TextPiece& p : pieces) p.x += shift;
  return pieces;
}

}  // namespace UiDetail
}  // namespace Platform
