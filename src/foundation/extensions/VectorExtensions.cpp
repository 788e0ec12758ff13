#include "src/foundation/extensions/VectorExtensions.h"

#include <cmath>
#include <cstdint>

namespace Corvale::Tools::Extensions {

bool Approximate(const engine::Vector2& a, const engine::Vector2& b, float epsilon) {
  return glm::length(a - b) <= epsilon;
}

bool Approximate(const engine::Vector3& a, const engine::Vector3& b, float epsilon) {
  return glm::length(a - b) <= epsilon;
}

engine::Vector2 Rotate(const engine::Vector2& v, float angle) {
  const float a = angle * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float LocalAngle(const engine::Vector2& v) {
  return LocalAngleRad(v) * 57.29578f;
}

float LocalAngleRad(const engine::Vector2& v) {
  float a = std::atan2(v.y, v.x);
  // atan2 gives -pi for a negative zero y; the range is (-pi, pi].
  if (a <= -3.14159265f) a = 3.14159265f;
  return a;
}

namespace {
bool IsUnicodeWhiteSpace(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
std::size_t Decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = b0 < 0x80           ? 1
                    : (b0 >> 5) == 0x6  ? 2
                    : (b0 >> 4) == 0xE  ? 3
                    : (b0 >> 3) == 0x1E ? 4
                                        : 0;
  if (len == 0 || i + len > s.size()) return 0;
  cp = len == 1 ? b0 : b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  return len;
}
}  // namespace

std::string RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size();) {
    std::uint32_t cp = 0;
    std::size_t len = Decode(input, i, cp);
    if (len == 0) {
      out.push_back(input[i]);
      ++i;
      continue;
    }
    if (!IsUnicodeWhiteSpace(cp)) out.append(input.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace Corvale::Tools::Extensions
