/*
 * Holds translated texts as a table and converts it from and to JSON. A text is reached by
 * category index, entry index and language column, the column being the language's position in
 * langs. Each entry has to carry one text slot per language, so a change of langs is passed on to
 * the categories, a merge with a wrong count is refused, and reading a file sizes its entries to
 * match. Lookups by name are turned into indexes and then take the same bounds-checked path, where
 * a missing text and a bad index both give nullopt.
 */
#include "src/localisation/TranslationAsset.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace Corvale::Tools {

TranslationAsset::TranslationAsset() : engine::Object("TranslationsAsset") {}

bool TranslationAsset::Lists(LanguageId l) const {
  return std::find(langs.begin(), langs.end(), l) != langs.end();
}

LanguageId TranslationAsset::GetActiveLang() {
  // Unknown marks an empty cache. A language once chosen is returned from here, so later changes
  // to langs do not alter it while the cache holds it.
  if (CachedLang() != LanguageId::Unknown) return CachedLang();
  const LanguageId device = DeviceLanguage();
  // English is the result even when langs does not list it; GetActiveLangIndex then gives -1. With
  // English and Chinese listed, a ChineseTraditional device gets Chinese; with only English and
  // ChineseSimplified listed, it gets English.
  LanguageId choice = LanguageId::English;
  if (Lists(device)) {
    choice = device;
  } else if (Lists(LanguageId::Chinese) && (device == LanguageId::ChineseSimplified ||
                                            device == LanguageId::ChineseTraditional)) {
    choice = LanguageId::Chinese;
  } else if (Lists(LanguageId::ChineseSimplified) && device == LanguageId::Chinese) {
    choice = LanguageId::ChineseSimplified;
  }
  CachedLang(choice);
  return choice;
}

int TranslationAsset::GetActiveLangIndex() {
  const LanguageId active = GetActiveLang();
  auto it = std::find(langs.begin(), langs.end(), active);
  return it == langs.end() ? -1 : static_cast<int>(it - langs.begin());
}

std::optional<std::string> TranslationAsset::GetText(int category, int entry) {
  return GetText(category, entry, GetActiveLangIndex());
}

std::optional<std::string> TranslationAsset::GetText(int category, int entry, int lang) const {
  // The -1 of a failed category or language search ends here as nullopt. The upper bound of lang
  // has to wait until the entry's own texts are at hand.
  if (category < 0 || entry < 0 || category >= static_cast<int>(categories.size()) || lang < 0)
    return std::nullopt;
  const auto& entries = categories[category]->Entries();
  if (entry >= static_cast<int>(entries.size())) return std::nullopt;
  const auto& texts = entries[entry]->Text();
  if (lang >= static_cast<int>(texts.size())) return std::nullopt;
  return texts[lang];
}

