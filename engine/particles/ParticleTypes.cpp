/*
 * Connects the particle components to authored JSON. Two FieldCodec specialisations translate the
 * values that may be one constant or a pair, and RegisterParticleTypes gives the TypeRegistry
 * names and member pointers for the enums, settings and both components. The specialisations stand
 * ahead of the registration because C++ needs them declared before their first use.
 */
#include "engine/particles/ParticleTypes.h"

#include <mutex>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/RenderTypes.h"

namespace engine {

template <>
struct FieldCodec<ParticleSystem::MinMaxCurve> {
  // The JSON form decides the mode: 5 becomes a constant with both ends at 5, [1, 3] a random pick
  // from 1 to 3. Anything else reports an error and leaves out as it was.
  static bool Read(JsonValue j, ParticleSystem::MinMaxCurve& out, ContentReader& r) {
    if (j.is_number()) {
      out = ParticleSystem::MinMaxCurve(j.get<float>());
      return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
      out = ParticleSystem::MinMaxCurve(j[0].get<float>(), j[1].get<float>());
      return true;
    }
    r.Error(std::string("expected a number or [min, max], got ") + ContentReader::Describe(j));
    return false;
  }
  // Follows the mode and not the values, so a pair with equal ends is still written as a pair and
  // reads back in the same mode. A constant writes constantMax alone, the value Evaluate uses.
  static Json Write(const ParticleSystem::MinMaxCurve& v, ContentWriter&) {
    if (v.mode == ParticleSystem::MinMaxCurve::Mode::Constant) return v.constantMax;
    return Json::array({v.constantMin, v.constantMax});
  }
};

template <>
struct FieldCodec<ParticleSystem::MinMaxGradient> {
  // The test on the first element tells a pair of colours from a single colour given as an array
  // of numbers, which goes on to the Color codec below.
  static bool Read(JsonValue j, ParticleSystem::MinMaxGradient& out, ContentReader& r) {
    // Two colours: an array of two arrays, strings or objects.
    if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
      // Both colours are read into locals first, so a failure in the second does not leave out
      // half changed.
      Color a, b;
      if (!FieldCodec<Color>::Read(j[0], a, r) || !FieldCodec<Color>::Read(j[1], b, r))
        return false;
      out = ParticleSystem::MinMaxGradient(a, b);
      return true;
    }
    Color c;
    if (!FieldCodec<Color>::Read(j, c, r)) return false;
    out = ParticleSystem::MinMaxGradient(c);
    return true;
  }
  // Mirrors Read: one colour is written in the Color codec's own form, two as an array of two such
  // forms, minimum first.
  static Json Write(const ParticleSystem::MinMaxGradient& v, ContentWriter& w) {
    if (v.mode == ParticleSystem::MinMaxGradient::Mode::Color)
      return FieldCodec<Color>::Write(v.colorMax, w);
    return Json::array(
        {FieldCodec<Color>::Write(v.colorMin, w), FieldCodec<Color>::Write(v.colorMax, w)});
  }
};

