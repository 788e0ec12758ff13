/*
 * Hides the root frame by deactivating it, so it can be shown again; without a root nothing
 * happens.
 */
#include "src/promotion/ReturnHome.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace Corvale::Lumora {

void ReturnHome::OnUpdate() {
  if (engine::Input::GetButtonDown("Cancel")) OnTouch();
}

void ReturnHome::OnTouch() {
  if (root) root->SetActive(false);
}

}  // namespace Corvale::Lumora
