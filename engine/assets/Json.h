#pragma once
// The JSON value type of all authored content.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}
