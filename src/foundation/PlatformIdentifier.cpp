#include "src/foundation/PlatformIdentifier.h"

namespace Corvale::Tools {

// The game ships as its phone build.
Platform PlatformIdentifier::platform = Platform::ANDROID;

}  // namespace Corvale::Tools
