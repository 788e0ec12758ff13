#pragma once
// Text: UTF-8 text drawn in its rectangle with a Font (the default UI font
// when none is set; characters it lacks come from the CJK fallback). Lines
// break at '\n' and, with Wrap, between words or between CJK characters to
// fit the width; alignment places the block and each line. Glyphs are
// rasterised at fontSize times the canvas scale for crisp pixels. The layout
// is cached and rebuilt only when the text, its style, its rectangle, the
// canvas scale or the glyph atlas changed. Invalid UTF-8 shows U+FFFD.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

class Text : public Graphic {
 public:
  enum class FontStyle { Normal = 0, Bold = 1 };
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
  enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

  Text() = default;
  Text(const Text&) = default;

  const std::string& text() const { return text_; }
  void text(std::string s);
  const std::shared_ptr<Font>& font() const { return font_; }
  void font(std::shared_ptr<Font> f);
  int fontSize() const { return fontSize_; }
  void fontSize(int s);
  FontStyle fontStyle() const { return fontStyle_; }
  void fontStyle(FontStyle s);
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void horizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void verticalOverflow(VerticalWrapMode m);
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float s);
  /// Shrinks the size (down to resizeTextMinSize) until the text fits.
  bool resizeTextForBestFit() const { return bestFit_; }
  void resizeTextForBestFit(bool on);
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// Width of the longest line without wrapping, and height of the text
  /// wrapped to the current width, in canvas units.
  float preferredWidth();
  float preferredHeight();
  /// Lines in the current layout.
  int lineCount();

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& r) override;
  bool NeedsRebuild() const override;

 private:
  struct Line {
    std::size_t begin, end;  // code point range, trailing spaces excluded
    float width;
  };
  Font* ResolveFont() const;
  float Scale() const;
  void BreakLines(const std::u32string& cps, Font& font, int px, float maxWidth,
                  std::vector<Line>& lines);

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  bool bestFit_ = false;

  // What the cached layout was built for.
  unsigned builtGeneration_ = 0;
  float builtScale_ = 0;
  int lineCount_ = 0;
};

/// Decodes UTF-8; each invalid or truncated sequence becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine
