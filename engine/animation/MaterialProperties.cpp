/*
 * Turns the text after "material." in an animated property path into a channel that reads and
 * writes one number on a renderer. Make parses the text once and captures the name, kind and
 * channel index in the get and set lambdas, so later calls do no parsing. Read falls back to the
 * shared material when the block lacks the property; Write copies the block out, changes one
 * number and puts the block back.
 */
#include "engine/animation/MaterialProperties.h"

#include <string>

#include "engine/animation/AnimatedProperties.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

enum class Kind { Float, ColorChannel, VectorChannel };

// What the renderer shows now: its block's value, else its material's.
float Read(const Renderer& r, const std::string& name, Kind kind, int ch) {
  MaterialPropertyBlock block;
  r.GetPropertyBlock(block, 0);
  auto mat = r.sharedMaterial();
  switch (kind) {
    case Kind::Float:
      if (block.HasProperty(name)) return block.GetFloat(name);
      return mat ? mat->GetFloat(name) : 0.f;
    case Kind::ColorChannel: {
      Color c = block.HasProperty(name) ? block.GetColor(name)
                                        : (mat ? mat->GetColor(name) : Color::white());
      // Indexing from r relies on the colour's floats lying side by side in r, g, b, a order, the
      // same order as "rgba" in Make.
      return (&c.r)[ch];
    }
    case Kind::VectorChannel: {
      Vector4 v = block.HasProperty(name) ? block.GetVector(name)
                                          : (mat ? mat->GetVector(name) : Vector4(0));
      return v[ch];
    }
  }
  return 0.f;
}

void Write(Renderer& r, const std::string& name, Kind kind, int ch, float value) {
  MaterialPropertyBlock block;
  // Starts from the renderer's current block, so other properties already in it are handed back
  // along with the new value.
  r.GetPropertyBlock(block, 0);
  switch (kind) {
    case Kind::Float:
      block.SetFloat(name, value);
      break;
    case Kind::ColorChannel: {
      // A colour is stored whole, so the channels not being written come from the block or else
      // the material. With a material colour of (1, 0.5, 0, 1) and no block entry, writing 0.2 to
      // channel 3 stores (1, 0.5, 0, 0.2).
      Color c = block.HasProperty(name)
                    ? block.GetColor(name)
                    : (r.sharedMaterial() ? r.sharedMaterial()->GetColor(name) : Color::white());
      (&c.r)[ch] = value;
      block.SetColor(name, c);
      break;
    }
    case Kind::VectorChannel: {
      Vector4 v = block.HasProperty(name)
                      ? block.GetVector(name)
                      : (r.sharedMaterial() ? r.sharedMaterial()->GetVector(name) : Vector4(0));
      v[ch] = value;
      block.SetVector(name, v);
      break;
    }
  }
  r.SetPropertyBlock(block, 0);
}

AnimatedProperty Make(std::string_view rest) {
  AnimatedProperty p;
  // Zero channels marks a path that names no property; it becomes 1 only once parsing has
  // succeeded.
  p.channels = 0;
  if (rest.empty()) return p;
  std::string name(rest);
  Kind kind = Kind::Float;
  int ch = 0;
  // A dot in the second-to-last place marks a channel suffix: "_Color.g" gives the name "_Color",
  // ColorChannel and ch 1, while "_Color.q" is rejected. The size test ensures that a name is left
  // once the suffix is cut off.
  if (name.size() > 2 && name[name.size() - 2] == '.') {
    const char c = name.back();
    const std::string colour = "rgba", vector = "xyzw";
    if (auto i = colour.find(c); i != std::string::npos) {
      kind = Kind::ColorChannel;
      ch = static_cast<int>(i);
    } else if (auto j = vector.find(c); j != std::string::npos) {
      kind = Kind::VectorChannel;
      ch = static_cast<int>(j);
    } else {
      return p;
    }
    name.resize(name.size() - 2);
  }
  p.channels = 1;
  // The casts in get and set rely on being handed the object found here, which is a Renderer.
  p.resolve = [](GameObject& go) -> Object* { return go.GetComponent<Renderer>(); };
  p.get = [name, kind, ch](Object& o, float* v) {
    v[0] = Read(static_cast<Renderer&>(o), name, kind, ch);
  };
  p.set = [name, kind, ch](Object& o, const float* v) {
    Write(static_cast<Renderer&>(o), name, kind, ch, v[0]);
  };
  return p;
}

}  // namespace

void RegisterMaterialProperties() {
  for (const char* type : {"Renderer", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer",
                           "ParticleSystemRenderer"})
    AnimatedProperties::RegisterPrefix(type, "material.", Make);
}

}  // namespace engine