// Returns the first match. Two categories can share a name after loading a file, and this search
// then finds the earlier one.
int TranslationAsset::IndexOfCategory(std::string_view name) const {
  for (std::size_t i = 0; i < categories.size(); ++i)
    if (categories[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> TranslationAsset::FindText(std::string_view category,
                                                      std::string_view entry) {
  const int c = IndexOfCategory(category);
  if (c < 0) return std::nullopt;
  return GetText(c, categories[c]->IndexOfEntry(std::string(entry)));
}

bool TranslationAsset::AddCategory(std::string name) {
  if (name.empty()) name = "Category";
  if (IndexOfCategory(name) >= 0) return false;
  categories.push_back(std::make_shared<TranslationCategory>(std::move(name)));
  return true;
}

bool TranslationAsset::RemoveCategory(const std::string& name) {
  const int c = IndexOfCategory(name);
  if (c < 0) return false;
  // Later categories move down by one: after removing index 1, the former index 2 answers to 1,
  // and a Translation that stores 2 no longer reaches it.
  categories.erase(categories.begin() + c);
  return true;
}

bool TranslationAsset::ClearCategory(const std::string& name) {
  const int c = IndexOfCategory(name);
  if (c < 0) return false;
  categories[c]->Entries().clear();
  return true;
}

bool TranslationAsset::RenameCategory(const std::string& oldName, const std::string& newName) {
  if (IndexOfCategory(newName) >= 0) return false;
  // Searched from the back, unlike IndexOfCategory: of two categories named "A" the later one is
  // renamed, which leaves both reachable by name.
  for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
    if ((*it)->Name() == oldName) {
      (*it)->Name(newName);
      return true;
    }
  }
  return false;
}

int TranslationAsset::CheckMerge(const std::string& name,
                                 const std::vector<TranslationEntryPtr>& entries) const {
  const int c = IndexOfCategory(name);
  return c < 0 ? -1 : categories[c]->ContainsEntry(entries);
}

bool TranslationAsset::MergeCategory(const std::string& name,
                                     const std::vector<TranslationEntryPtr>& entries,
                                     bool hardMerge) {
  // The text-count test comes first and covers every given entry: a merge that
  // breaks the column invariant must not half-happen. A null entry has no texts.
  for (auto& e : entries)
    if (!e || e->NbLang() != static_cast<int>(langs.size())) return false;
  const int c = IndexOfCategory(name);
  if (c < 0) return false;
  if (hardMerge)
    categories[c]->MergeKeepNew(entries);
  else
    categories[c]->MergeKeepPresent(entries);
  return true;
}

void TranslationAsset::AddLanguage(LanguageId newL) {
  if (Lists(newL)) return;
  langs.push_back(newL);
  for (auto& c : categories) c->AddEntriesLanguage();
}

void TranslationAsset::RemoveLanguage(LanguageId newL) {
  auto it = std::find(langs.begin(), langs.end(), newL);
  if (it == langs.end()) return;
  // The position is taken before the erase, since p names both the text column in each category
  // and the slot in langs. Later languages move down one column.
  const int p = static_cast<int>(it - langs.begin());
  for (auto& c : categories) c->RemoveEntriesLanguage(p);
  langs.erase(langs.begin() + p);
}

// --- File format ---------------------------------------------------------------

namespace {
// Prefixes each message with the source and the JSON Pointer of the faulty value: source "a.json"
// and pointer "/langs/2" give "a.json#/langs/2: ...".
struct Reader {
  std::string_view source;
  void Error(const std::string& pointer, const std::string& what) const {
    engine::Debug::LogError(std::string(source) + "#" + pointer + ": " + what);
  }
};

std::string Describe(const engine::Json& v) {
  return std::string(v.type_name());
}
}  // namespace

// A root that is not an object gives null. The other faults checked below are logged and reading
// goes on, so the result can hold fewer texts than the file.
std::unique_ptr<TranslationAsset> TranslationAsset::FromJson(const engine::Json& j,
                                                             std::string_view source) {
  Reader r{source};
  if (!j.is_object()) {
    r.Error("", "expected an object with \"langs\" and \"categories\", found " + Describe(j));
    return nullptr;
  }
  auto asset = std::make_unique<TranslationAsset>();

  if (auto it = j.find("simulateLang"); it != j.end()) {
    if (it->is_boolean())
      asset->simulateLang = it->get<bool>();
    else
      r.Error("/simulateLang", "expected true or false, found " + Describe(*it));
  }
  if (auto it = j.find("simulatedLang"); it != j.end()) {
    if (it->is_number_integer())
      asset->simulatedLang = it->get<int>();
    else
      r.Error("/simulatedLang", "expected an integer, found " + Describe(*it));
  }

  // Columns: the names of langs in order. A bad or repeated name is left out
  // with its texts, so the remaining columns stay consistent.
  std::vector<std::string> columns;
  if (auto it = j.find("langs"); it == j.end() || !it->is_array()) {
    r.Error("/langs", "expected an array of language names");
  } else {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& v = (*it)[i];
      const std::string ptr = "/langs/" + std::to_string(i);
      std::optional<LanguageId> lang;
      if (v.is_string()) lang = LanguageFromName(v.get<std::string>());
      // The name table contains "Unknown" itself, so the lookup succeeds for it and it has to be
      // refused separately.
      if (!lang || *lang == LanguageId::Unknown) {
        r.Error(ptr,
                "expected a language name such as \"English\" or \"ChineseSimplified\", found " +
                    (v.is_string() ? "\"" + v.get<std::string>() + "\"" : Describe(v)));
        continue;
      }
      if (asset->Lists(*lang)) {
        r.Error(ptr, "language \"" + v.get<std::string>() + "\" is listed twice");
        continue;
      }
      // Both lists grow together, so an index in columns is also the index in langs. From
      // "English", "Foo", "French" the bad name drops out and French gets column 1.
      asset->langs.push_back(*lang);
      columns.push_back(v.get<std::string>());
    }
  }

  auto it = j.find("categories");
  if (it == j.end() || !it->is_array()) {
    r.Error("/categories", "expected an array of categories");
    return asset;
  }
  for (std::size_t ci = 0; ci < it->size(); ++ci) {
    const auto& cj = (*it)[ci];
    const std::string cptr = "/categories/" + std::to_string(ci);
    auto category = std::make_shared<TranslationCategory>("");
    // Added before any check, so a faulty category stays as an empty one and those after it keep
    // their index from the file, which Translation refers to.
    asset->categories.push_back(category);
    if (!cj.is_object()) {
      r.Error(cptr, "expected an object with \"name\" and \"entries\", found " + Describe(cj));
      continue;
    }
    if (auto n = cj.find("name"); n != cj.end() && n->is_string()) {
      category->Name(n->get<std::string>());
      // The search gives the first category of that name: with "Menu" at 0 and 3, it returns 0
      // while ci is 3, and the repeat is reported but kept.
      if (asset->IndexOfCategory(category->Name()) != static_cast<int>(ci))
        r.Error(cptr + "/name", "category \"" + category->Name() + "\" is defined twice");
    } else {
      r.Error(cptr + "/name", "expected a string");
    }
    auto ej = cj.find("entries");
    if (ej == cj.end() || !ej->is_array()) {
      r.Error(cptr + "/entries", "expected an array of entries");
      continue;
    }
    for (std::size_t ei = 0; ei < ej->size(); ++ei) {
      const auto& e = (*ej)[ei];
      const std::string eptr = cptr + "/entries/" + std::to_string(ei);
      // One null slot per accepted language, whatever the file supplies, so each entry read meets
      // the column rule.
      TranslationEntry::Texts texts(columns.size());
      std::string name;
      if (!e.is_object()) {
        r.Error(eptr, "expected an object with \"name\" and \"texts\", found " + Describe(e));
      } else {
        if (auto n = e.find("name"); n != e.end() && n->is_string())
          name = n->get<std::string>();
        else
          r.Error(eptr + "/name", "expected a string");
        auto tj = e.find("texts");
        if (tj == e.end() || !tj->is_object()) {
          r.Error(eptr + "/texts", "expected an object of texts by language name");
        } else {
          for (auto& [key, value] : tj->items()) {
            auto col = std::find(columns.begin(), columns.end(), key);
            if (col == columns.end()) {
              r.Error(eptr + "/texts/" + key, "language not listed in /langs");
              continue;
            }
            // A null leaves the slot empty without a message; ToJson writes missing texts in this
            // form.
            if (value.is_string())
              texts[col - columns.begin()] = value.get<std::string>();
            else if (!value.is_null())
              r.Error(eptr + "/texts/" + key,
                      "expected a string or null, found " + Describe(value));
          }
        }
      }
      // Reached for a faulty entry too, which keeps the numbering of the entries after it.
      category->Entries().push_back(std::make_shared<TranslationEntry>(name, std::move(texts)));
    }
  }
  return asset;
}

// Ordered JSON keeps keys in the order of insertion, so texts are written in the order of langs.
// FromJson reads the same keys back.
nlohmann::ordered_json TranslationAsset::ToJson() const {
  nlohmann::ordered_json j;
  j["langs"] = nlohmann::ordered_json::array();
  for (auto l : langs) j["langs"].push_back(std::string(LanguageName(l)));
  j["simulateLang"] = simulateLang;
  j["simulatedLang"] = simulatedLang;
  j["categories"] = nlohmann::ordered_json::array();
  for (auto& c : categories) {
    nlohmann::ordered_json cj;
    cj["name"] = c->Name();
    cj["entries"] = nlohmann::ordered_json::array();
    for (auto& e : c->Entries()) {
      nlohmann::ordered_json ej;
      ej["name"] = e->Name();
      ej["texts"] = nlohmann::ordered_json::object();
      for (std::size_t i = 0; i < langs.size(); ++i) {
        const std::string key(LanguageName(langs[i]));
        if (i < e->Text().size() && e->Text()[i])
          ej["texts"][key] = *e->Text()[i];
        else
          ej["texts"][key] = nullptr;
      }
      cj["entries"].push_back(std::move(ej));
    }
    j["categories"].push_back(std::move(cj));
  }
  return j;
}

}  // namespace Corvale::Tools
