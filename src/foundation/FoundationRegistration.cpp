/*
 * Describes the value types and the one component of this directory to the engine's type registry,
 * tying each dotted string name to a C++ type and each field name to a member pointer. Enums go in
 * first, then the component, then the records whose fields use those enums or other records. A
 * string here is independent of the C++ identifier beside it, so renaming a member in its header
 * leaves the registered name as it was.
 */
#include "src/foundation/FoundationRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "src/foundation/Consequence.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/MinMaxSlider.h"
#include "src/foundation/Orientation.h"
#include "src/foundation/PlatformIdentifier.h"

namespace Corvale::Tools {

// No record call names a base type; each chain spells out the inherited fields itself. A field
// added to DataEnum_Animation therefore needs a line in four chains: its own, _Object, _Delayed
// and _RandomDelayed.
void RegisterFoundationTypes() {
  // Bound by reference so that the calls below fill the shared registry rather than a copy.
  auto& reg = engine::TypeRegistry::Instance();

  reg.Enum<EventTime>("Corvale.Tools.EventTime", {{"None", EventTime::None}});
  // Diagonals have names of their own because GameActions::GetOrientation joins an east-west and a
  // north-south part with |: an offset of x = -1, z = -1 yields WEST | NORTH.
  reg.Enum<Orientation>("Corvale.Tools.Orientation", {{"NONE", Orientation::NONE},
                                                      {"NORTH", Orientation::NORTH},
                                                      {"SOUTH", Orientation::SOUTH},
                                                      {"WEST", Orientation::WEST},
                                                      {"EAST", Orientation::EAST},
                                                      {"NORTH_WEST", Orientation::NORTH_WEST},
                                                      {"NORTH_EAST", Orientation::NORTH_EAST},
                                                      {"SOUTH_WEST", Orientation::SOUTH_WEST},
                                                      {"SOUTH_EAST", Orientation::SOUTH_EAST}});
  reg.Enum<Platform>("Corvale.Tools.Platform", {{"NONE", Platform::NONE},
                                                {"PC_WINDOWS", Platform::PC_WINDOWS},
                                                {"IOS", Platform::IOS},
                                                {"ANDROID", Platform::ANDROID},
                                                {"AMAZON", Platform::AMAZON}});
  reg.Enum<Consequence::Etype>("Corvale.Tools.Consequence.Etype",
                               {{"AnimatorTrigger", Consequence::Etype::AnimatorTrigger},
                                {"AnimatorToPlay", Consequence::Etype::AnimatorToPlay},
                                {"AnimatorBoolean", Consequence::Etype::AnimatorBoolean},
                                {"GameobjectToEnable", Consequence::Etype::GameobjectToEnable},
                                {"GameobjectToDisable", Consequence::Etype::GameobjectToDisable}});

  // The same string is held in CoroutineHolder::kFullTypeName; the two are separate literals and
  // have to be changed together.
  reg.Component<CoroutineHolder>("Corvale.Tools.CoroutineHolder");

  reg.Record<DataEnum_Object>("Corvale.Tools.DataEnum_Object")
      .Field("item", &DataEnum_Object::item)
      .Field("trigger", &DataEnum_Object::trigger)
      .Field("index", &DataEnum_Object::index);
  // An authored type lasts only if animator is set as well: when animator is empty and item is
  // not, InitDataAnimation fetches the controller from item and overwrites type with Trigger.
  reg.Record<DataEnum_Animation>("Corvale.Tools.DataEnum_Animation")
      .Field("item", &DataEnum_Animation::item)
      .Field("trigger", &DataEnum_Animation::trigger)
      .Field("index", &DataEnum_Animation::index)
      .Field("animator", &DataEnum_Animation::animator)
      .Field("type", &DataEnum_Animation::type)
      .Field("forceEnabled", &DataEnum_Animation::forceEnabled);
  // Its own field type hides the inherited parameter kind.
  reg.Record<DataEnum_Animation_Object>("Corvale.Tools.DataEnum_Animation_Object")
      .Field("item", &DataEnum_Animation_Object::item)
      .Field("trigger", &DataEnum_Animation_Object::trigger)
      .Field("index", &DataEnum_Animation_Object::index)
      .Field("animator", &DataEnum_Animation_Object::animator)
      .Field("forceEnabled", &DataEnum_Animation_Object::forceEnabled)
      .Field("type", &DataEnum_Animation_Object::type);
  // The unit of delay depends on type: seconds for a trigger, the parameter's value for other
  // kinds. With an Int parameter, 2.5 is set at once as 2 and 3.5 as 4, since halves round to
  // even.
  reg.Record<DataEnum_Animation_Delayed>("Corvale.Tools.DataEnum_Animation_Delayed")
      .Field("item", &DataEnum_Animation_Delayed::item)
      .Field("trigger", &DataEnum_Animation_Delayed::trigger)
      .Field("index", &DataEnum_Animation_Delayed::index)
      .Field("animator", &DataEnum_Animation_Delayed::animator)
      .Field("type", &DataEnum_Animation_Delayed::type)
      .Field("forceEnabled", &DataEnum_Animation_Delayed::forceEnabled)
      .Field("delay", &DataEnum_Animation_Delayed::delay);
  // One number is drawn between delay and maxDelay on each play and used as delay is above. For a
  // Bool parameter any non-zero draw counts as true, so a range of 0 to 1 hardly ever gives false.
  reg.Record<DataEnum_Animation_RandomDelayed>("Corvale.Tools.DataEnum_Animation_RandomDelayed")
      .Field("item", &DataEnum_Animation_RandomDelayed::item)
      .Field("trigger", &DataEnum_Animation_RandomDelayed::trigger)
      .Field("index", &DataEnum_Animation_RandomDelayed::index)
      .Field("animator", &DataEnum_Animation_RandomDelayed::animator)
      .Field("type", &DataEnum_Animation_RandomDelayed::type)
      .Field("forceEnabled", &DataEnum_Animation_RandomDelayed::forceEnabled)
      .Field("delay", &DataEnum_Animation_RandomDelayed::delay)
      .Field("maxDelay", &DataEnum_Animation_RandomDelayed::maxDelay);

  // The item of these records: a particle system or audio source of the scene
  // ({"ref": ...}), or a clip's content path.
  reg.Record<DataEnum_Particle>("Corvale.Tools.DataEnum_Particle")
      .Field("item", &DataEnum_Particle::item)
      .Field("trigger", &DataEnum_Particle::trigger)
      .Field("index", &DataEnum_Particle::index);
  // Here item is a shared_ptr to a const clip, so the record shares ownership of the asset; the
  // particle and source records hold a Ref instead.
  reg.Record<DataEnum_Sound>("Corvale.Tools.DataEnum_Sound")
      .Field("item", &DataEnum_Sound::item)
      .Field("trigger", &DataEnum_Sound::trigger)
      .Field("index", &DataEnum_Sound::index);
  reg.Record<DataEnum_Source>("Corvale.Tools.DataEnum_Source")
      .Field("item", &DataEnum_Source::item)
      .Field("trigger", &DataEnum_Source::trigger)
      .Field("index", &DataEnum_Source::index);
  // This delay is declared by DataEnum_Source_Volume itself and is unrelated to the one in the
  // animation records.
  reg.Record<DataEnum_Source_Volume>("Corvale.Tools.DataEnum_Source_Volume")
      .Field("item", &DataEnum_Source_Volume::item)
      .Field("trigger", &DataEnum_Source_Volume::trigger)
      .Field("index", &DataEnum_Source_Volume::index)
      .Field("delay", &DataEnum_Source_Volume::delay);
  // DataEvent derives straight from Data, so the event records have no trigger or index to list.
  reg.Record<DataEvent_Sound>("Corvale.Tools.DataEvent_Sound")
      .Field("item", &DataEvent_Sound::item)
      .Field("time", &DataEvent_Sound::time);
  reg.Record<DataEvent_Particle>("Corvale.Tools.DataEvent_Particle")
      .Field("item", &DataEvent_Particle::item)
      .Field("time", &DataEvent_Particle::time);

  reg.Record<MinMaxSlider>("Corvale.Tools.MinMaxSlider")
      .Field("limitMin", &MinMaxSlider::limitMin)
      .Field("limitMax", &MinMaxSlider::limitMax)
      .Field("min", &MinMaxSlider::min)
      .Field("max", &MinMaxSlider::max);
  // Resolve is the only method registered, so a call by name goes through the choice made by
  // _type; the separate Resolve... steps are not exposed under names here.
  reg.Record<Consequence>("Corvale.Tools.Consequence")
      .Field("_type", &Consequence::_type)
      .Field("_gameObjects", &Consequence::_gameObjects)
      .Field("_name", &Consequence::_name)
      .Field("_animator", &Consequence::_animator)
      .Field("_boolValue", &Consequence::_boolValue)
      .Method("Resolve", &Consequence::Resolve);
}

}  // namespace Corvale::Tools
