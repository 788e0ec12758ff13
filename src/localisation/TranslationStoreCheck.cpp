/*
 * Checks the JSON text of a translation store and collects readable problems instead of stopping
 * at the first. CheckFile loads the bytes and passes them to CheckText, which parses them with
 * DuplicateKeys listening, then validates the language list, then walks categories and entries
 * against that list. Invalid JSON or a wrong top level ends the check early, since the later steps
 * rely on that shape. A malformed language, category or entry is reported and skipped, and the
 * rest is still checked.
 */
#include "src/localisation/TranslationStoreCheck.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "src/localisation/LanguageId.h"

namespace Corvale::Tools {
namespace {

// An empty string also gives npos, so it counts as blank, as does one made only of spaces, tabs
// and line breaks.
bool Blank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The placeholders ("{0}", "{1}") a text replacer fills: every translation
// must keep those of the English text, or the value silently disappears.
std::set<std::string> Tokens(const std::string& s) {
  // Only digits between braces count: "Hi {0}, {name} {}" yields just "{0}". Being a set, it holds
  // a placeholder used twice once, so a translation lacking it is reported once.
  std::set<std::string> out;
  // The search resumes one character after the opening brace, not after the closing one, so that
  // "{{0}" still yields "{0}": the first try sees "{0" inside the braces and rejects it, the
  // second sees "0".
  for (std::size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open + 1)) {
    const std::size_t close = s.find('}', open);
    if (close == std::string::npos) break;
    const std::string inner = s.substr(open + 1, close - open - 1);
    if (!inner.empty() && inner.find_first_not_of("0123456789") == std::string::npos)
      out.insert(s.substr(open, close - open + 1));
  }
  return out;
}

// nlohmann keeps the last of two equal keys without a word, which would hide a
// text pasted twice for one language (a botched merge); the parser callback
// sees every key, so repeated keys are caught here.
struct DuplicateKeys {
  // One set of seen keys per object still open, innermost last. It grows and shrinks together with
  // keys, so the same key in two different objects is no duplicate.
  std::vector<std::set<std::string>> objects;
  std::vector<std::string> keys;  // the key being read at each object depth
  // The latest string read under a "name" key at any depth, kept only to help locate a duplicate
  // in the message. It is known only once that value has been read.
  std::string lastName;
  std::vector<std::string>* problems;

  bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start:
        objects.emplace_back();
        keys.emplace_back();
        break;
      case E::object_end:
        if (!objects.empty()) objects.pop_back(), keys.pop_back();
        break;
      case E::key: {
        const std::string k = parsed.get<std::string>();
        if (!objects.empty()) {
          if (!objects.back().insert(k).second)
            problems->push_back("key \"" + k + "\" appears twice in one object" +
                                (lastName.empty() ? "" : " (after name \"" + lastName + "\")"));
          keys.back() = k;
        }
        break;
      }
      case E::value:
        if (!keys.empty() && keys.back() == "name" && parsed.is_string())
          lastName = parsed.get<std::string>();
        break;
      default:
        break;
    }
    // True keeps the parsed element; this callback only observes and must not drop anything from
    // the result.
    return true;
  }
};

}  // namespace

std::vector<std::string> TranslationStoreCheck::CheckFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable file gives a single problem with the full path; problems from the text carry
  // only the file name.
  if (!in) return {path.string() + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  auto problems = CheckText(ss.str());
  for (auto& p : problems) p = path.filename().string() + ": " + p;
  return problems;
}

