#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"

namespace engine {
namespace {
// Clamps first, so out-of-range input cannot wrap in the byte, then rounds to nearest: 0.5 gives
// 127.5 and is stored as 128.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int w, int h, std::string name) : Texture(std::move(name)) {
  Reinitialize(w, h);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  std::filesystem::path file;
  std::string why;
  if (!ContentFile::Resolve(path, file, why)) {
    Debug::LogError("Texture '" + path + "' could not be loaded: " + why);
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Texture '" + file.string() + "' could not be loaded: no such file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // The 1x1 size is a placeholder; LoadImage replaces both size and pixels. The file name without
  // folder and extension becomes the texture's name.
  auto tex = std::make_shared<Texture2D>(1, 1, file.stem().string());
  if (!tex->LoadImage(bytes)) {
    Debug::LogError("Texture '" + file.string() + "' could not be loaded: not a PNG file");
    return nullptr;
  }
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  static std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, "White");
    t->SetPixel(0, 0, Color::white());
    return t;
  }();
  return white;
}

// Sizes below 1 become 1, so there is at least one pixel. GetPixel relies on that, since its clamp
// needs an upper bound of 0 or more.
void Texture2D::Reinitialize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  Changed();
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Writes outside the picture are dropped, unlike reads, which clamp to the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  // A wrong count rejects the whole call before any pixel is written, and keeps the index below
  // inside colors.
  if (colors.size() != static_cast<std::size_t>(width_) * height_) {
    Debug::LogError("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                    std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      SetPixel(x, y, colors[static_cast<std::size_t>(y) * width_ + x]);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  RenderModule* rm = RenderModule::Current();
  if (!rm) {
    Debug::LogError("Texture2D::ReadPixels: no renderer is running");
    return;
  }
  // Null stands for the screen, both for the size here and in the device call below.
  RenderTexture* src = RenderTexture::active();
  int srcW = src ? src->width() : rm->screenWidth();
  int srcH = src ? src->height() : rm->screenHeight();
  // Clip the source rectangle to the target and the destination to this texture.
  int x0 = static_cast<int>(source.x), y0 = static_cast<int>(source.y);
  int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  // A source edge below 0 shrinks the copy and shifts the destination by the same amount. With x0
  // = -10, w = 50 and destX = 0 the result is x0 = 0, w = 40, destX = 10.
  if (x0 < 0) w += x0, destX -= x0, x0 = 0;
  if (y0 < 0) h += y0, destY -= y0, y0 = 0;
  // The mirror case, run after the source is clipped: destX = -5 cuts 5 columns from w and starts
  // reading 5 columns further right.
  if (destX < 0) w += destX, x0 -= destX, destX = 0;
  if (destY < 0) h += destY, y0 -= destY, destY = 0;
  // With both origins now at 0 or above, the size is limited by what is left of the source and of
  // this texture. A result of 0 or less means they do not overlap.
  w = std::min({w, srcW - x0, width_ - destX});
  h = std::min({h, srcH - y0, height_ - destY});
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  rm->device().ReadPixels(src, x0, y0, w, h, rows.data());
  // The rows arrive packed at w pixels each, but this texture's rows are width_ pixels apart, so
  // each row is copied to its own offset.
  for (int r = 0; r < h; ++r)
    std::memcpy(&pixels_[(static_cast<std::size_t>(destY + r) * width_ + destX) * 4],
                &rows[static_cast<std::size_t>(r) * w * 4], static_cast<std::size_t>(w) * 4);
}

void Texture2D::Apply() {
  Changed();
}

namespace {
// Appends each chunk libpng produces to the vector that EncodePNG registered as the io pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t len) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + len);
}
void PngFlush(png_structp) {}

struct PngReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
};
void PngRead(png_structp png, png_bytep data, png_size_t len) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (r->pos + len > r->bytes->size()) png_error(png, "truncated PNG");
  std::memcpy(data, r->bytes->data() + r->pos, len);
  r->pos += len;
}
void PngWarn(png_structp, png_const_charp) {}
void PngFail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// libpng reports failures by a long jump back into these, which hold
// nothing with a destructor: the jump skips no C++ clean-up (and WebAssembly's
// exceptions, in the browser build, allow setjmp only in such functions).
// Each answers false when libpng failed.
bool PngWriteHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                    std::vector<std::uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, PngWrite, PngFlush);
  // Level 1 with only the Sub filter: photos must encode within a frame or two.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  return true;
}

