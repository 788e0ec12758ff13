/*
 * Builds a scene's objects from a content document. LoadFile reads and parses the file and
 * brackets the build on the engine; BuildScene walks the top-level list, and BuildObject creates
 * each node, its components and, by recursion, its children. Problems are reported to one shared
 * ContentReader and mostly cost just the entry concerned, so a scene can load with errors. Ids are
 * collected during the walk and references resolved once after it.
 */
#include "engine/assets/SceneLoader.h"

#include <exception>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

void ReadTransform(JsonValue j, Transform& t, ContentReader& r) {
  auto s = r.Enter("transform");
  if (!j.is_object()) {
    r.Error(std::string("expected an object, got ") + ContentReader::Describe(j));
    return;
  }
  // Keys that are absent keep their current value, so a template instance can override its
  // position alone and retain the template's rotation and scale.
  for (const auto& m : j.items()) {
    auto k = r.Enter(m.key());
    if (m.key() == "position") {
      Vector3 v = t.localPosition();
      // The setter runs only after a successful read, so a bad value leaves the transform as it
      // was.
      if (FieldCodec<Vector3>::Read(m.value(), v, r)) t.localPosition(v);
    } else if (m.key() == "rotation") {
      Quaternion q = t.localRotation();
      if (FieldCodec<Quaternion>::Read(m.value(), q, r)) t.localRotation(q);
    } else if (m.key() == "scale") {
      Vector3 v = t.localScale();
      if (FieldCodec<Vector3>::Read(m.value(), v, r)) t.localScale(v);
    } else {
      r.Error("unknown transform key (expected position, rotation or scale)");
    }
  }
}

// Reads one component entry onto go; an existing component of the type is
// overridden when allowed (template instances), else a new one is added.
void ReadComponent(JsonValue j, GameObject& go, bool overrideExisting,
                   std::vector<const Component*>& overridden, ContentReader& r) {
  if (!j.is_object()) {
    r.Error(std::string("expected a component object, got ") + ContentReader::Describe(j));
    return;
  }
  // The optionals below are views copied out of this list; the list itself is kept for the
  // unknown-key pass further down.
  const JsonValue::Members members = j.items();
  std::optional<JsonValue> typeIt, idIt, enabledIt, fieldsIt;
  for (const auto& m : members) {
    const std::string_view k = m.key();
    if (k == "type") {
      typeIt = m.value();
    } else if (k == "id") {
      idIt = m.value();
    } else if (k == "enabled") {
      enabledIt = m.value();
    } else if (k == "fields") {
      fieldsIt = m.value();
    }
  }
  if (!typeIt || !typeIt->is_string()) {
    r.ErrorAt("type", "expected the component's type name");
    return;
  }
  const std::string_view typeName = typeIt->str();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !type->isComponent()) {
    r.ErrorAt("type", "unknown component type " + std::string(typeName));
    return;
  }
  // Unknown keys are checked once the type is known, so an entry with a bad type yields one error.
  // They are reported but don't stop the component from being built.
  for (const auto& m : members) {
    const std::string_view k = m.key();
    if (k != "type" && k != "id" && k != "enabled" && k != "fields")
      r.ErrorAt(k, "unknown component key (expected type, id, enabled or fields)");
  }

  Component* comp = nullptr;
  if (overrideExisting) {
    for (auto& c : go.components()) {
      if (!type->IsInstance(*c)) continue;
      // Components claimed by earlier entries of this object are passed over. If a template has
      // two components of one type, the first entry for that type overrides the first and the
      // second entry the second.
      if (std::find(overridden.begin(), overridden.end(), c.get()) != overridden.end()) continue;
      comp = c.get();
      overridden.push_back(comp);
      break;
    }
  }
  if (!comp) {
    auto made = type->CreateComponent();
    if (!made || !type->ops()) {
      r.ErrorAt("type", std::string(typeName) + " cannot be created from content");
      return;
    }
    comp = go.AddComponent(std::move(made), *type->ops());
    // A refused component ends the entry here without an error line of its own.
    if (!comp) return;
  }

  if (auto it = idIt) {
    auto s = r.Enter("id");
    if (it->is_string()) {
      r.DefineId(it->get<std::string>(), comp);
    } else {
      r.Error(std::string("expected a string id, got ") + ContentReader::Describe(*it));
    }
  }
  if (auto it = enabledIt) {
    auto s = r.Enter("enabled");
    bool on = true;
    if (FieldCodec<bool>::Read(*it, on, r)) {
      // Only a Behaviour has an enabled state. For other components true is accepted without
      // effect, and false is an error.
      if (auto* b = dynamic_cast<Behaviour*>(comp)) {
        b->enabled(on);
      } else if (!on) {
        r.Error(std::string(typeName) + " cannot be disabled");
      }
    }
  }
  if (auto it = fieldsIt) {
    auto s = r.Enter("fields");
    if (!it->is_object()) {
      r.Error(std::string("expected an object of fields, got ") + ContentReader::Describe(*it));
    } else {
      type->ReadFields(type->Self(*comp), *it, r);
    }
  }
}

}  // namespace

