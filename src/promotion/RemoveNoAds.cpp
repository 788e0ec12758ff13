/*
 * Deletes the owning scene object as soon as this component is created.
 */
#include "src/promotion/RemoveNoAds.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Corvale::Tessary {

void RemoveNoAds::OnCreate() {
  engine::Destroy(gameObject());
}

}  // namespace Corvale::Tessary
