#include "src/navigation/BackButtonRegister.h"

#include "src/navigation/Exit.h"

namespace Corvale::Tools {

void BackButtonRegister::ToResolve() {
  // A copy: deactivating may disable this registrant's own object.
  auto objects = toRegister;
  for (auto& go : objects)
    if (go) go->SetActive(false);
}

void BackButtonRegister::ManualResolve() {
  ToResolve();
  if (Exit* exit = Exit::Instance()) exit->UnRegister(this);
}

}  // namespace Corvale::Tools
