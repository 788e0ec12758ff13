/*
 * Forwards a press to the authored event without using the pointer data.
 */
#include "src/game/reactions/OnClick.h"

namespace Corvale::Fablewick {

void OnClick::OnPress(Tools::PointerData::Ptr) {
  onPress.Invoke();
}

}  // namespace Corvale::Fablewick
