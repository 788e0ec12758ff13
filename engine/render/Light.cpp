/*
 * Keeps a list of enabled lights in the order they were enabled, from which main() picks the first
 * directional one.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& Lights() {
  static std::vector<Light*> l;
  return l;
}
}  // namespace

Light::~Light() {
  if (listed_) OnDisable();
}

Light* Light::main() {
  for (Light* l : Lights())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

void Light::OnEnable() {
  if (listed_) return;
  Lights().push_back(this);
  listed_ = true;
}

void Light::OnDisable() {
  if (!listed_) return;
  // Erasing keeps the others' order, so the next enabled directional light takes over.
  std::erase(Lights(), this);
  listed_ = false;
}

}  // namespace engine
