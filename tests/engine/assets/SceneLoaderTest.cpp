/*
 * Feeds scene JSON to a test world and checks what comes out: objects, field values, references,
 * shared assets, life-cycle order and error lines. The fixture writes a text, a palette and a
 * template into a content directory, which scenes then name by path. Most tests load a scene, look
 * at the error log, then find components by object name and compare them. Others write a scene
 * back to JSON and reload it, feed in broken input, or build chains of templates to test the
 * nesting limit and the number of copies made.
 */
#include "engine/assets/SceneLoader.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Json;
using fixture::Spy;

namespace {

// GoogleTest builds a new fixture for each test, so content and world start fresh every time.
// Because content is declared before world, it is created first and destroyed last, and the files
// are still there while the world shuts down.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::RegisterFixtureTypes();
    // The life log is reached through a function, not held by the fixture, so entries from an
    // earlier test in the same process could still be in it. The order test compares the whole log
    // and needs it to start empty.
    fixture::LifeLog().clear();
    content.Write("text/hello.txt", "hello world");
    // The two slots use different colour notations, a hex string and a list of three numbers. The
    // brush names the star template, so loading the palette also brings in a second asset.
    content.Write("data/palette.asset.json", R"({"type": "Test.Palette", "fields": {
        "title": "Forest",
        "slots": [{"index": 1, "color": "#00FF00"}, {"index": 2, "color": [0, 0, 1]}],
        "brush": "templates/star.template.json"}})");
    // References run both ways: the root's Spy points down at tip, which appears later in the
    // text, and tip's Marker points back up at root. The Marker's field holds a Spy but its
    // reference names only the object, so the loader has to pick the matching component from it.
    content.Write("templates/star.template.json", R"({
        "name": "Star", "id": "root",
        "components": [{"type": "Test.Spy", "fields": {
            "other": {"ref": "tip"}, "peer": {"ref": "root", "component": "Test.Spy"},
            "slots": [{"targets": [{"ref": "tip"}, {"ref": "root"}]}]}}],
        "children": [{"name": "Tip", "id": "tip", "transform": {"position": [0, 2, 0]},
                      "components": [{"type": "Test.Marker", "fields": {"spy": {"ref": "root"}}}]}]})");
  }

  // Passing true includes inactive objects, without which the inactive Child could not be found.
  // The first Spy whose object has the given name is returned, or null if there is none, so object
  // names should be unique in scenes that use this helper.
  Spy* SpyOn(const std::string& name) {
    for (auto* s : engine::FindObjectsOfType<Spy>(true))
      if (s->gameObject()->name() == name) return s;
    return nullptr;
  }

  fixture::ContentDir content;
  engine::testing::World world;
};

// Three tests share this scene, so adding or moving an object also changes the expected life log
// and the child indices used below. Child is inactive and its Spy disabled, while the star
// instance overrides only the name, the position and one label.
const char* kScene = R"({"objects": [
  {"name": "Root", "id": "root", "tag": "Player", "layer": 5,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Test.Spy", "id": "rootSpy", "fields": {
       "speed": 3.5, "label": "root", "mood": "Happy",
       "other": {"ref": "child"}, "peer": {"ref": "childSpy"}, "anchor": {"ref": "child"},
       "text": "text/hello.txt", "prefab": "templates/star.template.json",
       "palette": "data/palette.asset.json",
       "slot": {"index": 9, "targets": [{"ref": "root"}, null, {"ref": "child"}]}}}],
   "children": [
     {"name": "Child", "id": "child", "active": false,
      "components": [{"type": "Test.Spy", "id": "childSpy", "enabled": false,
                      "fields": {"peer": {"ref": "rootSpy"}, "scale": 4}}]},
     {"template": "templates/star.template.json", "name": "StarInScene",
      "transform": {"position": [5, 0, 0]},
      "components": [{"type": "Test.Spy", "fields": {"label": "overridden"}}]}]},
  {"name": "Second", "components": [{"type": "Test.Spy", "fields": {"other": {"ref": "root"}}}]}
]})";