void RegisterParticleTypes() {
  // Concurrent callers wait until the first has finished, so the types are registered when any
  // call returns. If the registration throws, the flag stays unset and the next call runs it
  // again.
  static std::once_flag once;
  std::call_once(once, [] {
    // The renderer's base type must be known before the particle renderer derives from it.
    RegisterRenderTypes();
    using PS = ParticleSystem;
    auto& reg = TypeRegistry::Instance();
    reg.Enum<PS::SimulationSpace>(
        "ParticleSystem.SimulationSpace",
        {{"Local", PS::SimulationSpace::Local}, {"World", PS::SimulationSpace::World}});
    reg.Enum<PS::ParticleSystemShapeType>("ParticleSystem.ShapeType",
                                          {{"Sphere", PS::ParticleSystemShapeType::Sphere},
                                           {"Hemisphere", PS::ParticleSystemShapeType::Hemisphere},
                                           {"Cone", PS::ParticleSystemShapeType::Cone},
                                           {"Box", PS::ParticleSystemShapeType::Box}});
    reg.Record<PS::MainModule>("ParticleSystem.MainModule")
        .Field("duration", &PS::MainModule::duration)
        .Field("loop", &PS::MainModule::loop)
        .Field("playOnAwake", &PS::MainModule::playOnAwake)
        .Field("startDelay", &PS::MainModule::startDelay)
        .Field("startLifetime", &PS::MainModule::startLifetime)
        .Field("startSpeed", &PS::MainModule::startSpeed)
        .Field("startSize", &PS::MainModule::startSize)
        .Field("startColor", &PS::MainModule::startColor)
        .Field("gravityModifier", &PS::MainModule::gravityModifier)
        .Field("simulationSpace", &PS::MainModule::simulationSpace)
        .Field("maxParticles", &PS::MainModule::maxParticles);
    // Registered ahead of EmissionModule, whose bursts field is a vector of this type.
    reg.Record<PS::Burst>("ParticleSystem.Burst")
        .Field("time", &PS::Burst::time)
        .Field("count", &PS::Burst::count)
        .Field("cycleCount", &PS::Burst::cycleCount)
        .Field("repeatInterval", &PS::Burst::repeatInterval)
        .Field("probability", &PS::Burst::probability);
    reg.Record<PS::EmissionModule>("ParticleSystem.EmissionModule")
        .Field("enabled", &PS::EmissionModule::enabled)
        .Field("rateOverTime", &PS::EmissionModule::rateOverTime)
        .Field("bursts", &PS::EmissionModule::bursts);
    reg.Record<PS::ShapeModule>("ParticleSystem.ShapeModule")
        .Field("enabled", &PS::ShapeModule::enabled)
        .Field("shapeType", &PS::ShapeModule::shapeType)
        .Field("radius", &PS::ShapeModule::radius)
        .Field("angle", &PS::ShapeModule::angle)
        .Field("scale", &PS::ShapeModule::scale);
    // The settings are private, and the friend declaration in ParticleSystem is what lets this
    // function name them. Play, Stop and Clear are bound to the forms without arguments, since a
    // member pointer does not carry default arguments; called by name they therefore act on child
    // systems too.
    reg.Component<PS>("ParticleSystem")
        .Field("main", &PS::main_)
        .Field("emission", &PS::emission_)
        .Field("shape", &PS::shape_)
        .Method("Play", static_cast<void (PS::*)()>(&PS::PlayAll))
        .Method("Stop", static_cast<void (PS::*)()>(&PS::StopAll))
        .Method("Clear", static_cast<void (PS::*)()>(&PS::ClearAll))
        .Method("Emit", &PS::Emit);
    using R = ParticleSystemRenderer;
    // All four names are registered, so content can carry any of them, though MeshForCamera builds
    // the same quads for each.
    reg.Enum<R::ParticleSystemRenderMode>(
        "ParticleSystemRenderer.RenderMode",
        {{"Billboard", R::ParticleSystemRenderMode::Billboard},
         {"Stretch", R::ParticleSystemRenderMode::Stretch},
         {"HorizontalBillboard", R::ParticleSystemRenderMode::HorizontalBillboard},
         {"VerticalBillboard", R::ParticleSystemRenderMode::VerticalBillboard}});
    // sharedMaterial is given twice because the name is overloaded: one use picks the getter, the
    // other the setter.
    reg.Component<R>("ParticleSystemRenderer")
        .Base<Renderer>()
        // One material, as particle templates author it ("material": path).
        .Property("material", &Renderer::sharedMaterial, &Renderer::sharedMaterial)
        .Field("renderMode", &R::renderMode)
        .Field("maxParticleSize", &R::maxParticleSize)
        .Field("minParticleSize", &R::minParticleSize);
  });
}

}  // namespace engine