// Returns the object built, or null when the node is no object or its template can't be used; then
// nothing below the node is built either. Keys are applied in the fixed order of this code, not
// the file's: the template must come first because it supplies the object that the rest modify.
GameObject* SceneLoader::BuildObject(JsonValue node, Scene& scene, Transform* parent,
                                     ContentReader& r) {
  if (!node.is_object()) {
    r.Error(std::string("expected an object node, got ") + ContentReader::Describe(node));
    return nullptr;
  }
  Engine& engine = Engine::Current();
  // The names and the Key enum below must keep the same order, as at[] is filled by position in
  // one and read by the other.
  static constexpr std::string_view kKeys[] = {
      "name", "id", "tag", "layer", "active", "transform", "components", "children", "template"};
  enum Key { kName, kId, kTag, kLayer, kActive, kTransform, kComponents, kChildren, kTemplate };
  // One walk of the node finds every key (a document's object is a list).
  std::optional<JsonValue> at[std::size(kKeys)];
  for (const auto& m : node.items()) {
    bool known = false;
    for (std::size_t k = 0; k < std::size(kKeys) && !known; ++k)
      if (m.key() == kKeys[k]) {
        at[k] = m.value();
        known = true;
      }
    if (!known) r.ErrorAt(m.key(), "unknown object key");
  }

  GameObject* go = nullptr;
  bool instance = false;
  if (auto t = at[kTemplate]) {
    auto s = r.Enter("template");
    if (!t->is_string()) {
      r.Error(std::string("expected a template path, got ") + ContentReader::Describe(*t));
      return nullptr;
    }
    // The reader's database is preferred, with the current one as fallback for readers that carry
    // none.
    AssetDatabase* db = r.assets() ? r.assets() : &AssetDatabase::Current();
    auto tpl = db->Load<Template>(t->get<std::string>(), &r);
    if (!tpl || !tpl->root()) return nullptr;
    // Inside a template the instance is linked, not copied: each level of a
    // chain copies its own objects once.
    go = &scene == &engine.templateStore()
             ? engine.InstantiateLinked(*tpl->root(), parent, &scene, tpl)
             : engine.Instantiate(*tpl->root(), parent, &scene);
    if (!go) return nullptr;
    // The instance starts with the template root's own name; a "name" key in the node replaces it
    // below.
    go->name(tpl->root()->name());
    instance = true;
  } else {
    go = engine.NewGameObject("GameObject", &scene);
    if (parent) go->transform()->SetParent(parent, false);
  }

  std::string text;
  if (at[kName]) {
    auto s = r.Enter("name");
    if (FieldCodec<std::string>::Read(*at[kName], text, r)) go->name(text);
  }
  if (auto it = at[kId]) {
    auto s = r.Enter("id");
    if (FieldCodec<std::string>::Read(*it, text, r)) r.DefineId(text, go);
  }
  if (at[kTag]) {
    auto s = r.Enter("tag");
    if (FieldCodec<std::string>::Read(*at[kTag], text, r)) go->tag(text);
  }
  if (auto it = at[kLayer]) {
    auto s = r.Enter("layer");
    int layer = 0;
    if (FieldCodec<int>::Read(*it, layer, r)) {
      // A value such as 32 is reported and the object keeps the layer it had.
      if (layer < 0 || layer > 31) {
        r.Error("expected a layer in 0..31, got " + std::to_string(layer));
      } else {
        go->layer(layer);
      }
    }
  }
  // Applied before components and children are read, so they join an object that already has its
  // active state.
  if (auto it = at[kActive]) {
    auto s = r.Enter("active");
    bool on = true;
    if (FieldCodec<bool>::Read(*it, on, r)) go->SetActive(on);
  }
  if (auto it = at[kTransform]) ReadTransform(*it, *go->transform(), r);

  if (auto it = at[kComponents]) {
    auto s = r.Enter("components");
    if (!it->is_array()) {
      r.Error(std::string("expected a list of components, got ") + ContentReader::Describe(*it));
    } else {
      // Shared by all entries of this object, which is how ReadComponent knows what was already
      // overridden.
      std::vector<const Component*> overridden;
      std::size_t i = 0;
      for (JsonValue c : it->elements()) {
        auto e = r.Enter(i++);
        // A component's own constructor or setter may throw: that component is skipped.
        try {
          ReadComponent(c, *go, instance, overridden, r);
        } catch (const std::exception& ex) {
          r.Error(std::string("the component could not be built: ") + ex.what());
        }
      }
    }
  }
  if (auto it = at[kChildren]) {
    auto s = r.Enter("children");
    if (!it->is_array()) {
      r.Error(std::string("expected a list of objects, got ") + ContentReader::Describe(*it));
    } else {
      std::size_t i = 0;
      for (JsonValue child : it->elements()) {
        auto e = r.Enter(i++);
        // Each entry makes a new object. On a template instance these are added beside the
        // children it brought along, not matched against them. A null result is ignored and the
        // next sibling is still built.
        BuildObject(child, scene, go->transform(), r);
      }
    }
  }
  return go;
}

