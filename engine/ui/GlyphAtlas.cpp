/*
 * Packs glyph bitmaps into one square alpha image and copies it to a texture on request. Add seeks
 * a place on the shelves; when there is none it doubles the image or, at full size, empties it,
 * then tries again. Every change widens the range of dirty rows and raises the version; texture()
 * converts just that range, so many Adds between two calls cost one Apply.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into neighbours
}

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : size_(initialSize), maxSize_(std::max(initialSize, maxSize)) {
  pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
}

void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelves_.clear();
  nextShelfY_ = 0;
  ++version_;
  ++generation_;
  dirtyMin_ = 0, dirtyMax_ = size_ - 1;
}

// Takes the first shelf that suits. A glyph 9 high needs 10 with padding and goes on shelves 10 to
// 14 high (10 * 10 >= 14 * 7); otherwise it opens a new shelf of exactly its own height.
bool GlyphAtlas::Place(int w, int h, Slot& slot) {
  int pw = w + kPadding, ph = h + kPadding;
  for (auto& s : shelves_) {
    // A shelf takes glyphs up to its height, but not much smaller ones (they would waste it).
    if (ph <= s.height && ph * 10 >= s.height * 7 && s.x + pw <= size_) {
      slot = {s.x, s.y, w, h};
      s.x += pw;
      return true;
    }
  }
  if (nextShelfY_ + ph <= size_ && pw <= size_) {
    shelves_.push_back({nextShelfY_, ph, pw});
    slot = {0, nextShelfY_, w, h};
    nextShelfY_ += ph;
    return true;
  }
  return false;
}

void GlyphAtlas::Grow() {
  int bigger = size_ * 2;
  std::vector<std::uint8_t> p(static_cast<std::size_t>(bigger) * bigger, 0);
  // Rows are copied singly because the row length changes. Slots keep their pixel positions, so
  // the shelves stay valid and simply gain room.
  for (int y = 0; y < size_; ++y)
    std::memcpy(&p[static_cast<std::size_t>(y) * bigger],
                &pixels_[static_cast<std::size_t>(y) * size_], size_);
  pixels_ = std::move(p);
  size_ = bigger;
  ++generation_;  // UVs are fractions of the size: every one changed
  ++version_;
  dirtyMin_ = 0, dirtyMax_ = size_ - 1;
}

bool GlyphAtlas::Add(int w, int h, const std::uint8_t* rows, int pitch, Slot& slot) {
  // Blank glyphs such as a space succeed with an empty slot and use no room.
  if (w <= 0 || h <= 0) {
    slot = {};
    return true;
  }
  if (w + kPadding > maxSize_ || h + kPadding > maxSize_) return false;
  // This ends because the check above ensures the glyph fits an empty atlas of full size.
  while (!Place(w, h, slot)) {
    if (size_ < maxSize_)
      Grow();
    else
      Clear();
  }
  for (int r = 0; r < h; ++r) {
    // Bitmap rows come top first; the atlas stores the bottom row first.
    int ay = slot.y + (h - 1 - r);
    std::memcpy(&pixels_[static_cast<std::size_t>(ay) * size_ + slot.x], rows + r * pitch, w);
  }
  // A maximum below the minimum means no dirty rows, so the range then starts at this slot.
  dirtyMin_ = dirtyMax_ < dirtyMin_ ? slot.y : std::min(dirtyMin_, slot.y);
  dirtyMax_ = std::max(dirtyMax_, slot.y + h - 1);
  ++version_;
  return true;
}

const std::shared_ptr<Texture2D>& GlyphAtlas::texture() {
  if (!texture_) {
    texture_ = std::make_shared<Texture2D>(size_, size_, "GlyphAtlas");
    texture_->wrapMode(TextureWrapMode::Clamp);
    // A new texture has nothing yet: all rows are dirty, and version 0 differs from version_,
    // which starts at 1.
    dirtyMin_ = 0, dirtyMax_ = size_ - 1;
    textureVersion_ = 0;
  }
  if (textureVersion_ == version_) return texture_;
  if (texture_->width() != size_) {
    texture_->Reinitialize(size_, size_);
    dirtyMin_ = 0, dirtyMax_ = size_ - 1;
  }
  auto& rgba = texture_->rawData();
  for (int y = std::max(dirtyMin_, 0); y <= std::min(dirtyMax_, size_ - 1); ++y) {
    const std::uint8_t* src = &pixels_[static_cast<std::size_t>(y) * size_];
    std::uint8_t* dst = &rgba[static_cast<std::size_t>(y) * size_ * 4];
    for (int x = 0; x < size_; ++x, dst += 4) {
      dst[0] = dst[1] = dst[2] = 255;
      dst[3] = src[x];
    }
  }
  dirtyMin_ = 0, dirtyMax_ = -1;
  texture_->Apply();
  textureVersion_ = version_;
  return texture_;
}

}  // namespace engine