// Rows first to last of rgba (stored bottom to top, written top to bottom).
bool PngWriteRows(png_structp png, const std::uint8_t* rgba, int width, int height, int first,
                  int last) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = first; y < last; ++y)
    png_write_row(
        png, const_cast<png_bytep>(rgba + static_cast<std::size_t>(height - 1 - y) * width * 4));
  return true;
}

bool PngWriteEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

bool PngReadHeader(png_structp png, png_infop info, PngReader* reader, png_uint_32* width,
                   png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reader, PngRead);
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return true;
}

// Decodes to 8-bit RGBA into rows (set up for the header's size).
bool PngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  int bitDepth = png_get_bit_depth(png, info);
  int type = png_get_color_type(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}
}  // namespace

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> out = EncodePNG(width_, height_, pixels_);
  if (out.empty()) Debug::LogError("Texture2D::EncodeToPNG failed");
  return out;
}

bool Texture2D::SavePNG(const std::string& path, std::string& why) const {
  const std::vector<std::uint8_t> png = EncodeToPNG();
  why = "the picture could not be encoded";
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  return !png.empty() && AtomicFile::Write(path, bytes, &why);
}

std::vector<std::uint8_t> Texture2D::EncodePNG(int width, int height,
                                               const std::vector<std::uint8_t>& rgba) {
  PngEncoding encoding(width, height, rgba);
  encoding.Step(height);
  return encoding.Take();
}

struct Texture2D::PngEncoding::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0, next = 0;
  bool failed = false;
  std::vector<std::uint8_t> out;
};

Texture2D::PngEncoding::PngEncoding(int width, int height, const std::vector<std::uint8_t>& rgba)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    s.failed = true;
    return;
  }
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  s.rgba = rgba.data();
  s.width = width;
  s.height = height;
  s.out.reserve(rgba.size() / 4);
  s.failed = !s.png || !s.info ||
             !PngWriteHeader(s.png, s.info, static_cast<png_uint_32>(width),
                             static_cast<png_uint_32>(height), &s.out);
}

Texture2D::PngEncoding::~PngEncoding() {
  if (state_->png) png_destroy_write_struct(&state_->png, &state_->info);
}

bool Texture2D::PngEncoding::Step(int rows) {
  State& s = *state_;
  if (s.failed || s.next >= s.height) return true;
  const int last = std::min(s.height, s.next + std::max(1, rows));
  if (!PngWriteRows(s.png, s.rgba, s.width, s.height, s.next, last)) {
    s.failed = true;
    return true;
  }
  s.next = last;
  if (s.next < s.height) return false;
  s.failed = !PngWriteEnd(s.png, s.info);
  return true;
}

std::vector<std::uint8_t> Texture2D::PngEncoding::Take() {
  State& s = *state_;
  if (s.failed || s.next < s.height) return {};
  return std::move(s.out);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) {
  std::string why;
  if (LoadImage(bytes, why)) return true;
  Debug::LogError("Texture2D::LoadImage: " + why);
  return false;
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes, std::string& why) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    why = "the data is not a PNG image";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "out of memory";
    return false;
  }
  PngReader reader{&bytes, 0};
  png_uint_32 w = 0, h = 0;
  if (!PngReadHeader(png, info, &reader, &w, &h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "the PNG image is damaged";
    return false;
  }
  // Refuse sizes that would exhaust memory before decoding a byte.
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = w != 0 && h != 0 ? "the PNG image is too large (at most " +
                                 std::to_string(kMaxImageSide) + " pixels a side)"
                           : "the PNG image is damaged";
    return false;
  }
  std::vector<std::uint8_t> decoded(static_cast<std::size_t>(w) * h * 4);
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y)
    rows[y] = &decoded[static_cast<std::size_t>(h - 1 - y) * w * 4];
  const bool ok = PngReadRows(png, info, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    why = "the PNG image is damaged";
    return false;
  }
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  pixels_ = std::move(decoded);
  Changed();
  return true;
}

}  // namespace engine
