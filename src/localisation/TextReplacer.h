#pragma once
// TextReplacer: fills its token with an authored value; a change of replaceBy
// shows at the owner's next rebuild.
#include <string>

#include "src/localisation/TextReplacerBase.h"

namespace Corvale::Tools {

class TextReplacer : public TextReplacerBase {
 public:
  std::string replaceBy;  // authored

 protected:
  void ReplaceBy(std::string value) override { replaceBy = std::move(value); }
  std::string ReplaceBy() const override { return replaceBy; }
  void InitData() override {}
  void UpdateReplace() override {}
};

}  // namespace Corvale::Tools
