#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
constexpr Color kDefaultAmbient{0.36f, 0.38f, 0.44f, 1.0f};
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