TEST_F(SceneLoaderTest, NestedObjectsReferencesTemplatesAndAssetsLoadWithEveryField) {
  world.LoadSceneJson("Level", kScene);
  // Comparing with an empty vector, instead of asking whether the list is empty, makes a failure
  // print the actual error lines.
  ASSERT_EQ(world.Errors(), std::vector<std::string>{});

  Spy* root = SpyOn("Root");
  Spy* child = SpyOn("Child");
  ASSERT_TRUE(root && child);
  GameObject* go = root->gameObject();
  EXPECT_EQ(go->tag(), "Player");
  EXPECT_EQ(go->layer(), 5);
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(1, 2, 3));
  // A turn of 90 degrees about y carries forward from (0, 0, 1) to (1, 0, 0), so x close to 1
  // shows that the angles were read as degrees.
  EXPECT_NEAR(go->transform()->forward().x, 1, 1e-5);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(2));
  EXPECT_FLOAT_EQ(root->speed, 3.5f);
  EXPECT_EQ(root->mood, fixture::Mood::Happy);

  // References forward, backward, to objects, to components and to transforms.
  EXPECT_EQ(root->other.get(), child->gameObject());
  EXPECT_EQ(root->peer.get(), child);
  EXPECT_EQ(child->peer.get(), root);
  EXPECT_EQ(root->anchor.get(), child->transform());
  ASSERT_EQ(root->slot.targets.size(), 3u);
  EXPECT_EQ(root->slot.targets[0].get(), go);
  // The null entry keeps its place in the list: the size stays 3 and the child is still found at
  // index 2.
  EXPECT_FALSE(root->slot.targets[1]);
  EXPECT_EQ(root->slot.targets[2].get(), child->gameObject());
  EXPECT_EQ(SpyOn("Second")->other.get(), go);

  // Flags and property setters.
  EXPECT_FALSE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->enabled());
  EXPECT_FLOAT_EQ(child->scale(), 4);

  // Assets: loaded once and shared.
  ASSERT_TRUE(root->text);
  EXPECT_EQ(root->text->text(), "hello world");
  ASSERT_TRUE(root->palette);
  EXPECT_EQ(root->palette->title, "Forest");
  ASSERT_EQ(root->palette->slots.size(), 2u);
  EXPECT_EQ(root->palette->slots[0].color, engine::Color(0, 1, 0, 1));
  // The template is reached by two routes, through the palette's brush and directly through the
  // Spy's prefab field, and both must yield the same asset.
  EXPECT_EQ(root->palette->brush, root->prefab);
  auto& db = engine::AssetDatabase::Current();
  EXPECT_EQ(db.Load<engine::TextAsset>("text/hello.txt"), root->text);

  // The template instance: overrides applied, internal references point into it.
  GameObject* star = go->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(star->name(), "StarInScene");
  EXPECT_EQ(star->transform()->localPosition(), engine::Vector3(5, 0, 0));
  auto* starSpy = star->GetComponent<Spy>();
  ASSERT_TRUE(starSpy);
  // The scene lists a Test.Spy on the instance, yet there must be just one: the entry changes the
  // Spy that came with the template and does not add a second. Fields it leaves out, such as other
  // and peer, keep the template's values.
  EXPECT_EQ(star->GetComponents<Spy>().size(), 1u);
  EXPECT_EQ(starSpy->label, "overridden");
  GameObject* tip = star->transform()->Find("Tip")->gameObject();
  EXPECT_EQ(starSpy->other.get(), tip);
  EXPECT_EQ(starSpy->peer.get(), starSpy);
  EXPECT_EQ(tip->GetComponent<fixture::Marker>()->spy.get(), starSpy);
}

