#include "engine/assets/ContentFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;

// Same values and the same number kinds (unsigned, signed, float) all the way down.
bool SameDocument(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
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
  return a.dump() == b.dump();
}

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "1" +
         std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

TEST(ContentFile, ParsesExactlyAsTheReferenceParserDoes) {
  const std::string cases[] = {"0",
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
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
    std::string error;
    auto got = engine::ContentFile::Parse(text, error);
    Json expected;
    std::string expectedError;
    if (text.size() >= 129 && text == Nested(129)) {
      expectedError = "nesting deeper than 128 levels";
    } else {
      try {
        expected = Json::parse(text);
      } catch (const Json::exception& e) {
        expectedError = e.what();
      }
    }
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
  auto zero = engine::ContentFile::Parse("[-0]", error);
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE((*zero)[0].is_number_integer());
  EXPECT_EQ((*zero)[0].get<int>(), 0);
}
