/*
 * Holds one shared sample count, rounding down what is set: 7 becomes 4, 1 becomes 0.
 */
#include "engine/render/QualitySettings.h"

namespace engine {
namespace {
constexpr int kDefault = 0;
int samples = kDefault;
}  // namespace

int QualitySettings::antiAliasing() {
  return samples;
}
void QualitySettings::antiAliasing(int s) {
  samples = s >= 8 ? 8 : s >= 4 ? 4 : s >= 2 ? 2 : 0;
}
void QualitySettings::Reset() {
  samples = kDefault;
}

}  // namespace engine