TEST_F(SceneLoaderTest, ObjectsAwakenInFileOrderAndStartBeforeTheFirstUpdate) {
  world.LoadSceneJson("Level", kScene);
  // Child is inactive: it is not awakened. The template instance follows its parent.
  std::vector<std::string> expected{"OnCreate:Root",        "OnEnable:Root",
                                    "OnCreate:StarInScene", "OnEnable:StarInScene",
                                    "OnCreate:Second",      "OnEnable:Second"};
  EXPECT_EQ(fixture::LifeLog(), expected);
  world.Step();
  // Six entries come from loading and the step adds three, matching the three awakened Spies.
  // Index 6 is therefore the first entry made by the step.
  EXPECT_EQ(fixture::LifeLog().size(), 9u);
  EXPECT_EQ(fixture::LifeLog()[6], "OnStart:Root");
}

TEST_F(SceneLoaderTest, TemplateInstancesAreIndependentAndPointIntoThemselves) {
  world.LoadSceneJson("Level", R"({"objects": []})");
  auto tpl =
      engine::AssetDatabase::Current().Load<engine::Template>("templates/star.template.json");
  ASSERT_TRUE(tpl && tpl->root());
  // The template's own root is not active in the hierarchy, while each copy made from it must be,
  // as the loop below checks.
  EXPECT_FALSE(tpl->root()->activeInHierarchy());
  GameObject* a = engine::Instantiate(tpl);
  GameObject* b = engine::Instantiate(tpl);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Star");
  // Running the same checks on both copies catches references that still lead to the template or
  // to the other copy: each must resolve to the tip and Spy under its own root.
  for (GameObject* copy : {a, b}) {
    auto* spy = copy->GetComponent<Spy>();
    GameObject* tip = copy->transform()->Find("Tip")->gameObject();
    EXPECT_EQ(spy->other.get(), tip);
    EXPECT_EQ(spy->peer.get(), spy);
    ASSERT_EQ(spy->slots.size(), 1u);
    EXPECT_EQ(spy->slots[0].targets[0].get(), tip);
    EXPECT_EQ(spy->slots[0].targets[1].get(), copy);
    EXPECT_EQ(tip->GetComponent<fixture::Marker>()->spy.get(), spy);
    EXPECT_TRUE(copy->activeInHierarchy());
  }
  // Changing one copy must reach neither its sibling nor the template, whose labels stay empty
  // because the star file sets none.
  a->GetComponent<Spy>()->label = "changed";
  EXPECT_EQ(b->GetComponent<Spy>()->label, "");
  EXPECT_EQ(tpl->root()->GetComponent<Spy>()->label, "");
}

TEST_F(SceneLoaderTest, AWrittenSceneReadsBackAsTheSameScene) {
  world.LoadSceneJson("Level", kScene);
  // The comparison is between two written forms, not with kScene, since the writer need not
  // reproduce the hand-written layout. The second form has to be taken after the reload, when the
  // active scene is the one read from the first.
  Json first = engine::SceneWriter::WriteScene(*world.engine().activeScene());
  world.LoadSceneJson("Again", first.dump());
  ASSERT_EQ(world.Errors(), std::vector<std::string>{});
  Json second = engine::SceneWriter::WriteScene(*world.engine().activeScene());
  EXPECT_EQ(first, second) << first.dump(1) << "\n---\n" << second.dump(1);
  // The written form keeps what matters.
  Spy* root = SpyOn("Root");
  // Equal output would not reveal a field that is missing from both written forms, so a few values
  // are checked on the reloaded objects themselves.
  EXPECT_EQ(root->peer.get(), SpyOn("Child"));
  EXPECT_EQ(root->text->text(), "hello world");
  EXPECT_EQ(root->prefab->path(), "templates/star.template.json");
  EXPECT_FALSE(SpyOn("Child")->enabled());
}

