#pragma once
// The JSON value type of all authored content. Objects are sorted vectors
// (JsonObject): the same member order as std::map, far fewer allocations.
#include <nlohmann/json.hpp>

#include "engine/assets/JsonObject.h"

namespace engine {
using Json = nlohmann::basic_json<JsonObject>;
}
