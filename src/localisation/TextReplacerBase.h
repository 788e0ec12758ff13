#pragma once
// TextReplacerBase: fills one token (default "{0}") of the UI text on its
// scene object. Of the replacers on a text's object and its descendants, the
// first to start becomes the owner: it keeps the authored text as a template
// and, late in every frame, rebuilds the text from it with its own value and
// then those of the other replacers it collected, in hierarchy order. So any
// value change shows on the next frame, and edits of the text by others are
// overwritten. The role is fixed before the first frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Corvale::Tools {

class TextReplacerBase : public engine::Behaviour {
 public:
  std::string toReplace = "{0}";  // authored; must not be empty

  /// Before the first frame: elects the owner, captures the template, InitData().
  void OnStart() override;
  /// The owner's rebuild; other replacers do nothing here.
  void OnLateUpdate() override;

 protected:
  TextReplacerBase() = default;
  TextReplacerBase(const TextReplacerBase&) = default;

  virtual void ReplaceBy(std::string value) = 0;
  /// The value that replaces the token (empty removes it).
  virtual std::string ReplaceBy() const = 0;
  /// Once, at the end of the before-first-frame step.
  virtual void InitData() = 0;
  /// Before each use of ReplaceBy in the rebuild, so a value can refresh.
  virtual void UpdateReplace() = 0;

  engine::Ref<engine::Text> area;
  std::string initialText;
  bool isFirst = false;
  std::vector<engine::Ref<TextReplacerBase>> replacers;

 private:
  /// Replaces every occurrence of toReplace in s by ReplaceBy().
  void ApplyTo(std::string& s);
};

}  // namespace Corvale::Tools