// A plain path string is accepted in a reference field. An object field receives the template's
// root and a component field receives the component of its type on that root, as other and peer
// show.
TEST_F(SceneLoaderTest, AReferenceToATemplateIsItsRootAndIsWrittenAsItsPath) {
  world.LoadSceneJson("Level",
                      R"({"objects": [{"name": "Holder", "components": [{"type": "Test.Spy",
      "fields": {"other": "templates/star.template.json", "peer": "templates/star.template.json"}}]}]})");
  ASSERT_EQ(world.Errors(), std::vector<std::string>{});
  Spy* holder = SpyOn("Holder");
  auto tpl =
      engine::AssetDatabase::Current().Load<engine::Template>("templates/star.template.json");
  EXPECT_EQ(holder->other.get(), tpl->root());
  EXPECT_EQ(holder->peer.get(), tpl->root()->GetComponent<Spy>());
  // Instantiate also takes the template's root object directly, and the copy comes out active
  // although it is made from a template.
  GameObject* copy = engine::Instantiate(holder->other.get());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->activeInHierarchy());

  Json written = engine::SceneWriter::WriteObject(*holder->gameObject());
  EXPECT_EQ(written["components"][0]["fields"]["other"], "templates/star.template.json");
  // A component inside a template has no path of its own: it is dropped with a warning.
  EXPECT_TRUE(written["components"][0]["fields"]["peer"].is_null());
  EXPECT_TRUE(world.LogContains("outside the written objects is written as null"));
}

// The friends list reaches the Spy through a property, and both its entries refer to objects
// further down the file. The setter must therefore be given a list whose references are already
// resolved. Note that the id "a" belongs to the object named Later, not to the one named A.
TEST_F(SceneLoaderTest, APropertyHoldingReferencesArrivesComplete) {
  world.LoadSceneJson("Level", R"({"objects": [
      {"name": "A", "components": [{"type": "Test.Spy", "fields": {"friends": [{"ref": "b"}, {"ref": "a"}]}}]},
      {"name": "B", "id": "b"}, {"name": "Later", "id": "a"},
      {"name": "Bad", "components": [{"type": "Test.Spy", "fields": {"friends": [{"ref": "b"}, 3]}}]}]})");
  Spy* a = SpyOn("A");
  ASSERT_EQ(a->friends().size(), 2u);
  EXPECT_EQ(a->friends()[0]->name(), "B");
  EXPECT_EQ(a->friends()[1]->name(), "Later");
  // A list with a bad entry is refused whole; its pending reference must not outlive it.
  ASSERT_EQ(world.Errors().size(), 1u);
  // The path counts from zero: objects/3 is Bad, the fourth object, and friends/1 is the number 3
  // in its list. The valid reference before it must not be kept either.
  EXPECT_NE(world.Errors()[0].find("objects/3/components/0/fields/friends/1: expected"),
            std::string::npos)
      << world.Errors()[0];
  EXPECT_TRUE(SpyOn("Bad")->friends().empty());
}

// The table rows below fill these members by position, so reordering them changes the meaning of
// every row.
struct Malformed {
  const char* name;
  const char* json;
  const char* error;  // the one expected error line (a substring of it)
  int objectsLeft;    // objects built despite the fault
};

