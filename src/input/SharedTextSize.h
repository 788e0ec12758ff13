#pragma once
// SharedTextSize: one text size for a row of labels (the buttons of a prompt),
// whatever their language. The texts listed (or, with none listed, every UI
// text below this object) get the largest size from maxSize down to minSize
// at which each of them fits its own rectangle (on one line with singleLine),
// so no label is smaller or wraps where its neighbours do not. Worked out late in the frame (after
// layout, before drawing) once enabled, and again whenever a text or its rectangle changes (a new
// language, another screen shape).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Corvale::Tools {

class SharedTextSize : public engine::Behaviour {
 public:
  SharedTextSize() = default;
  SharedTextSize(const SharedTextSize& o)
      : engine::Behaviour(o),
        texts(o.texts),
        maxSize(o.maxSize),
        minSize(o.minSize),
        singleLine(o.singleLine) {}

  /// Sets the shared size now; returns it.
  int Fit();
  /// The size set by the last fit; 0 before the first.
  int size() const { return size_; }

  void OnEnable() override;
  void OnLateUpdate() override;

  // Authored.
  std::vector<engine::Ref<engine::Text>> texts;
  int maxSize = 40;
  int minSize = 14;
  bool singleLine = true;

 private:
  /// What a fit depends on, per text.
  struct Measured {
    std::string text;
    float width = 0, height = 0;
    bool operator==(const Measured&) const = default;
  };
  std::vector<engine::Text*> Texts();
  static std::vector<Measured> Measure(const std::vector<engine::Text*>& texts);

  std::vector<Measured> measured_;
  int size_ = 0;
};

}  // namespace Corvale::Tools
