#pragma once
// Translation: localises the UI text on its scene object. When enabled it
// writes the text of entry number `entry` of category number `category` in the
// active language (a null text clears it); it does not refresh while enabled.
// Texts are referred to by index, so re-ordering the store changes what shows.
//
// The store is the authored `translations`, or else the process-wide store
// "TranslationsAsset" of the resource folder, loaded by the first Translation
// created and kept in `tr` (loaded again only if that object is gone).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "src/localisation/TranslationAsset.h"

namespace Corvale::Tools {

class Translation : public engine::Behaviour {
 public:
  /// The shared store of the process; empty until the first Translation is created.
  static std::shared_ptr<TranslationAsset> tr;

  std::shared_ptr<TranslationAsset> translations;  // authored, optional
  engine::Ref<engine::Text> text;                  // found at creation
  int category = -1;
  std::string catName;  // a label for authors, not read at run time
  int entry = -1;
  std::string entName;  // a label for authors, not read at run time

  /// The shared store, loading it when it is empty; null when the resource is
  /// missing or not a translation store. For code that shows texts itself
  /// (FindText by names).
  static TranslationAsset* SharedStore();

  void OnCreate() override;
  void OnEnable() override;
};

}  // namespace Corvale::Tools
