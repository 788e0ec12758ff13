/*
 * Turns live object trees into scene JSON in three passes that share one ContentWriter. Collect
 * first tells the writer which objects and components belong to the output, Node then builds the
 * JSON while the field writers hand out ids for referenced objects, and AddIds finally stores
 * those ids on the nodes. The order matters: a reference can point forwards or backwards in the
 * tree, so neither the written set nor the ids are complete until the whole preceding pass is
 * done.
 */
#include "engine/assets/SceneWriter.h"

#include "engine/assets/ContentWriter.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

void Collect(const GameObject& go, ContentWriter& w) {
  w.AddWritten(&go);
  for (auto& c : go.components()) w.AddWritten(c.get());
  for (Transform* ch : go.transform()->children()) Collect(*ch->gameObject(), w);
}

Json Node(const GameObject& go, ContentWriter& w) {
  Json n = Json::object();
  n["name"] = go.name();
  if (go.tag() != "Untagged") n["tag"] = go.tag();
  if (go.layer() != 0) n["layer"] = go.layer();
  if (!go.activeSelf()) n["active"] = false;
  const Transform& t = *go.transform();
  Json tr = Json::object();
  if (t.localPosition() != Vector3(0))
    tr["position"] = FieldCodec<Vector3>::Write(t.localPosition(), w);
  if (t.localRotation() != Quaternion(1, 0, 0, 0))
    tr["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation(), w);
  if (t.localScale() != Vector3(1)) tr["scale"] = FieldCodec<Vector3>::Write(t.localScale(), w);
  if (!tr.empty()) n["transform"] = std::move(tr);

  Json comps = Json::array();
  auto& registry = TypeRegistry::Instance();
  for (auto& c : go.components()) {
    if (c.get() == go.transform()) continue;
    // typeid on this reference gives the dynamic class, and the lookup is exact: an unregistered
    // subclass of a registered type is skipped, not written as its base.
    const Component& comp = *c;
    const TypeInfo* type = registry.Find(std::type_index(typeid(comp)));
    if (!type) {
      Debug::LogWarning("Content writer: a component of '" + go.name() +
                        "' has no registered type and is not written");
      continue;
    }
    Json e = Json::object();
    e["type"] = type->name();
    // Only a Behaviour has an enabled flag here; for other components the cast gives null and the
    // key is left out.
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) e["enabled"] = false;
    Json fields = type->WriteFields(type->Self(*c), w);
    if (!fields.empty()) e["fields"] = std::move(fields);
    comps.push_back(std::move(e));
  }
  if (!comps.empty()) n["components"] = std::move(comps);

  Json children = Json::array();
  for (Transform* ch : t.children()) children.push_back(Node(*ch->gameObject(), w));
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

// Second pass: the ids handed out while writing go onto their objects.
void AddIds(const GameObject& go, Json& n, const ContentWriter& w) {
  if (auto id = w.IdOf(&go); !id.empty()) n["id"] = id;
  if (n.contains("components")) {
    auto& comps = n["components"];
    // k counts written components, not all of them, so the skip test below must match the one in
    // Node. With a Transform, an unregistered component and a registered one, the registered one
    // is comps[0].
    std::size_t k = 0;
    auto& registry = TypeRegistry::Instance();
    for (auto& c : go.components()) {
      const Component& comp = *c;
      if (c.get() == go.transform() || !registry.Find(std::type_index(typeid(comp)))) continue;
      if (auto id = w.IdOf(c.get()); !id.empty()) comps[k]["id"] = id;
      ++k;
    }
  }
  std::size_t i = 0;
  // Node pushed the children in this same order, so i pairs each child with its JSON. Without
  // children the loop body never runs, so no empty "children" key is created.
  for (Transform* ch : go.transform()->children()) AddIds(*ch->gameObject(), n["children"][i++], w);
}

}  // namespace

Json SceneWriter::WriteObjects(const std::vector<const GameObject*>& roots) {
  ContentWriter w;
  for (const GameObject* r : roots) Collect(*r, w);
  Json objects = Json::array();
  for (const GameObject* r : roots) objects.push_back(Node(*r, w));
  for (std::size_t i = 0; i < roots.size(); ++i) AddIds(*roots[i], objects[i], w);
  Json doc = Json::object();
  doc["objects"] = std::move(objects);
  return doc;
}

Json SceneWriter::WriteScene(const Scene& scene) {
  std::vector<const GameObject*> roots(scene.GetRootGameObjects().begin(),
                                       scene.GetRootGameObjects().end());
  return WriteObjects(roots);
}

Json SceneWriter::WriteObject(const GameObject& obj) {
  Json doc = WriteObjects({&obj});
  return doc["objects"][0];
}

}  // namespace engine
