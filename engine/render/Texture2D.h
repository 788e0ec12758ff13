#pragma once
// Texture2D: an RGBA 8-bit image kept in memory, rows bottom to top (row 0 is
// the bottom of the picture, as the screen's origin). SetPixel/ReadPixels/
// LoadImage change the memory copy; Apply sends it to the GPU.
//
// ReadPixels copies from the active render texture (RenderTexture::active(),
// or the screen when none is active) on the current renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, std::string name = "Texture2D");
  Texture2D(const Texture2D&) = default;

  /// Loads a PNG file (relative paths under the content folder); null and one
  /// error line when it is missing or not a PNG.
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  /// A shared 1x1 white texture (what an unset texture property samples).
  static std::shared_ptr<Texture2D> whiteTexture();

  Color GetPixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, const Color& c);
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& colors);
  /// Raw RGBA bytes, 4 per pixel, rows bottom to top.
  const std::vector<std::uint8_t>& GetRawTextureData() const { return pixels_; }
  std::vector<std::uint8_t>& rawData() { return pixels_; }
  /// Resizes (contents cleared to transparent black).
  void Reinitialize(int width, int height);

  /// Copies rect of the active render target into this texture at (destX,
  /// destY); the part outside either is skipped.
  void ReadPixels(const Rect& source, int destX, int destY);
  /// Sends the memory copy to the GPU on the next draw.
  void Apply();

  /// The longest side LoadImage decodes; larger pictures are refused unread.
  static constexpr unsigned kMaxImageSide = 8192;

  /// PNG bytes of the picture (fast setting: level 1, the Sub filter).
  std::vector<std::uint8_t> EncodeToPNG() const;
  /// Writes the picture as a PNG file through AtomicFile (whole or not at
  /// all, never through a link); false and why (one phrase) when it fails.
  bool SavePNG(const std::string& path, std::string& why) const;
  /// PNG bytes of width x height RGBA pixels (rows bottom to top); empty when
  /// the sizes do not match or encoding fails. Touches no engine state and
  /// logs nothing, so it may run on any thread.
  static std::vector<std::uint8_t> EncodePNG(int width, int height,
                                             const std::vector<std::uint8_t>& rgba);

  /// The same encoding a slice of rows at a time, for a caller that spreads
  /// it over frames where it has no worker thread. rgba must outlive it.
  class PngEncoding {
   public:
    PngEncoding(int width, int height, const std::vector<std::uint8_t>& rgba);
    ~PngEncoding();
    PngEncoding(const PngEncoding&) = delete;
    PngEncoding& operator=(const PngEncoding&) = delete;
    /// Encodes up to rows more rows; true once the picture is complete or
    /// encoding failed (then Take gives nothing).
    bool Step(int rows);
    /// The PNG bytes once Step said true; empty on failure.
    std::vector<std::uint8_t> Take();

   private:
    struct State;
    std::unique_ptr<State> state_;
  };
  /// Replaces size and pixels with a decoded PNG; false (nothing changed) and
  /// one error line when the bytes are not a PNG.
  bool LoadImage(const std::vector<std::uint8_t>& png);
  /// The same without logging: false and why (damaged, too large, not a PNG).
  bool LoadImage(const std::vector<std::uint8_t>& png, std::string& why);

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
