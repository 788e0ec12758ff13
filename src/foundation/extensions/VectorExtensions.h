#pragma once
// Extension operations on vectors and strings.
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Corvale::Tools::Extensions {

/// Distance between a and b at most epsilon.
bool Approximate(const engine::Vector2& a, const engine::Vector2& b, float epsilon);
bool Approximate(const engine::Vector3& a, const engine::Vector3& b, float epsilon);
/// v turned counter-clockwise by angle degrees.
engine::Vector2 Rotate(const engine::Vector2& v, float angle);
/// Direction angle of v in degrees, in (-180, 180]; 0 for the zero vector.
float LocalAngle(const engine::Vector2& v);
float LocalAngleRad(const engine::Vector2& v);
/// input (UTF-8) without every Unicode white-space character. Bytes that are
/// not valid UTF-8 are kept as they are.
std::string RemoveWhitespace(std::string_view input);

}  // namespace Corvale::Tools::Extensions
