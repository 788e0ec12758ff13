#pragma once
// GlyphAtlas: one alpha-only image, shared by every Font, holding rasterised
// glyphs packed in shelves. Rows run bottom to top (row 0 is the bottom), as
// in textures. When it is full it grows (up to maxSize), and past that it is
// emptied; either way generation() changes and every cached glyph position
// must be looked up again. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;

class GlyphAtlas {
 public:
  struct Slot {
    int x = 0, y = 0, width = 0, height = 0;
  };

  static GlyphAtlas& Shared();

  GlyphAtlas(int initialSize = 512, int maxSize = 2048);

  /// Copies an alpha bitmap (rows top to bottom, pitch bytes apart) into a free
  /// place. False when it does not fit even in a full-size empty atlas.
  bool Add(int width, int height, const std::uint8_t* rows, int pitch, Slot& slot);
  void Clear();

  int width() const { return size_; }
  int height() const { return size_; }
  /// size * size alpha bytes, rows bottom to top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint8_t alpha(int x, int y) const { return pixels_[y * size_ + x]; }
  /// Bumped on every change of pixels (the GPU copy refreshes then).
  std::uint64_t version() const { return version_; }
  /// Bumped when slots move or vanish (growth, clearing).
  unsigned generation() const { return generation_; }
  /// The atlas as a texture for the renderer: white, with the glyphs' alpha;
  /// brought up to date (only the rows that changed) on each call.
  const std::shared_ptr<Texture2D>& texture();

 private:
  struct Shelf {
    int y, height, x;
  };
  bool Place(int w, int h, Slot& slot);
  void Grow();

  int size_;
  int maxSize_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::uint64_t version_ = 1;
  unsigned generation_ = 1;
  // Rows changed since the texture was last brought up to date.
  int dirtyMin_ = 0, dirtyMax_ = -1;
  std::shared_ptr<Texture2D> texture_;
  std::uint64_t textureVersion_ = 0;
};

}  // namespace engine
