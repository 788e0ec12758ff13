/*
 * Forwards Launch to the Reload of ls, or does nothing when ls is empty.
 */
#include "src/navigation/LaunchScene.h"

#include "src/navigation/LoadScene.h"

namespace Corvale::Fablewick {

void LaunchScene::Launch() {
  if (ls) ls->Reload();
}

}  // namespace Corvale::Fablewick