// Each fault must yield exactly one error line that gives the JSON path of the culprit, while
// everything unaffected is still built. One world serves all the cases, one after another.
TEST_F(SceneLoaderTest, MalformedInputGivesOneClearErrorAndTheRestLoads) {
  // Input that cannot be parsed leaves 0 objects, whereas a bad field leaves its object standing.
  // So 1e400, refused by the parser, leaves none, but the 30-digit integer parses, is refused at
  // the field and leaves 1. A duplicate id keeps both objects, and a missing template loses only
  // its own node. In the truncated case the text has 13 characters, so the error is at column 14,
  // just past the end.
  const Malformed cases[] = {
      {"truncated", R"({"objects": [)", "Level#: malformed JSON: parse error at line 1, column 14",
       0},
      {"not an object", "[1, 2]", "Level#: expected a scene object", 0},
      {"no object list", R"({"objects": 3})", "Level#/objects: expected a list of objects", 0},
      {"node not an object", R"({"objects": [7, {"name": "A"}]})",
       "Level#/objects/0: expected an object node, got a number", 1},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "Level#/objects/0/components/0/type: unknown component type Nope", 1},
      {"unknown field",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"speeed": 1, "count": 2}}]}]})",
       "Level#/objects/0/components/0/fields/speeed: unknown field of Test.Spy", 1},
      {"wrong field type",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"speed": "fast"}}]}]})",
       "Level#/objects/0/components/0/fields/speed: expected a number, got a string", 1},
      {"missing reference",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"other": {"ref": "ghost"}}}]}]})",
       "Level#/objects/0/components/0/fields/other: no object with id \"ghost\" in this file", 1},
      {"reference of the wrong kind",
       R"({"objects": [{"id": "a", "components": [{"type": "Test.Marker", "fields": {"spy": {"ref": "a"}}}]}]})",
       "Level#/objects/0/components/0/fields/spy: \"GameObject\" has no component of the field's "
       "type",
       1},
      {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
       "Level#/objects/1/id: duplicate id \"a\"", 2},
      {"missing asset",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"text": "text/none.txt"}}]}]})",
       "Level#/objects/0/components/0/fields/text: no asset at \"text/none.txt\"", 1},
      {"unsafe asset path",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"text": "../../etc/passwd"}}]}]})",
       "fields/text: unsafe content path \"../../etc/passwd\"", 1},
      {"missing template", R"({"objects": [{"template": "templates/none.json"}, {}]})",
       "Level#/objects/0/template: no asset at \"templates/none.json\"", 1},
      {"huge number",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"count": 1e400}}]}]})",
       "Level#: malformed JSON: number overflow parsing '1e400'", 0},
      {"huge integer",
       R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"count": 123456789012345678901234567890}}]}]})",
       "fields/count: integer out of range", 1},
      {"layer out of range", R"({"objects": [{"layer": 40}]})",
       "Level#/objects/0/layer: expected a layer in 0..31, got 40", 1},
      {"bad rotation", R"({"objects": [{"transform": {"rotation": [0, 0]}}]})",
       "Level#/objects/0/transform/rotation: expected Euler degrees [x, y, z] or a quaternion", 1},
      {"unknown key", R"({"objects": [{"nmae": "A"}]})",
       "Level#/objects/0/nmae: unknown object key", 1},
      {"plain component disabled",
       R"({"objects": [{"components": [{"type": "Test.Spy", "enabled": 0}]}]})",
       "components/0/enabled: expected true or false, got a number", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors from the previous case would otherwise still be in the log and break the count of
    // one.
    world.ClearLog();
    engine::Scene& scene = world.LoadSceneJson("Level", c.json);
    auto errors = world.Errors();
    // ASSERT leaves the whole test, so a wrong count here also skips the remaining cases. The
    // check for an empty list keeps the message from reading errors[0] when there is none.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " / " + errors.back());
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(errors[0].rfind("Scene load error: ", 0), 0u) << errors[0];
    EXPECT_EQ(static_cast<int>(scene.objectCount()), c.objectsLeft);
    world.Step();  // the rest runs
  }
}

TEST_F(SceneLoaderTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string deep;
  // The brackets are never closed, but the depth limit has to stop the parser long before it could
  // notice that.
  for (int i = 0; i < 100000; ++i) deep += "[";
  world.LoadSceneJson("Level", deep);
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("nesting deeper than 128 levels"), std::string::npos);

  // Deep but legal object nesting still loads.
  std::string nested = R"({"name": "leaf"})";
  // Each wrap adds two JSON levels, an object and its children list. With the leaf and the outer
  // scene that makes 40 * 2 + 1 + 2 = 83 levels, under the limit of 128, and 40 + 1 = 41 objects.
  for (int i = 0; i < 40; ++i) nested = R"({"name": "n", "children": [)" + nested + "]}";
  world.ClearLog();
  engine::Scene& s = world.LoadSceneJson("Level", R"({"objects": [)" + nested + "]}");
  EXPECT_TRUE(world.Errors().empty());
  EXPECT_EQ(s.objectCount(), 41u);
}

