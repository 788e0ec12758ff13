// Application services: device language, links, reachability, data folder.
#include <gtest/gtest.h>

#include "engine/services/Application.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Exercises the static Application services: mapping locale codes to languages, overriding the
// language, filtering links, forcing reachability and setting the data folder. The locale mapping
// is a plain function run over a table of codes and needs no World. The other tests change
// settings through static calls, so each opens a World before touching them.
struct LocaleCase {
  const char* code;
  SystemLanguage lang;
};

class Locale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, MapsToThePlatformNumbering) {
  EXPECT_EQ(LanguageFromLocale(GetParam().code), GetParam().lang) << GetParam().code;
}

// Encodings (.UTF-8) and modifiers (@euro) are ignored, and both _ and - separate the parts. An
// empty code and "C" count as English, while an unknown language gives Unknown. Chinese needs more
// than its first part: "zh" alone stays general, and a region (CN, TW) or a script (Hans, Hant)
// picks simplified or traditional.
INSTANTIATE_TEST_SUITE_P(Codes, Locale,
                         ::testing::Values(LocaleCase{"en_GB.UTF-8", SystemLanguage::English},
                                           LocaleCase{"", SystemLanguage::English},
                                           LocaleCase{"C.UTF-8", SystemLanguage::English},
                                           LocaleCase{"fr", SystemLanguage::French},
                                           LocaleCase{"pt-BR", SystemLanguage::Portuguese},
                                           LocaleCase{"de_DE@euro", SystemLanguage::German},
                                           LocaleCase{"nb_NO", SystemLanguage::Norwegian},
                                           LocaleCase{"zh", SystemLanguage::Chinese},
                                           LocaleCase{"zh_CN", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh-Hans", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_TW", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh-Hant-HK",
                                                      SystemLanguage::ChineseTraditional},
                                           LocaleCase{"xx_YY", SystemLanguage::Unknown}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique and not empty. So "de_DE@euro" becomes "de_DE_euro" and ""
                           // becomes "empty". Adding "pt_BR" beside "pt-BR" would make two equal
                           // names.
                           std::string n;
                           for (char c : std::string(info.param.code))
                             n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n.empty() ? std::string("empty") : n;
                         });

TEST(Application, LangOverrideWinsAndAWorldResetsIt) {
  {
    engine::testing::World world;
    Application::systemLanguage("ja_JP");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    // The number itself is fixed, so reordering the enum would fail here even though the names
    // still match.
    EXPECT_EQ(static_cast<int>(Application::systemLanguage()), 22);
  }
  engine::testing::World fresh;
  Application::systemLanguage("it");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Italian);
  // An empty string drops the override. The check asks only that Italian is gone, not which
  // language takes its place.
  Application::systemLanguage("");
  EXPECT_NE(Application::systemLanguage(), SystemLanguage::Italian);
}

TEST(Application, OpenUrlPassesWebStoreAndMailLinksAndRefusesOthers) {
  engine::testing::World world;
  std::vector<std::string> handled;
  // The handler keeps a reference to the local list, so it may only be called while this test
  // runs.
  Application::urlHandler([&](const std::string& u) { handled.push_back(u); });
  // Schemes in any case; a mail link with a subject and a body only.
  const char* good[] = {"https://play.example/app?id=1",
                        "mailto:help@x.example?subject=Hi%20there",
                        "market://details?id=com.x",
                        "itms-apps://apps.example/app/id1",
                        "HTTPS://x.example",
                        "HTTP://x.example",
                        "mailto:help@x.example?subject=a&body=b"};
  // Refused for their scheme (file, javascript, data), for having none, for a line break or a
  // leading space, or for a mail field other than subject and body. The last one puts bcc after
  // two allowed fields, so every field has to be looked at, not just the first.
  const char* bad[] = {"file:///etc/passwd",
                       "javascript:alert(1)",
                       "https://x.example/\n; rm -rf",
                       "$(reboot)",
                       " https://x.example",
                       "data:text/html,x",
                       "mailto:help@x.example?subject=a&attach=/home/me/album/1.png",
                       "mailto:help@x.example?cc=other@x.example",
                       "mailto:help@x.example?body=b&subject=a&bcc=x@y"};
  for (auto* u : good) Application::OpenURL(u);
  for (auto* u : bad) Application::OpenURL(u);
  // Compares content and order: the seven good links arrive unchanged, capitals included, and none
  // of the nine bad ones gets through.
  EXPECT_EQ(handled, std::vector<std::string>(std::begin(good), std::end(good)));
  EXPECT_EQ(Application::openedURLs().size(), std::size(good));
  EXPECT_EQ(world.Errors().size(), std::size(bad));
}

TEST(Application, ReachabilityCanBeForcedForTests) {
  engine::testing::World world;
  Application::internetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  // A second, different value shows that the setting can be replaced, and that the first result
  // was not just the machine's real state.
  Application::internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Application, PersistentDataPathHasNoTrailingSlashSoAlbumPathsJoinCleanly) {
  engine::testing::World world;
  // The path ends in a slash and its folder has not been made by the test, so the checks below
  // cover both the trimming and the creation of the folder.
  Application::persistentDataPath(world.dataPath() / "sub/");
  std::string p = Application::persistentDataPath();
  EXPECT_NE(p.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(p + "/"));
}

}  // namespace
