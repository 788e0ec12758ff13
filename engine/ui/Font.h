#pragma once
// Font: a FreeType face whose glyphs are rasterised on demand, per pixel
// size, into the shared GlyphAtlas. A character the face lacks is taken from
// its fallback fonts in order; every loaded font falls back to the CJK font
// shipped in content/fonts, so Chinese text draws with any font. Fonts are
// loaded once per path and shared. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Font : public Object {
 public:
  struct Glyph {
    float advance = 0;          // pixels
    int left = 0, top = 0;      // bitmap offset from the pen (top: above the baseline)
    int width = 0, height = 0;  // bitmap pixels
    Vector2 uvMin{0}, uvMax{0};
    const Font* source = nullptr;  // the font that had the character
  };
  struct Metrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below (positive)
    float lineHeight = 0;
  };

  /// The font at path (relative paths under the content folder), shared; null
  /// and one error line when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// The UI's Latin font ("fonts/ComicNeue-Regular.otf") and its bold face.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();
  /// The CJK fallback ("fonts/DroidSansFallbackFull.ttf").
  static std::shared_ptr<Font> Fallback();
  /// The Cyrillic and Greek fallback ("fonts/DejaVuSans.ttf"), tried before the CJK one.
  static std::shared_ptr<Font> CyrillicFallback();
  /// Hangul (Korean), which the CJK font lacks: the syllables the game's texts use.
  static std::shared_ptr<Font> HangulFallback();

  ~Font() override;
  Font(const Font&) = delete;

  /// The fonts tried for characters this one lacks; the standard ones load on
  /// first need (the CJK font is large).
  const std::vector<std::shared_ptr<Font>>& fallbackFonts() const;
  void fallbackFonts(std::vector<std::shared_ptr<Font>> f);
  /// Whether this face itself has a glyph for c.
  bool HasCharacter(char32_t c) const;

  /// The glyph for c at a pixel size, from this font or a fallback (the
  /// replacement box of this font when none has it). The reference stays valid
  /// until the next call that rasterises.
  const Glyph& GetGlyph(char32_t c, int pixelSize);
  Metrics GetMetrics(int pixelSize);

  explicit Font(std::string name);

 private:
  struct Face;
  const Glyph* Rasterise(char32_t c, int pixelSize, const Font* requester);
  void SetSize(int pixelSize) const;
  void LoadFallbacks() const;

  std::unique_ptr<Face> face_;
  mutable std::vector<std::shared_ptr<Font>> fallbacks_;
  mutable bool wantsCyrillic_ = false, wantsCjk_ = false, wantsHangul_ = false;  // not loaded yet
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, Metrics> metrics_;
  unsigned atlasGeneration_ = 0;
};

}  // namespace engine