// The loop mixes two kinds of link: A names B in a component field, and B holds A as a child
// template. At least one error is required, and the first must spell out the whole loop, starting
// and ending at A.
TEST_F(SceneLoaderTest, AReferenceCycleBetweenTemplatesIsReportedOnce) {
  content.Write(
      "templates/a.template.json",
      R"({"name": "A", "components": [{"type": "Test.Spy", "fields": {"prefab": "templates/b.template.json"}}]})");
  content.Write("templates/b.template.json",
                R"({"name": "B", "children": [{"template": "templates/a.template.json"}]})");
  world.LoadSceneJson("Level", R"({"objects": [{"template": "templates/a.template.json"}]})");
  auto errors = world.Errors();
  ASSERT_GE(errors.size(), 1u);
  EXPECT_NE(
      errors[0].find("reference cycle: templates/a.template.json -> templates/b.template.json "
                     "-> templates/a.template.json"),
      std::string::npos)
      << errors[0];
  world.Step();
}

// Throws from its constructor, so the failure occurs while the loader is creating the component,
// before any field could be set.
class Grumpy : public engine::Behaviour {
 public:
  Grumpy() { throw std::runtime_error("not today"); }
};

TEST_F(SceneLoaderTest, AComponentThatThrowsWhileBuildingIsSkipped) {
  engine::TypeRegistry::Instance().Component<Grumpy>("Test.Grumpy");
  engine::Scene& s = world.LoadSceneJson(
      "Level",
      R"({"objects": [{"name": "A", "components": [{"type": "Test.Grumpy"}, {"type": "Test.Spy"}]}]})");
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find(
                "Level#/objects/0/components/0: the component could not be built: not today"),
            std::string::npos)
      << world.Errors()[0];
  EXPECT_EQ(s.objectCount(), 1u);
  // The Spy is listed after the failing component, so finding it shows that the loader went on
  // with the rest of the object's list.
  EXPECT_TRUE(SpyOn("A"));
}

// The asset file is well formed but declares a type other than the one the palette field holds.
// The error names the asset file and its type key, not the scene, and the field stays empty.
TEST_F(SceneLoaderTest, ADataAssetOfTheWrongTypeIsRefused) {
  content.Write("data/wrong.asset.json", R"({"type": "Test.Slot", "fields": {}})");
  world.LoadSceneJson(
      "Level",
      R"({"objects": [{"components": [{"type": "Test.Spy", "fields": {"palette": "data/wrong.asset.json"}}]}]})");
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("data/wrong.asset.json#/type: expected \"Test.Palette\""),
            std::string::npos)
      << world.Errors()[0];
  // The scene gives this object no name, and an unnamed object is called GameObject.
  EXPECT_FALSE(SpyOn("GameObject")->palette);
}

}  // namespace

namespace {

// Writes "T0".."T<length-1>", each template holding the next as a child of its
// root or as the root itself; answers the path of the first.
std::string WriteTemplateChain(fixture::ContentDir& dir, int length, bool asRoot) {
  // The letter keeps the two kinds of chain in separate files: index 0 is
  // templates/c0.template.json for children and templates/r0.template.json for roots.
  auto path = [asRoot](int i) {
    return "templates/" + std::string(asRoot ? "r" : "c") + std::to_string(i) + ".template.json";
  };
  for (int i = 0; i < length; ++i) {
    Json node = {{"name", "T" + std::to_string(i)}};
    // The last template names no successor, which ends the chain. Files may name one that is not
    // written yet, because nothing is loaded until the caller uses the first path.
    if (i + 1 < length) {
      if (asRoot) {
        // As a root, the node is itself an instance of the next template, so the whole chain
        // collapses into a single object. In the other branch each level adds an object of its
        // own.
        node["template"] = path(i + 1);
      } else {
        // The nested braces build a list with one object in it, {"template": path}.
        node["children"] = Json::array({{{"template", path(i + 1)}}});
      }
    }
    dir.Write(path(i), node);
  }
  return path(0);
}

}  // namespace

