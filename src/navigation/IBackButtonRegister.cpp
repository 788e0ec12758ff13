#include "src/navigation/IBackButtonRegister.h"

#include "src/navigation/Exit.h"

namespace Corvale::Tools {

void IBackButtonRegister::OnEnable() {
  // Null only once the application quits.
  if (Exit* exit = Exit::Instance()) exit->Add(this);
}

}  // namespace Corvale::Tools
