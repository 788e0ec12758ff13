/*
 * Checks that ContentFile::Parse and JsonDocument read JSON text as the reference parser,
 * Json::parse, does. ReferenceCases supplies the texts, Reference turns each into an expected tree
 * or an error text, and SameDocument compares trees including their number kinds. An empty
 * expected error means the text must parse; otherwise it must be refused with a matching message.
 * The last test runs the same walking calls over a view of a parsed document and a view of a tree,
 * and expects the same answers.
 */
#include "engine/assets/ContentFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/JsonValue.h"

namespace {

using engine::Json;

// Same values and the same number kinds (unsigned, signed, float) all the way down.
bool SameDocument(const Json& a, const Json& b) {
  // The type goes first because the dumped text cannot show it: a signed 5 and an unsigned 5 both
  // print as 5.
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // The sizes are equal here, so jt cannot run past its end. Walking in step also makes a
    // difference in key order count as a mismatch.
    for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt)
      if (it.key() != jt.key() || !SameDocument(*it, *jt)) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameDocument(a[i], b[i])) return false;
    return true;
  }
  // Only scalars get here. Comparing the text keeps apart values that are equal as numbers, such
  // as 0.0 and -0.0.
  return a.dump() == b.dump();
}

std::string Nested(int depth) {
  // Nested(2) is "[[1]]". The depth must not be negative, since the cast would turn it into a huge
  // length.
  return std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

// Texts the content parsers must read exactly as the reference parser does.
const std::vector<std::string>& ReferenceCases() {
  // Built once and shared by reference. The numbers sit on the edges of the 64-bit kinds:
  // 18446744073709551615 is the largest unsigned value and -9223372036854775808 the smallest
  // signed one, and each has a neighbour just outside. Broken escapes, bad UTF-8 and stray
  // punctuation must be refused alike, and the nested arrays lie on both sides of the 128-level
  // limit.
  static const std::vector<std::string> cases = {"0",
                                                 "5",
                                                 "-5",
                                                 "1.5",
                                                 "-0.0",
                                                 "1E2",
                                                 "1e-7",
                                                 "18446744073709551615",
                                                 "18446744073709551616",
                                                 "-9223372036854775808",
                                                 "-9223372036854775809",
                                                 "1e400",
                                                 "true",
                                                 "null",
                                                 R"("caf\u00e9 \ud83d\ude00 \"q\" \\ \/ \n")",
                                                 R"("\u0000x")",
                                                 R"("\ud800")",
                                                 R"({"b": 1, "a": [1, 2, {"c": null}], "b": 2})",
                                                 R"({"objects": [)",
                                                 "[1,]",
                                                 "{} x",
                                                 "",
                                                 "  [1, 2]  ",
                                                 "\xff",
                                                 "[\"\xc3\"]",
                                                 "'a'",
                                                 "[01]",
                                                 "[1.]",
                                                 "[.5]",
                                                 "[\"a\tb\"]",
                                                 "{\"a\" 1}",
                                                 Nested(127),
                                                 Nested(128),
                                                 Nested(129)};
  return cases;
}

// The reference parser's document, or its error text.
Json Reference(const std::string& text, std::string& expectedError) {
  // The depth limit belongs to the content parsers, so this one expected error is supplied by
  // hand. Nested(129) is 259 characters long, and the size test avoids building it for short
  // texts.
  if (text.size() >= 129 && text == Nested(129)) {
    expectedError = "nesting deeper than 128 levels";
    return {};
  }
  // Success leaves expectedError untouched, so callers must pass it in empty: they take an empty
  // string to mean that the text parsed.
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    expectedError = e.what();
  }
  return {};
}

