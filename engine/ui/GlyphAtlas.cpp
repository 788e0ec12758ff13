#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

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
}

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
  for (int y = 0; y < size_; ++y)
    std::memcpy(&p[static_cast<std::size_t>(y) * bigger],
                &pixels_[static_cast<std::size_t>(y) * size_], size_);
  pixels_ = std::move(p);
  size_ = bigger;
  ++generation_;  // UVs are fractions of the size: every one changed
  ++version_;
}

bool GlyphAtlas::Add(int w, int h, const std::uint8_t* rows, int pitch, Slot& slot) {
  if (w <= 0 || h <= 0) {
    slot = {};
    return true;
  }
  if (w + kPadding > maxSize_ || h + kPadding > maxSize_) return false;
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
  ++version_;
  return true;
}

}  // namespace engine