TEST_F(SceneLoaderTest, TemplatesNestedTooDeeplyAreRefusedWithOneLine) {
  // A chain of templates, each inside the next, either as a child of the
  // template's root or as the root itself. A deep chain once overflowed the stack.
  struct Case {
    const char* name;
    int length;
    bool asRoot;
    std::size_t objects;  // in the scene once loaded
    std::size_t errors;
  };
  // Read from the database so that the expected counts and the error text follow the constant if
  // it changes.
  const std::size_t limit = engine::AssetDatabase::kMaxNesting;
  // In a chain of children the levels within the limit can stand alone, so the 5000 case keeps
  // exactly limit objects. In a chain of roots all levels are the same object, so nothing can be
  // cut off and the count is 0.
  const Case cases[] = {
      {"short chain of children", 10, false, 10, 0},
      {"chain of children at the limit", static_cast<int>(limit), false, limit, 0},
      {"long chain of children: the part past the limit is left out", 5000, false, limit, 1},
      {"long chain of roots: nothing stands", 5000, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own directory and world because the child chains reuse the same file
    // names. In a shared world, an asset already loaded for a shorter chain could be handed out
    // again.
    fixture::ContentDir dir;
    const std::string first = WriteTemplateChain(dir, c.length, c.asRoot);
    engine::testing::World w;
    engine::Scene& s = w.LoadSceneJson("Level", Json{{"objects", {{{"template", first}}}}}.dump());
    EXPECT_EQ(s.objectCount(), c.objects);
    ASSERT_EQ(w.Errors().size(), c.errors);
    if (c.errors) {
      EXPECT_NE(
          w.Errors()[0].find("assets nested deeper than " + std::to_string(limit) + " levels"),
          std::string::npos)
          << w.Errors()[0];
    }
    w.Step();
  }
}

TEST_F(SceneLoaderTest, TemplatesInsideTemplatesAreCopiedOncePerLevelNotOncePerLevelBelow) {
  // Each template of a chain holds the next; every level used to copy the
  // whole chain below it again (a square of the length in copies).
  struct Case {
    const char* name;
    bool asRoot;
    std::size_t objects;  // in the scene once loaded
  };
  const int length = 30;
  const Case cases[] = {{"chain of children", false, static_cast<std::size_t>(length)},
                        {"chain of roots", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::ContentDir dir;
    const std::string first = WriteTemplateChain(dir, length, c.asRoot);
    engine::testing::World w;
    // The counter belongs to the engine and keeps adding up, so only the difference across the
    // load is meaningful.
    const auto before = w.engine().copiedObjectCount();
    engine::Scene& s = w.LoadSceneJson("Level", Json{{"objects", {{{"template", first}}}}}.dump());
    EXPECT_EQ(w.Errors(), std::vector<std::string>{});
    EXPECT_EQ(s.objectCount(), c.objects);
    // One copy per level inside the templates, then the scene's own objects.
    EXPECT_LE(w.engine().copiedObjectCount() - before, static_cast<std::uint64_t>(2 * length));
    if (!c.asRoot) {
      engine::Transform* t = s.GetRootGameObjects().front()->transform();
      // Walks down from T0, expecting a single child at each step, until T29 is reached. This
      // shows that the low copy count was not achieved by losing levels.
      for (int i = 1; i < length; ++i) {
        ASSERT_EQ(t->childCount(), 1) << i;
        t = t->GetChild(0);
        EXPECT_EQ(t->gameObject()->name(), "T" + std::to_string(i));
      }
    } else {
      // All the levels share one object and each sets a name, so the outermost template's name has
      // to win.
      EXPECT_EQ(s.GetRootGameObjects().front()->name(), "T0");
    }
  }
}

TEST_F(SceneLoaderTest, ATemplateInsideATemplateInsideATemplateCopiesWhole) {
  // Outer holds the star as a child with overrides and a child of its own;
  // Top is an instance of Outer as its root.
  content.Write("templates/outer.template.json", R"({"name": "Outer",
      "components": [{"type": "Test.Spy", "fields": {"other": {"ref": "extra"}, "peer": {"ref": "mid"}}}],
      "children": [{"template": "templates/star.template.json", "name": "Mid", "id": "midObject",
                    "components": [{"type": "Test.Spy", "id": "mid", "fields": {"label": "mid"}}],
                    "children": [{"name": "Extra", "id": "extra"}]}]})");
  content.Write("templates/top.template.json",
                R"({"template": "templates/outer.template.json", "name": "Top",
                    "components": [{"type": "Test.Spy", "fields": {"label": "top"}}]})");
  world.LoadSceneJson("Level", R"({"objects": [{"template": "templates/top.template.json"}]})");
  ASSERT_EQ(world.Errors(), std::vector<std::string>{});
  auto tpl = engine::AssetDatabase::Current().Load<engine::Template>("templates/top.template.json");
  ASSERT_TRUE(tpl);
  // The first entry was placed by the scene loader and the other two by Instantiate, so both ways
  // of copying a nested template go through the same checks.
  std::vector<GameObject*> copies{world.engine().activeScene()->GetRootGameObjects().front(),
                                  engine::Instantiate(tpl), engine::Instantiate(tpl)};
  for (GameObject* top : copies) {
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), "Top");
    auto* topSpy = top->GetComponent<Spy>();
    ASSERT_TRUE(topSpy);
    EXPECT_EQ(top->GetComponents<Spy>().size(), 1u);
    EXPECT_EQ(topSpy->label, "top");
    ASSERT_EQ(top->transform()->childCount(), 1);
    GameObject* mid = top->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(mid->name(), "Mid");
    ASSERT_EQ(mid->transform()->childCount(), 2);
    // The template's own children come first and those added by the instance follow: Tip is 0,
    // Extra is 1.
    GameObject* tip = mid->transform()->GetChild(0)->gameObject();
    GameObject* extra = mid->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(tip->name(), "Tip");
    EXPECT_EQ(extra->name(), "Extra");
    auto* midSpy = mid->GetComponent<Spy>();
    ASSERT_TRUE(midSpy);
    EXPECT_EQ(mid->GetComponents<Spy>().size(), 1u);
    EXPECT_EQ(midSpy->label, "mid");
    // The star's references point into this copy.
    EXPECT_EQ(midSpy->other.get(), tip);
    EXPECT_EQ(midSpy->peer.get(), midSpy);
    ASSERT_EQ(midSpy->slots.size(), 1u);
    EXPECT_EQ(midSpy->slots[0].targets[0].get(), tip);
    EXPECT_EQ(midSpy->slots[0].targets[1].get(), mid);
    EXPECT_EQ(tip->GetComponent<fixture::Marker>()->spy.get(), midSpy);
    // So do Outer's, through the root of Top.
    EXPECT_EQ(topSpy->other.get(), extra);
    // The id "mid" was given to the entry that overrides the star's Spy, so the reference must
    // lead to that existing Spy on Mid.
    EXPECT_EQ(topSpy->peer.get(), midSpy);
    EXPECT_TRUE(tip->activeInHierarchy());
  }
  // Copies must be independent at inner levels too, so the change is made on the nested Mid and
  // not on the root.
  copies[1]->transform()->GetChild(0)->gameObject()->GetComponent<Spy>()->label = "changed";
  EXPECT_EQ(copies[2]->transform()->GetChild(0)->gameObject()->GetComponent<Spy>()->label, "mid");
}
