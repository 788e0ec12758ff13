/*
 * Holds one ambient colour for the whole process, kept as last written until Reset puts the
 * default back.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
constexpr Color kDefaultAmbient{0.42f, 0.45f, 0.52f, 1.0f};
Color ambient = kDefaultAmbient;
}  // namespace

Color RenderSettings::ambientLight() {
  return ambient;
}
void RenderSettings::ambientLight(const Color& c) {
  ambient = c;
}
void RenderSettings::Reset() {
  ambient = kDefaultAmbient;
}

}  // namespace engine
