#include "src/Registration.h"

namespace Corvale {
void RegisterAllTypes() {}
}  // namespace Corvale
