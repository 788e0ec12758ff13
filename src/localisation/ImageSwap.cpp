/*
 * Finds the Image once, on the first enable, and at each enable searches the candidates for the
 * sprite to show on it.
 */
#include "src/localisation/ImageSwap.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Corvale::Tools {

void ImageSwap::Init() {
  refer = GetComponent<engine::Image>();
  // Set even when no Image is found, so the lookup and its error message are not repeated at later
  // enables.
  init = true;
  if (!refer)
    engine::Debug::LogError("ImageSwap on \"" + gameObject()->name() +
                            "\": no Image on its object, nothing to swap");
}

void ImageSwap::OnEnable() {
  if (!init) Init();
  if (!refer || Traduction.empty()) return;
  const LanguageId device = DeviceLanguage();
  for (auto& candidate : Traduction) {
    if (candidate.lang == device) {
      refer->sprite(candidate.sprite);
      return;
    }
  }
  const ImgLang* fallback = &Traduction.front();
  for (auto& candidate : Traduction)
    if (candidate.lang == LanguageId::English) fallback = &candidate;
  refer->sprite(fallback->sprite);
}

}  // namespace Corvale::Tools
