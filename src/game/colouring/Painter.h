#pragma once
// Painter: the colour vocabulary of a level (names → RGBA), the selected colour,
// the base colour every part starts with, the mixing recipes and the variants
// of spawned copies; it also plays the feedback of a paint touch: the paint
// sound and splash where the colour changes, a sound of its own where no
// recipe changes it.
// One per level scene, reached as Painter::Instance(); active in Paint only.
//
// Guarantees:
//  - Lookups never fail: an unregistered name gives the base colour's RGBA
//    (opaque white when the base colour itself is not registered).
//  - The lookup maps are built once, on first need (creation, Instance() or a
//    lookup, whichever comes first), so parts set up before the painter's own
//    creation still see the level's colours.
//  - Recipes answer for both orders of their ingredients; of two recipes with
//    the same pair the later one wins.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/MonoStatic.h"
#include "src/game/colouring/ColorEnumeration.h"
#include "src/game/colouring/ColorResult.h"
#include "src/game/colouring/ColorVariation.h"
#include "src/game/flow/IGameState.h"

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

void RegisterColouringTypes();

class Painter : public Corvale::Tools::MonoStatic<Painter>, public IGameState {
 public:
  Painter() = default;
  Painter(const Painter& o);

  /// RGBA of nameColor; the base colour's RGBA for an unregistered name.
  engine::Color GetColor(const std::string& nameColor);
  /// A uniformly random variant of originColor, or originColor itself when it
  /// has none.
  std::string GetVariantColor(const std::string& originColor);
  /// Makes newColor the selected colour ("Selected : " line). Any name is taken.
  void SelectColor(const std::string& newColor);
  /// Sound and particle feedback of a paint touch at pos, reached along ray.
  void PaintHere(const engine::Vector3& pos, const engine::Ray& ray);
  /// Feedback of a touch that changes no colour: the onUnchangedSound cases
  /// at the painter, no particles.
  void NothingMixedHere();
  /// The colour a part of colour surface takes when painted with the selected
  /// colour; remembered as the latest mix and logged ("Mix : r = s + surface").
  std::string MixColor(const std::string& surface);
  /// What MixColor(surface) would give now, without recording or logging it.
  std::string MixOf(const std::string& surface);
  /// Records that p mixed with s gives r (one order only; replaces an earlier r).
  void AddMix(const std::string& p, const std::string& s, const std::string& r);

  engine::Color BaseColor() { return GetColor(bColor); }
  const std::string& BaseColorRaw() const { return bColor; }
  engine::Color CurrentColor() { return GetColor(selectedColor); }
  const std::string& CurrentColorRaw() const { return selectedColor; }
  engine::Color LastMixedColor() { return GetColor(lastMix); }
  const std::vector<ColorResult>& Result() const { return result; }

  std::int32_t States() override { return states; }
  /// Enables the painter and plays OnShow.
  void OnStateEnable(GameMode::States previousState) override;
  /// Disables the painter and plays OnHide.
  void OnStateDisable(GameMode::States nextState) override;

  void OnCreate() override;

  // Authored.
  std::string bColor;
  std::vector<ColorEnumeration> enumeration;
  std::vector<ColorResult> result;
  std::vector<ColorVariation> variations;
  Corvale::Tools::DataEnum_Animation OnShow;
  Corvale::Tools::DataEnum_Animation OnHide;
  engine::Vector3 offsetParticle{0};
  std::vector<std::int32_t> onPaintSound;
  std::vector<std::int32_t> onPaintParticle;
  std::vector<std::int32_t> onUnchangedSound;

 protected:
  /// Sets the mask to {Paint} and registers with the game mode.
  void Init() override;
  /// Unregisters from the game mode (harmless when not registered).
  void Deinit() override;

 private:
  friend void RegisterColouringTypes();
  /// Builds the three maps, fetches cofee and selects the base colour; once.
  void Setup();

  std::int32_t states = 0;
  std::string selectedColor;
  std::unordered_map<std::string, engine::Color> enumCorresp;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> resCorresp;
  std::unordered_map<std::string, std::vector<std::string>> varCorresp;
  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
  std::string lastMix;
  bool built_ = false;
  bool registered_ = false;
};

}  // namespace Corvale::Fablewick
