/*
 * Decodes UTF-8, breaks it into lines and emits a quad for each shown glyph that has a bitmap,
 * with uvs from a shared atlas. Layout works in scaled pixels (units times canvas scale), and
 * results are divided by the scale at the end. Setters mark the mesh dirty; OnPopulateMesh does
 * the work and records the scale and atlas generation it used, which NeedsRebuild compares with
 * the current ones. The preferred sizes run BreakLines themselves and leave the mesh alone.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An invalid sequence yields U+FFFD for its first byte and decoding resumes at the next one, so
// damage cannot swallow valid characters behind it: E2 41 gives U+FFFD and then 'A'.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    // The high bits of the lead byte give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte; each later byte adds six. C3 A9 gives (3 << 6) |
    // 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are invalid too.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces: a line may break between any two characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF01 || c == 0xFF1F || c == 0xFF09 ||
         c == 0x300D || c == 0x300F || c == 0xFF1A || c == 0xFF1B || c == ',' || c == '.' ||
         c == '!' || c == '?' || c == ')';
}

}  // namespace

void Text::text(std::string s) {
  if (s == text_) return;
  text_ = std::move(s);
  SetVerticesDirty();
}
void Text::font(std::shared_ptr<Font> f) {
  font_ = std::move(f);
  SetVerticesDirty();
}
void Text::fontSize(int s) {
  // Size 0 is allowed and draws nothing unless best fit picks the size.
  fontSize_ = std::clamp(s, 0, 512);
  SetVerticesDirty();
}
void Text::fontStyle(FontStyle s) {
  fontStyle_ = s;
  SetVerticesDirty();
}
void Text::alignment(TextAnchor a) {
  alignment_ = a;
  SetVerticesDirty();
}
void Text::horizontalOverflow(HorizontalWrapMode m) {
  horizontalOverflow_ = m;
  SetVerticesDirty();
}
void Text::verticalOverflow(VerticalWrapMode m) {
  verticalOverflow_ = m;
  SetVerticesDirty();
}
void Text::lineSpacing(float s) {
  lineSpacing_ = std::isfinite(s) ? s : 1.0f;
  SetVerticesDirty();
}
void Text::resizeTextForBestFit(bool on) {
  bestFit_ = on;
  SetVerticesDirty();
}

Font* Text::ResolveFont() const {
  if (font_) return font_.get();
  auto f = fontStyle_ == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
  return f.get();
}

float Text::Scale() const {
  return canvasScale();
}

bool Text::NeedsRebuild() const {
  return builtGeneration_ != GlyphAtlas::Shared().generation() || builtScale_ != Scale();
}

// Breaks greedily in one pass into half-open ranges of cps, leaving trailing spaces out of range
// and width. lastBreak is the latest index where a new line may start; with none, the line is cut
// at the character that overflows. Even empty input gives one line.
void Text::BreakLines(const std::u32string& cps, Font& font, int px, float maxWidth,
                      std::vector<Line>& lines) {
  lines.clear();
  std::vector<float> adv(cps.size(), 0);
  for (std::size_t i = 0; i < cps.size(); ++i)
    if (cps[i] != '\n' && cps[i] != '\r') adv[i] = font.GetGlyph(cps[i], px).advance;
  auto push = [&](std::size_t b, std::size_t e) {
    std::size_t end = e;
    while (end > b && IsSpace(cps[end - 1])) --end;
    float w = 0;
    for (std::size_t k = b; k < end; ++k) w += adv[k];
    lines.push_back({b, end, w});
  };
  std::size_t start = 0, lastBreak = std::string::npos;
  float width = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == '\n') {
      push(start, i);
      start = i + 1, width = 0, lastBreak = std::string::npos;
      continue;
    }
    if (IsCjk(c) && i > start && !NoBreakBefore(c)) lastBreak = i;
    // A space does not trigger a wrap, as push trims it. Requiring i > start makes each line
    // consume at least one character, however small maxWidth is.
    if (i > start && !IsSpace(c) && width + adv[i] > maxWidth) {
      std::size_t cut = (lastBreak != std::string::npos && lastBreak > start) ? lastBreak : i;
      push(start, cut);
      start = cut;
      while (start < i && IsSpace(cps[start])) ++start;
      // Characters between the cut and i move to the new line, so their width is counted again.
      // For "aa bb" with advances of 10 and maxWidth 45, the second b overflows, the cut is at 3
      // and width restarts at 10.
      width = 0;
      for (std::size_t k = start; k < i; ++k) width += adv[k];
      lastBreak = std::string::npos;
    }
    width += adv[i];
    if (IsSpace(c) || (IsCjk(c) && !(i + 1 < cps.size() && NoBreakBefore(cps[i + 1]))))
      lastBreak = i + 1;
  }
  push(start, cps.size());
}

void Text::OnPopulateMesh(UIMesh& mesh, const Rect& r) {
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  mesh.atlas = &atlas;
  float scale = Scale();
  // Recorded before the early returns, or NeedsRebuild could stay true for an empty text.
  builtScale_ = scale;
  builtGeneration_ = atlas.generation();
  lineCount_ = 0;
  Font* font = ResolveFont();
  if (!font || text_.empty()) return;

  std::u32string cps = DecodeUtf8(text_);
  float W = r.width * scale, H = r.height * scale;
  bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  float maxWidth = wrap ? W : std::numeric_limits<float>::infinity();
  std::vector<Line> lines;

  int size = fontSize_;
  if (bestFit_) {
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    // Tries sizes from the largest down and takes the smallest untested. Width is checked even
    // when wrapping, since a single character can be wider than the box.
    for (size = std::max(resizeTextMaxSize, lo); size > lo; --size) {
      int px = std::max(1, static_cast<int>(std::lround(size * scale)));
      BreakLines(cps, *font, px, maxWidth, lines);
      float lineH = font->GetMetrics(px).lineHeight * lineSpacing_;
      float widest = 0;
      for (auto& l : lines) widest = std::max(widest, l.width);
      if (lines.size() * lineH <= H && widest <= W) break;
    }
  }
  if (size <= 0) return;
  int px = std::max(1, static_cast<int>(std::lround(size * scale)));

  // Fetching glyphs can change the atlas and outdate uvs already stored in quads. One retry is
  // allowed; the limit keeps a text that changes the atlas on each pass from looping forever.
  for (int attempt = 0; attempt < 2; ++attempt) {
    unsigned generation = atlas.generation();
    mesh.quads.clear();
    BreakLines(cps, *font, px, maxWidth, lines);
    Font::Metrics m = font->GetMetrics(px);
    float lineH = m.lineHeight * lineSpacing_;
    std::size_t shown = lines.size();
    // With H 50 and lineH 20 two lines show; the 0.01 keeps rounding error from dropping a line
    // that fits exactly. A lineH of 0 or less skips the division.
    if (verticalOverflow_ == VerticalWrapMode::Truncate && lineH > 0) {
      // Lines that do not fit are dropped, but the first always shows: an empty
      // label is worse than one that overhangs its box a little.
      auto fit = static_cast<std::size_t>(std::floor((H + 0.01f) / lineH));
      shown = std::clamp<std::size_t>(fit, 1, lines.size());
    }
    lineCount_ = static_cast<int>(shown);
    float total = shown * lineH;
    // Moves the block down by a share of the spare height: a factor of 0.5 with H 100 and total 40
    // starts it 30 below the top. The spare is negative when the text overhangs.
    float top = r.yMax() * scale - (H - total) * AnchorFromTop(alignment_);
    float lead = (m.lineHeight - (m.ascender + m.descender)) * 0.5f;
    for (std::size_t li = 0; li < shown; ++li) {
      const Line& line = lines[li];
      // Baseline and starting pen are rounded to whole pixels before the division by scale, which
      // keeps lines on the pixel grid.
      float baseline = std::round(top - lead - m.ascender - li * lineH);
      float pen = std::round(r.xMin() * scale + (W - line.width) * AnchorX(alignment_));
      for (std::size_t k = line.begin; k < line.end; ++k) {
        const Font::Glyph& g = font->GetGlyph(cps[k], px);
        // A glyph without a bitmap still advances the pen.
        if (g.width > 0 && g.height > 0) {
          float x0 = (pen + g.left) / scale, x1 = (pen + g.left + g.width) / scale;
          float y1 = (baseline + g.top) / scale, y0 = (baseline + g.top - g.height) / scale;
          UIMesh::Quad q;
          q.position[0] = {x0, y0};
          q.position[1] = {x0, y1};
          q.position[2] = {x1, y1};
          q.position[3] = {x1, y0};
          q.uv[0] = {g.uvMin.x, g.uvMin.y};
          q.uv[1] = {g.uvMin.x, g.uvMax.y};
          q.uv[2] = {g.uvMax.x, g.uvMax.y};
          q.uv[3] = {g.uvMax.x, g.uvMin.y};
          mesh.quads.push_back(q);
        }
        pen += g.advance;
      }
    }
    // The atlas grew or was emptied while this text filled it: lay out again.
    if (atlas.generation() == generation) break;
  }
  // Replaces the value recorded at the start, as layout itself may have changed the atlas and
  // NeedsRebuild would then be true straight after a build.
  builtGeneration_ = atlas.generation();
}

float Text::preferredWidth() {
  Font* font = ResolveFont();
  if (!font || text_.empty()) return 0;
  float scale = Scale();
  int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  std::vector<Line> lines;
  BreakLines(DecodeUtf8(text_), *font, px, std::numeric_limits<float>::infinity(), lines);
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, l.width);
  return widest / scale;
}

float Text::preferredHeight() {
  Font* font = ResolveFont();
  if (!font || text_.empty()) return 0;
  float scale = Scale();
  int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  RectTransform* rt = rectTransform();
  // Wrapping uses the current width, so settle the width before asking for the height.
  float w = rt ? rt->rect().width * scale : 0;
  bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  std::vector<Line> lines;
  BreakLines(DecodeUtf8(text_), *font, px, wrap ? w : std::numeric_limits<float>::infinity(),
             lines);
  return lines.size() * font->GetMetrics(px).lineHeight * lineSpacing_ / scale;
}

int Text::lineCount() {
  mesh();
  // Counts the lines left after truncation, and is 0 for an empty text.
  return lineCount_;
}

}  // namespace engine