std::vector<std::string> TranslationStoreCheck::CheckText(std::string_view text) {
  std::vector<std::string> problems;
  nlohmann::json j;
  try {
    // Duplicates are written straight to problems through the pointer, so those found before a
    // syntax error are still returned along with it.
    DuplicateKeys dup{{}, {}, {}, &problems};
    j = nlohmann::json::parse(text.begin(), text.end(), std::ref(dup));
  } catch (const nlohmann::json::exception& e) {
    problems.push_back(std::string("not valid JSON: ") + e.what());
    return problems;
  }
  // The order of the tests matters: on a non-const json, operator[] throws for most non-objects
  // and inserts a null for a missing key, so is_object and contains must come first.
  if (!j.is_object() || !j.contains("langs") || !j["langs"].is_array() ||
      !j.contains("categories") || !j["categories"].is_array()) {
    problems.push_back("expected an object with the arrays \"langs\" and \"categories\"");
    return problems;
  }

  std::vector<std::string> langs;
  for (auto& l : j["langs"]) {
    // A rejected name stays out of langs, so entries are not asked for a text in it; a text they
    // do have under that name is reported as unlisted further down.
    const auto id = l.is_string() ? LanguageFromName(l.get<std::string>()) : std::nullopt;
    if (!id || *id == LanguageId::Unknown) {
      problems.push_back("/langs: " + l.dump() + " is not a language name");
      continue;
    }
    const std::string name = l.get<std::string>();
    // A repeated language is kept once, otherwise each problem of its texts would be reported
    // twice.
    if (std::find(langs.begin(), langs.end(), name) != langs.end())
      problems.push_back("/langs: \"" + name + "\" is listed twice");
    else
      langs.push_back(name);
  }
  if (std::find(langs.begin(), langs.end(), "English") == langs.end())
    problems.push_back(
        "/langs: English is not listed; devices in other languages would show "
        "empty texts");

  std::set<std::string> categoryNames;
  for (std::size_t ci = 0; ci < j["categories"].size(); ++ci) {
    const auto& c = j["categories"][ci];
    // Problems are located by position, as in "/categories/2/entries/0", which also works when a
    // name is missing or repeated.
    const std::string cptr = "/categories/" + std::to_string(ci);
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("entries") ||
        !c["entries"].is_array()) {
      problems.push_back(cptr + ": expected a \"name\" string and an \"entries\" array");
      continue;
    }
    const std::string cname = c["name"].get<std::string>();
    if (cname.empty()) problems.push_back(cptr + ": empty category name");
    if (!categoryNames.insert(cname).second)
      problems.push_back(cptr + ": category \"" + cname + "\" is defined twice");
    // Made anew for each category: two categories may both have an entry "Title", one category may
    // not.
    std::set<std::string> entryNames;
    for (std::size_t ei = 0; ei < c["entries"].size(); ++ei) {
      const auto& e = c["entries"][ei];
      const std::string eptr = cptr + "/entries/" + std::to_string(ei);
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("texts") ||
          !e["texts"].is_object()) {
        problems.push_back(eptr + ": expected a \"name\" string and a \"texts\" object");
        continue;
      }
      const std::string ename = e["name"].get<std::string>();
      const std::string where = eptr + " (" + cname + "/" + ename + ")";
      if (ename.empty()) problems.push_back(eptr + ": empty entry name");
      if (!entryNames.insert(ename).second)
        problems.push_back(where + ": entry name used twice in the category");
      const auto& texts = e["texts"];
      // Each language gives at most one message here: missing, not a string (null included) or
      // blank.
      for (auto& lang : langs) {
        auto t = texts.find(lang);
        if (t == texts.end())
          problems.push_back(where + ": no text for " + lang);
        else if (!t->is_string())
          problems.push_back(where + ": the " + lang + " text is " + t->type_name() +
                             ", expected a string");
        else if (Blank(t->get<std::string>()))
          problems.push_back(where + ": the " + lang + " text is empty");
      }
      // With English "Page {0} of {1}" and French "Page {0}", the one problem is that the French
      // text lacks {1}. Missing and non-string translations are passed over because the loop above
      // has already reported them, and without an English string there is nothing to compare with.
      if (auto en = texts.find("English"); en != texts.end() && en->is_string()) {
        for (auto& token : Tokens(en->get<std::string>()))
          for (auto& lang : langs) {
            auto t = texts.find(lang);
            if (t != texts.end() && t->is_string() &&
                t->get<std::string>().find(token) == std::string::npos)
              problems.push_back(where + ": the " + lang + " text lacks " + token);
          }
      }
      // The reverse of the loop over langs: it finds texts whose language the store does not list.
      for (auto& [key, value] : texts.items())
        if (std::find(langs.begin(), langs.end(), key) == langs.end())
          problems.push_back(where + ": text for \"" + key + "\", which is not in /langs");
    }
  }
  return problems;
}

}  // namespace Corvale::Tools