TEST(ContentFile, ParsesExactlyAsTheReferenceParserDoes) {
  for (const std::string& text : ReferenceCases()) {
    // Long texts are cut to 40 characters in failure output. The nested cases would otherwise
    // print over 250 brackets.
    SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
    std::string error;
    auto got = engine::ContentFile::Parse(text, error);
    std::string expectedError;
    Json expected = Reference(text, expectedError);
    if (expectedError.empty()) {
      ASSERT_TRUE(got.has_value()) << error;
      EXPECT_TRUE(SameDocument(*got, expected)) << got->dump() << " vs " << expected.dump();
    } else {
      EXPECT_FALSE(got.has_value()) << got->dump();
      // The message is the reference parser's, without its exception tag.
      EXPECT_NE(expectedError.find(error.substr(error.find(':') + 2)), std::string::npos)
          << error << " vs " << expectedError;
    }
  }
  // The one difference: "-0" is the integer 0 of either sign kind.
  std::string error;
  // This text stays out of ReferenceCases because SameDocument tells signed from unsigned and the
  // two parsers may differ here. The check below accepts both kinds.
  auto zero = engine::ContentFile::Parse("[-0]", error);
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE((*zero)[0].is_number_integer());
  EXPECT_EQ((*zero)[0].get<int>(), 0);
}

// A document read straight from the parser's tape is seen as the reference
// parser's tree: members in key order, the last of a repeated key, the same
// number kinds, the same error text.
TEST(ContentFile, DocumentViewsReadExactlyAsTheReferenceParserDoes) {
  // A copy, so that the extra case does not end up in the shared list.
  std::vector<std::string> cases = ReferenceCases();
  // The keys are written as z, a, m and y, x, so a view that kept the order of the text would
  // fail. It also covers an empty array and an empty object.
  cases.push_back(R"({"z": {"y": 1, "x": [true, false, "s"]}, "a": [], "m": {}})");
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
    engine::JsonDocument doc;
    std::string error;
    const bool parsed = doc.Parse(text, error);
    std::string expectedError;
    Json expected = Reference(text, expectedError);
    if (expectedError.empty()) {
      ASSERT_TRUE(parsed) << error;
      // Converting the view to a tree visits the whole document, which lets SameDocument check it
      // like a parsed one.
      Json got = doc.root().ToJson();
      EXPECT_TRUE(SameDocument(got, expected)) << got.dump() << " vs " << expected.dump();
    } else {
      EXPECT_FALSE(parsed);
      // Skips past the first colon and the space after it in our message, then looks for the rest
      // inside the reference text. The position prefix may therefore differ while the reason has
      // to agree.
      EXPECT_NE(expectedError.find(error.substr(error.find(':') + 2)), std::string::npos)
          << error << " vs " << expectedError;
    }
  }
}

// The walking calls answer alike on a tape and on a tree.
TEST(ContentFile, DocumentViewsWalkAsTreeViewsDo) {
  // The keys are out of order, "k" is repeated, and the list mixes number kinds, a string and
  // null, so each check below has something to get wrong.
  const std::string text = R"({"b": [10, -2, 3.5, "x", null], "a": {"k": 1, "k": 2}, "b2": 7})";
  engine::JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(text, error)) << error;
  const Json tree = Json::parse(text);
  // The same checks run twice, first on the parsed document and then on the tree.
  for (engine::JsonValue v : {doc.root(), engine::JsonValue(tree)}) {
    std::vector<std::string> keys;
    for (const auto& m : v.items()) keys.emplace_back(m.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "b2"}));
    ASSERT_TRUE(v.find("a").has_value());
    // The later "k" wins, giving 2, and the pair counts as one member, so the size is 1.
    EXPECT_EQ(v["a"]["k"].get<int>(), 2);
    EXPECT_EQ(v["a"].size(), 1u);
    EXPECT_FALSE(v.find("c").has_value());
    // Indexing a missing key gives null and does not fail. Only find can tell a missing member
    // from one that holds null.
    EXPECT_TRUE(v["c"].is_null());
    const engine::JsonValue list = v["b"];
    EXPECT_EQ(list.size(), 5u);
    std::vector<engine::JsonValue::Type> types;
    for (engine::JsonValue e : list.elements()) types.push_back(e.type());
    using T = engine::JsonValue::Type;
    // The kind follows from how the number is written: 10 is unsigned, -2 signed and 3.5 a double.
    EXPECT_EQ(types, (std::vector<T>{T::Uint, T::Int, T::Double, T::String, T::Null}));
    EXPECT_EQ(list[3].str(), "x");
    // The list has five elements, so index 9 is past the end and reads as null, like a missing
    // key.
    EXPECT_TRUE(list[9].is_null());
    EXPECT_EQ(list[1].get<int>(), -2);
  }
}
