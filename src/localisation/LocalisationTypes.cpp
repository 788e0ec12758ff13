#include "src/localisation/LocalisationTypes.h"

namespace Corvale::Tools {

void RegisterLocalisationTypes() {}

}  // namespace Corvale::Tools
