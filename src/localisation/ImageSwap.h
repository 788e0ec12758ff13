#pragma once
// ImageSwap: each time it is enabled, shows on the UI image of its object the
// candidate picture of the device language (exact match, no Chinese
// fallbacks), else the last English candidate, else the first one. An empty
// list leaves the image as authored.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "src/localisation/LanguageId.h"

namespace Corvale::Tools {

class ImageSwap : public engine::Behaviour {
 public:
  struct ImgLang {
    std::shared_ptr<engine::Sprite> sprite;
    LanguageId lang = LanguageId::English;
  };

  std::vector<ImgLang> Traduction;  // authored candidates

  void OnEnable() override;

 private:
  void Init();

  engine::Ref<engine::Image> refer;
  bool init = false;
};

}  // namespace Corvale::Tools
