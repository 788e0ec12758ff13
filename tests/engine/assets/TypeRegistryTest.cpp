/*
 * Exercises the type registry, which reads and writes component fields by name from JSON, calls
 * methods by name, copies fields between components and creates components from a type name. The
 * fixture registers the test types and puts one Spy on an object in a fresh scene, and the tests
 * then go through the shared registry instance. Failures are expected to show up twice, in the
 * returned value and as a line in the world's error log, so many tests check both.
 */
#include "engine/assets/TypeRegistry.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/testing/World.h"

using engine::Json;
using engine::TypeRegistry;
using fixture::Spy;

namespace {

// A property whose getter fails: the copy reports it and copies the rest.
class Fragile : public engine::Behaviour {
 public:
  int n = 0;
  // The getter and setter share a name and differ only in signature. Only the getter throws, so a
  // copy fails while reading the source and never reaches the setter.
  int value() const { throw std::runtime_error("no value"); }
  void value(int) {}
};

class TypeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::RegisterFixtureTypes();
    // The object is created inside the callback so that it belongs to the scene being loaded. The
    // log is cleared afterwards, so tests count only the errors they cause themselves.
    world.LoadScene("Registry", [&](engine::Scene&) {
      go = engine::GameObject::New("Holder");
      spy = go->AddComponent<Spy>();
    });
    world.ClearLog();
  }
  engine::testing::World world;
  engine::GameObject* go = nullptr;
  Spy* spy = nullptr;
};

