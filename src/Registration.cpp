#include "src/Registration.h"

#include "src/localisation/LocalisationTypes.h"

namespace Corvale {
void RegisterAllTypes() {
  Tools::RegisterLocalisationTypes();
}
}  // namespace Corvale
