/*
 * Turns characters into bitmaps with FreeType and packs them into the shared GlyphAtlas. GetGlyph
 * looks in the font's own cache, then rasterises from its own face, then asks each fallback in
 * order, and at last draws the missing-glyph box. A fallback uses its own face but stores the
 * result in the cache of the font that asked. Cached texture coordinates hold for one atlas
 * generation only, so GetGlyph empties the cache when that number changes.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

namespace {

// Written by tools/hangul_font.py from the translations.
constexpr const char* kHangulFile = "FablewickHangul-Bold.ttf";

// Started once, on first use. A failure is remembered too: it is logged once, and Load returns
// null from then on.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Debug::LogError("FreeType could not start: no text will be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// Weak entries share a font without keeping it alive; when its last user lets go, the next Load
// opens the file again.
std::map<std::string, std::weak_ptr<Font>>& Loaded() {
  static std::map<std::string, std::weak_ptr<Font>> fonts;
  return fonts;
}

std::shared_ptr<Font>& Keep(const char* which) {
  // Default fonts stay loaded for the whole run: every Text without a font uses them.
  static std::map<std::string, std::shared_ptr<Font>> kept;
  return kept[which];
}

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  // The pixel size last set on the face, 0 before the first.
  int size = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::Font(std::string name) : Object(std::move(name)), face_(std::make_unique<Face>()) {}
// Defined here because destroying face_ needs the complete Face type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(path); it != loaded.end())
    if (auto f = it->second.lock()) return f;
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::filesystem::path file;
  std::string why;
  if (!ContentFile::Resolve(path, file, why)) {
    Debug::LogError("Font '" + path + "': " + why);
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Debug::LogError("Font '" + path + "': no such file (" + file.string() + ")");
    return nullptr;
  }
  auto font = std::make_shared<Font>(std::filesystem::path(path).stem().string());
  if (FT_New_Face(lib, file.string().c_str(), 0, &font->face_->face) != 0 || !font->face_->face) {
    // Keeps ~Face from releasing a face that never opened.
    font->face_->face = nullptr;
    Debug::LogError("Font '" + path + "': not a font file FreeType can read");
    return nullptr;
  }
  // Character lookups on this face then take Unicode code points.
  FT_Select_Charmap(font->face_->face, FT_ENCODING_UNICODE);
  // Only a font that opened is recorded, so a failed path is tried again at the next call.
  loaded[path] = font;
  // Neither Comic Neue nor the CJK font has Cyrillic (Russian): DejaVu comes
  // first, then the CJK font, then Hangul (Korean), which the CJK font lacks.
  const auto name = file.filename();
  // Keeps a standard fallback from listing itself or one that is tried before it: Comic Neue wants
  // all three, DejaVu the CJK and Hangul fonts, the CJK font only Hangul, and the Hangul font
  // none.
  font->wantsCyrillic_ =
      name != "DroidSansFallbackFull.ttf" && name != "DejaVuSans.ttf" && name != kHangulFile;
  font->wantsCjk_ = name != "DroidSansFallbackFull.ttf" && name != kHangulFile;
  font->wantsHangul_ = name != kHangulFile;
  return font;
}

void Font::LoadFallbacks() const {
  if (!wantsCyrillic_ && !wantsCjk_ && !wantsHangul_) return;
  const bool cyrillic = wantsCyrillic_, cjk = wantsCjk_, hangul = wantsHangul_;
  // Cleared before loading, so each fallback is tried once per font even when its file is missing.
  wantsCyrillic_ = wantsCjk_ = wantsHangul_ = false;
  if (cyrillic)
    if (auto f = CyrillicFallback()) fallbacks_.push_back(f);
  if (cjk)
    if (auto f = Fallback()) fallbacks_.push_back(f);
  if (hangul)
    if (auto f = HangulFallback()) fallbacks_.push_back(f);
}

const std::vector<std::shared_ptr<Font>>& Font::fallbackFonts() const {
  LoadFallbacks();
  return fallbacks_;
}

void Font::fallbackFonts(std::vector<std::shared_ptr<Font>> f) {
  // The given list replaces the standard fallbacks, so they must not be appended later.
  wantsCyrillic_ = wantsCjk_ = wantsHangul_ = false;
  fallbacks_ = std::move(f);
}

std::shared_ptr<Font> Font::Fallback() {
  auto& f = Keep("fallback");
  // A failed load leaves the kept entry null, and the next call tries again.
  if (!f) f = Load("fonts/DroidSansFallbackFull.ttf");
  return f;
}
std::shared_ptr<Font> Font::HangulFallback() {
  auto& f = Keep("hangul");
  if (!f) f = Load(std::string("fonts/") + kHangulFile);
  return f;
}
std::shared_ptr<Font> Font::CyrillicFallback() {
  auto& f = Keep("cyrillic");
  if (!f) f = Load("fonts/DejaVuSans.ttf");
  return f;
}
std::shared_ptr<Font> Font::Default() {
  auto& f = Keep("regular");
  if (!f) f = Load("fonts/ComicNeue-Regular.otf");
  return f;
}
std::shared_ptr<Font> Font::DefaultBold() {
  auto& f = Keep("bold");
  if (!f) f = Load("fonts/ComicNeue-Bold.otf");
  return f;
}

bool Font::HasCharacter(char32_t c) const {
  return face_->face && FT_Get_Char_Index(face_->face, c) != 0;
}

void Font::SetSize(int px) const {
  // A face has one current size, shared by everyone who rasterises from it, so each use sets it
  // first and a repeat costs nothing. The face must not be null.
  if (face_->size == px) return;
  FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
  face_->size = px;
}

Font::Metrics Font::GetMetrics(int px) {
  px = std::max(px, 1);
  if (auto it = metrics_.find(px); it != metrics_.end()) return it->second;
  Metrics m;
  if (face_->face) {
    SetSize(px);
    const FT_Size_Metrics& sm = face_->face->size->metrics;
    // FreeType gives these in 64ths of a pixel, so 1184 becomes 18.5. Its descender is negative
    // below the baseline and is turned positive here.
    m.ascender = sm.ascender / 64.0f;
    m.descender = -sm.descender / 64.0f;
    m.lineHeight = sm.height / 64.0f;
    if (m.lineHeight <= 0) m.lineHeight = m.ascender + m.descender;
  }
  // Without a usable face the metrics are estimated from the size: 20 px gives 16 above, 4 below
  // and a line height of 20.
  if (m.lineHeight <= 0) m = {px * 0.8f, px * 0.2f, static_cast<float>(px)};
  metrics_[px] = m;
  return m;
}

const Font::Glyph* Font::Rasterise(char32_t c, int px, const Font* requester) {
  FT_Face f = face_->face;
  if (!f) return nullptr;
  FT_UInt index = FT_Get_Char_Index(f, c);
  // Index 0 means the face lacks the character, and null lets GetGlyph try the next font. U+FFFD
  // is let through and draws this face's own missing-glyph box.
  if (index == 0 && c != 0xFFFD) return nullptr;
  SetSize(px);
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) != 0) return nullptr;
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  const FT_Bitmap& bm = f->glyph->bitmap;
  Glyph g;
  g.advance = f->glyph->advance.x / 64.0f;
  g.left = f->glyph->bitmap_left;
  g.top = f->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.source = this;
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  GlyphAtlas::Slot slot;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY ||
      !atlas.Add(g.width, g.height, bm.buffer, bm.pitch, slot)) {
    g.width = g.height = 0;  // too big for the atlas (or an odd bitmap): advance only
  }
  // The atlas size is read after Add, which may have changed it. A slot at x 128 in an atlas 1024
  // wide gives 0.125.
  g.uvMin = {slot.x / float(atlas.width()), slot.y / float(atlas.height())};
  g.uvMax = {(slot.x + slot.width) / float(atlas.width()),
             (slot.y + slot.height) / float(atlas.height())};
  // The character sits above the 16 bits of the size: 'A' (0x41) at 32 px gives 0x410020. GetGlyph
  // must build the same key.
  auto key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(px & 0xFFFF);
  Font* owner = const_cast<Font*>(requester);
  // Map elements do not move when the table grows, so the pointer holds until the asking font's
  // cache is cleared.
  return &(owner->glyphs_[key] = g);
}

const Font::Glyph& Font::GetGlyph(char32_t c, int px) {
  // The upper bound also keeps the size within the key's 16 bits.
  px = std::clamp(px, 1, 1024);
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  if (atlasGeneration_ != atlas.generation()) {
    glyphs_.clear();
    atlasGeneration_ = atlas.generation();
  }
  auto key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(px & 0xFFFF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const Glyph* g = Rasterise(c, px, this);
  // Fallbacks load only once this face has failed to supply a glyph.
  if (!g) LoadFallbacks();
  for (std::size_t i = 0; !g && i < fallbacks_.size(); ++i)
    if (fallbacks_[i]) g = fallbacks_[i]->Rasterise(c, px, this);
  if (!g) {
    // Nobody has it: draw this font's missing-glyph box, as the platform does.
    FT_Face f = face_->face;
    if (f) {
      SetSize(px);
      Glyph box;
      if (FT_Load_Glyph(f, 0, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        box.advance = f->glyph->advance.x / 64.0f;
        box.left = f->glyph->bitmap_left;
        box.top = f->glyph->bitmap_top;
        GlyphAtlas::Slot slot;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
            atlas.Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch,
                      slot)) {
          box.width = slot.width;
          box.height = slot.height;
          box.uvMin = {slot.x / float(atlas.width()), slot.y / float(atlas.height())};
          box.uvMax = {(slot.x + slot.width) / float(atlas.width()),
                       (slot.y + slot.height) / float(atlas.height())};
        }
      }
      box.source = this;
      // Stored under the character itself, so the fallbacks are not searched again while the cache
      // lasts. If Add changed the atlas generation, the next call notices.
      return glyphs_[key] = box;
    }
    return glyphs_[key] = Glyph{};
  }
  // A growth or clearing of the atlas during this call moved every other slot;
  // the glyph just placed is already where the new atlas has it.
  if (atlasGeneration_ != atlas.generation()) {
    // Copied first, because g points into the cache that is about to be cleared.
    Glyph keep = *g;
    glyphs_.clear();
    atlasGeneration_ = atlas.generation();
    return glyphs_[key] = keep;
  }
  return *g;
}

}  // namespace engine