TEST_F(TypeRegistryTest, SetsEveryKindOfFieldFromJson) {
  auto& reg = TypeRegistry::Instance();
  EXPECT_TRUE(reg.SetField(*spy, "speed", 2.5));
  EXPECT_TRUE(reg.SetField(*spy, "count", 7));
  // Nine billion does not fit in 32 bits, so this fails if the value passes through an int on the
  // way.
  EXPECT_TRUE(reg.SetField(*spy, "big", 9000000000LL));
  EXPECT_TRUE(reg.SetField(*spy, "flag", true));
  EXPECT_TRUE(reg.SetField(*spy, "label", "hello"));
  EXPECT_TRUE(reg.SetField(*spy, "v2", Json::array({1, 2})));
  EXPECT_TRUE(reg.SetField(*spy, "v3", Json{{"x", 1}, {"y", 2}, {"z", 3}}));
  EXPECT_TRUE(reg.SetField(*spy, "v4", Json::array({1, 2, 3, 4})));
  // The last two hex digits are the alpha: 80 is 128, which gives 128 / 255, about 0.502.
  EXPECT_TRUE(reg.SetField(*spy, "color", "#FF000080"));
  EXPECT_TRUE(reg.SetField(*spy, "mood", "Happy"));
  EXPECT_TRUE(reg.SetField(*spy, "numbers", Json::array({3, 1, 2})));
  EXPECT_TRUE(reg.SetField(*spy, "triple", Json::array({0.5, 1.5, 2.5})));
  EXPECT_TRUE(reg.SetField(*spy, "pair", Json::array({8, 9})));
  // A curve key may be a [time, value] pair or an object with those names, and one list may mix
  // both forms.
  EXPECT_TRUE(reg.SetField(*spy, "curve", Json::parse(R"([[0, 0], {"time": 1, "value": 2}])")));
  EXPECT_TRUE(reg.SetField(*spy, "dict", Json{{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(reg.SetField(*spy, "slot", Json{{"index", 4}, {"color", Json::array({0, 1, 0})}}));
  EXPECT_TRUE(reg.SetField(*spy, "scale", 3.0));
  EXPECT_TRUE(world.Errors().empty());

  EXPECT_FLOAT_EQ(spy->speed, 2.5f);
  EXPECT_EQ(spy->count, 7);
  EXPECT_EQ(spy->big, 9000000000LL);
  EXPECT_TRUE(spy->flag);
  EXPECT_EQ(spy->label, "hello");
  EXPECT_EQ(spy->v2, engine::Vector2(1, 2));
  EXPECT_EQ(spy->v3, engine::Vector3(1, 2, 3));
  EXPECT_EQ(spy->v4, engine::Vector4(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(spy->color.r, 1);
  EXPECT_NEAR(spy->color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(spy->mood, fixture::Mood::Happy);
  EXPECT_EQ(spy->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_FLOAT_EQ(spy->triple[2], 2.5f);
  EXPECT_EQ(spy->pair[1], 9);
  EXPECT_EQ(spy->curve.length(), 2);
  EXPECT_FLOAT_EQ(spy->curve.Evaluate(1), 2);
  EXPECT_EQ(spy->dict.at("b"), 2);
  EXPECT_EQ(spy->slot.index, 4);
  EXPECT_EQ(spy->slot.color, engine::Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(spy->scale(), 3.0f);
  // The scale goes through a property, and its setter must run exactly once per SetField.
  EXPECT_EQ(spy->scaleSets, 1);
}

// The length of the list decides how it is read: three numbers are Euler degrees, four are a
// quaternion in x, y, z, w order. The object form names the angles explicitly.
TEST_F(TypeRegistryTest, RotationsAuthoredAsEulerDegreesOrQuaternion) {
  auto& reg = TypeRegistry::Instance();
  ASSERT_TRUE(reg.SetField(*spy, "rot", Json::array({0, 90, 0})));
  engine::Vector3 f = spy->rot * engine::vec3::forward;
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  ASSERT_TRUE(reg.SetField(*spy, "rot", Json::array({0, 0, 0, 2})));  // normalised
  EXPECT_NEAR(spy->rot.w, 1, 1e-6);
  ASSERT_TRUE(reg.SetField(*spy, "rot", Json{{"euler", Json::array({90, 0, 0})}}));
  // Turning 90 degrees about x carries forward from (0, 0, 1) to (0, -1, 0).
  EXPECT_NEAR((spy->rot * engine::vec3::forward).y, -1, 1e-5);
}

TEST_F(TypeRegistryTest, EnumsByNameOrNumberAndWrittenByName) {
  auto& reg = TypeRegistry::Instance();
  ASSERT_TRUE(reg.SetField(*spy, "mood", 7));
  EXPECT_EQ(spy->mood, fixture::Mood::Sleepy);
  // The value was set by number, but it reads back as a name.
  EXPECT_EQ(reg.GetField(*spy, "mood"), "Sleepy");
}

struct BadValue {
  const char* field;
  Json value;
  const char* expected;
};

TEST_F(TypeRegistryTest, WrongValuesGiveOneClearErrorAndKeepTheField) {
  // Several numbers sit just beyond a limit. 9.223372036854775808e18 is 2^63, one more than the
  // largest 64-bit integer, and -2147483649 is one below the smallest 32-bit one. 1e300 is a valid
  // double but too large for a float.
  const BadValue cases[] = {
      {"speed", "fast", "#/speed: expected a number, got a string"},
      {"speed", 1e300, "#/speed: number out of range"},
      {"count", 1e12, "#/count: integer out of range"},
      {"count", 99999999999999999999.0, "#/count: integer out of range"},
      {"big", 9.223372036854775808e18, "#/big: integer out of range"},
      {"count", -2147483649.0, "#/count: integer out of range"},
      {"count", 1.5, "#/count: expected an integer, got a number"},
      {"flag", 1, "#/flag: expected true or false, got a number"},
      {"label", Json::array(), "#/label: expected a string, got a list"},
      {"v3", Json::array({1, 2}), "#/v3: expected a vector [x, y, z], got a list of 2"},
      {"v3", Json::array({1, "a", 3}), "#/v3/1: expected a number, got a string"},
      {"rot", Json::array({0, 0, 0, 0}), "#/rot: a rotation quaternion must not be zero"},
      {"color", "#12345", "#/color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"mood", "Angry", "#/mood: expected one of Calm, Happy, Sleepy, got \"Angry\""},
      {"numbers", Json::object(), "#/numbers: expected a list, got an object"},
      {"triple", Json::array({1}), "#/triple: expected a list of 3, got a list of 1"},
      {"slot", Json{{"nope", 1}}, "#/slot/nope: unknown field of Test.Slot"},
      {"other", 5, "#/other: expected {\"ref\": \"id\"}, a template path or null, got a number"},
      {"missing", 1, "#/missing: unknown field of Test.Spy"},
  };
  auto& reg = TypeRegistry::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Reading comes before clearing the log, so anything reported for the field that does not
    // exist is not counted as the error from SetField.
    Json before = reg.GetField(*spy, c.field);
    world.ClearLog();
    EXPECT_FALSE(reg.SetField(*spy, c.field, c.value));
    auto errors = world.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    // "missing" names no field that could be compared. The slot is left out as well, so this test
    // makes no promise about a struct's content after one of its members is refused.
    if (std::string(c.field) != "missing" && std::string(c.field) != "slot") {
      EXPECT_EQ(reg.GetField(*spy, c.field), before);
    }
  }
}

TEST_F(TypeRegistryTest, InvokesMethodsByNameWithTheirArgument) {
  auto& reg = TypeRegistry::Instance();
  using engine::CallArgument;
  EXPECT_TRUE(reg.Invoke(*spy, "Ping", {}));
  EXPECT_TRUE(reg.Invoke(*spy, "SetCount", CallArgument::Int(3)));
  EXPECT_TRUE(reg.Invoke(*spy, "SetSpeed", CallArgument::Int(2)));  // an int widens to float
  EXPECT_TRUE(reg.Invoke(*spy, "SetFlag", CallArgument::Bool(true)));
  EXPECT_TRUE(reg.Invoke(*spy, "Say", CallArgument::String("hi")));
  EXPECT_TRUE(reg.Invoke(*spy, "Touch", CallArgument::ObjectRef(spy)));  // component -> its object
  // The recorded calls show what each method received: 2.000000 is the widened int, and Touch got
  // the object Holder although a component was passed.
  EXPECT_EQ(spy->calls, (std::vector<std::string>{"Ping", "SetCount 3", "SetSpeed 2.000000",
                                                  "SetFlag true", "Say hi", "Touch Holder"}));
  EXPECT_TRUE(world.Errors().empty());

  EXPECT_FALSE(reg.Invoke(*spy, "SetCount", CallArgument::String("x")));
  EXPECT_FALSE(reg.Invoke(*spy, "Nope", {}));
  auto errors = world.Errors();
  ASSERT_EQ(errors.size(), 2u);
  // A wrong argument type and an unknown method each return false and add one line, in call order.
  EXPECT_EQ(errors[0], "Test.Spy.SetCount takes an int, not a string");
  EXPECT_EQ(errors[1], "Test.Spy has no method Nope");
}

TEST_F(TypeRegistryTest, CopyFieldsCopiesEveryFieldAndRefusesOtherTypes) {
  auto& reg = TypeRegistry::Instance();
  spy->speed = 4;
  spy->numbers = {1, 2};
  spy->other = go;
  spy->scale(2);
  spy->enabled(false);
  auto* target = engine::GameObject::New("Target");
  Spy* copy = target->AddComponent<Spy>();
  ASSERT_TRUE(reg.CopyFields(*spy, *copy));
  EXPECT_FLOAT_EQ(copy->speed, 4);
  EXPECT_EQ(copy->numbers, spy->numbers);
  // The reference is copied as it stands: it still points at the source's object and is not
  // redirected to the target.
  EXPECT_EQ(copy->other.get(), go);
  EXPECT_FLOAT_EQ(copy->scale(), 2);
  EXPECT_FALSE(copy->enabled());

  auto* marker = target->AddComponent<fixture::Marker>();
  world.ClearLog();
  EXPECT_FALSE(reg.CopyFields(*spy, *marker));
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(world.Errors()[0],
            "GetCopyOf: cannot copy Test.Spy into Test.Marker: the types differ");
}

TEST_F(TypeRegistryTest, CopyFieldsReportsAPropertyThatCannotBeCopiedAndGoesOn) {
  // The failing property is registered ahead of n, so n arriving as 5 shows that the copy carried
  // on after the exception. The same member name is passed twice because the getter and setter are
  // overloads, told apart by their signatures.
  TypeRegistry::Instance()
      .Component<Fragile>("Test.Fragile")
      .Property("value", &Fragile::value, &Fragile::value)
      .Field("n", &Fragile::n);
  auto* a = go->AddComponent<Fragile>();
  auto* b = go->AddComponent<Fragile>();
  a->n = 5;
  EXPECT_TRUE(TypeRegistry::Instance().CopyFields(*a, *b));
  EXPECT_EQ(b->n, 5);
  EXPECT_EQ(world.Errors(),
            std::vector<std::string>{"Can't resolve property : value of Test.Fragile"});
}

TEST_F(TypeRegistryTest, CreatesComponentsByNameAndReregistersInPlace) {
  auto& reg = TypeRegistry::Instance();
  const engine::TypeInfo* before = reg.Find("Test.Spy");
  // Registering again must keep the same TypeInfo object, so pointers obtained earlier stay valid.
  // The field count also shows that no field was added twice, and it has to be updated whenever
  // Spy gains or loses a registered field.
  fixture::RegisterFixtureTypes();
  EXPECT_EQ(reg.Find("Test.Spy"), before);
  EXPECT_EQ(reg.Find<Spy>(), before);
  EXPECT_EQ(before->AllFields().size(), 26u);
  auto c = reg.CreateComponent("Test.Marker");
  ASSERT_TRUE(c);
  EXPECT_NE(dynamic_cast<fixture::Marker*>(c.get()), nullptr);
  // An unknown name gives an empty result and an error line, so callers must check the result
  // before using it.
  EXPECT_FALSE(reg.CreateComponent("Test.Nothing"));
  EXPECT_EQ(world.Errors().back(), "TypeRegistry: no component type named Test.Nothing");
}

}  // namespace
