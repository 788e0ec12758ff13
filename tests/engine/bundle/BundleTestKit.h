/*
 * Test assets are built in code, so bundle tests can pack them without reading asset files: Png
 * and Wav return encoded bytes in a string, and the constants are JSON texts. A bundle must store
 * the image and sound under the names used in kCellTemplate for its references to resolve.
 */
#pragma once
// Small assets for bundle tests: a PNG, a WAV and a template using both.
#include <cstdint>
#include <string>

#include "engine/render/Texture2D.h"

namespace bundletest {

inline std::string Png(int w = 4, int h = 2, engine::Color c = {1, 0.5f, 0, 1}) {
  engine::Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, c);
  auto bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

/// A mono 16-bit WAV of n samples at 8 kHz.
inline std::string Wav(int n = 800) {
  // WAV numbers are little-endian: 1636 is 0x664 and becomes the bytes 64 06 00 00.
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; };
  std::string data(static_cast<std::size_t>(n) * 2, '\0');
  // Only the high byte of each sample is set, giving 0x2000 or 0xe000, which is 8192 or -8192. A
  // period of 20 samples at 8000 Hz makes a 400 Hz square wave.
  for (int i = 0; i < n; ++i)
    data[static_cast<std::size_t>(i) * 2 + 1] = (i % 20 < 10) ? 0x20 : char(0xe0);
  // The size field counts what follows it: 36 header bytes plus the data, 1636 for 800 samples.
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) +
         u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16) + "data" +
         u32(static_cast<std::uint32_t>(data.size())) + data;
}

inline const char* kCellTemplate = R"({"name": "Cell", "layer": 5,
  "components": [{"type": "RectTransform"},
                 {"type": "Image", "fields": {"sprite": "textures/logo.png"}},
                 {"type": "AudioSource", "fields": {"clip": "sounds/pop.wav", "playOnAwake": false}}],
  "children": [{"name": "Label", "layer": 5, "components": [{"type": "RectTransform"}]}]})";

inline const char* kMaterial = R"({"shader": "Standard", "properties": {"_Color": [0, 1, 0, 1]}})";

}  // namespace bundletest
