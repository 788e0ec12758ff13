/*
 * Gives a group of labels the largest font size at which each still fits its box, and keeps it
 * current. Fit tries sizes downward and stores a snapshot of the texts and box sizes it worked
 * from; OnLateUpdate takes a new snapshot and refits only when the two differ. OnEnable clears the
 * stored state, which forces a fit at the next late update.
 */
#include "src/input/SharedTextSize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Tools {

namespace {
bool Fits(engine::Text& text, bool singleLine) {
  const engine::RectTransform* rt = engine::RectTransform::Of(text.transform());
  // An empty label, or one without a rectangle, sets no limit on the others.
  if (!rt || text.text().empty()) return true;
  const engine::Rect box = rt->rect();
  // A little slack for rounding to whole pixels at the canvas scale.
  constexpr float kSlack = 0.5f;
  if (singleLine && text.preferredWidth() > box.width + kSlack) return false;
  return text.preferredHeight() <= box.height + kSlack;
}
}  // namespace

std::vector<engine::Text*> SharedTextSize::Texts() {
  if (texts.empty()) return GameActions::GetComponentsHierarchy<engine::Text>(transform());
  std::vector<engine::Text*> out;
  for (const engine::Ref<engine::Text>& t : texts)
    if (t) out.push_back(t.get());
  return out;
}

int SharedTextSize::Fit() {
  const std::vector<engine::Text*> texts = Texts();
  measured_ = Measure(texts);
  // The limits are put in order first: maxSize 20 with minSize 30 gives 20 for both, and 20 is set
  // without a test.
  const int most = std::max(1, maxSize), least = std::clamp(minSize, 1, most);
  // The smallest size is never tested; it is what remains when all larger ones fail.
  int size = most;
  for (; size > least; --size) {
    bool all = true;
    for (engine::Text* t : texts) {
      t->resizeTextForBestFit(false);
      t->fontSize(size);
      if (!Fits(*t, singleLine)) {
        all = false;
        break;
      }
    }
    if (all) break;
  }
  for (engine::Text* t : texts) {
    t->resizeTextForBestFit(false);
    t->fontSize(size);
  }
  size_ = size;
  return size;
}

std::vector<SharedTextSize::Measured> SharedTextSize::Measure(
    const std::vector<engine::Text*>& texts) {
  std::vector<Measured> out;
  for (engine::Text* t : texts) {
    const engine::RectTransform* rt = engine::RectTransform::Of(t->transform());
    const engine::Rect box = rt ? rt->rect() : engine::Rect();
    out.push_back({t->text(), box.width, box.height});
  }
  return out;
}

void SharedTextSize::OnEnable() {
  // Fitted late in the frame, once the rectangles are laid out.
  measured_.clear();
  size_ = 0;
}

void SharedTextSize::OnLateUpdate() {
  if (size_ == 0 || Measure(Texts()) != measured_) Fit();
}

}  // namespace Corvale::Tools
