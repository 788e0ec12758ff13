#pragma once
// Whether a query reports trigger colliders: as the global setting says
// (Physics::queriesHitTriggers), never, or always.
namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