// False means the document has the wrong overall shape, found before anything is built. True
// doesn't mean free of errors: unknown keys and failed objects are only reported to r.
bool SceneLoader::BuildScene(JsonValue doc, Scene& scene, ContentReader& r) {
  if (!doc.is_object()) {
    r.Error(std::string("expected a scene object {\"objects\": [...]}, got ") +
            ContentReader::Describe(doc));
    return false;
  }
  auto objects = doc.find("objects");
  if (!objects || !objects->is_array()) {
    r.ErrorAt("objects", "expected a list of objects");
    return false;
  }
  for (const auto& m : doc.items())
    if (m.key() != "objects" && m.key() != "name") r.ErrorAt(m.key(), "unknown scene key");
  {
    auto s = r.Enter("objects");
    std::size_t i = 0;
    for (JsonValue node : objects->elements()) {
      auto e = r.Enter(i++);
      BuildObject(node, scene, nullptr, r);
    }
  }
  // Must follow the whole walk: an object may refer to an id that is defined further down in the
  // file.
  r.ResolveRefs();
  return true;
}

bool SceneLoader::LoadFile(const std::string& contentPath, Scene& scene) {
  ContentReader r(contentPath, "Scene load error");
  AssetDatabase& db = AssetDatabase::Current();
  r.assets(&db);
  // Checked before the path is joined to the content root, so a rejected path never reaches the
  // file system here.
  if (!ContentFile::IsSafePath(contentPath)) {
    r.Error("unsafe content path");
    return false;
  }
  std::string text, why;
  if (!ContentFile::ReadText(db.root() / contentPath, text, why)) {
    r.Error(why);
    return false;
  }
  // Must live until BuildScene returns, because every node passed down is a view into it.
  JsonDocument doc;
  std::string error;
  if (!doc.Parse(text, error)) {
    r.Error(error);
    return false;
  }
  Engine& engine = Engine::Current();
  // Begun only once the file has been read and parsed, so an unreadable file leaves the scene
  // untouched. EndBuild also runs when BuildScene returns false.
  engine.BeginBuild(scene);
  bool ok = BuildScene(doc.root(), scene, r);
  engine.EndBuild(scene);
  return ok;
}

}  // namespace engine
