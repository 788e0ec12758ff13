#include "src/foundation/FoundationRegistration.h"

namespace Corvale::Tools {

// CoroutineHolder and the authored records (the Data chain, the animation
// records, MinMaxSlider, Consequence) go here once the type registry is in the tree.
void RegisterFoundationTypes() {}

}  // namespace Corvale::Tools
