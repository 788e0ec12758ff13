#pragma once
// AdsLink: an advert's store link. A click opens the parental gate; each
// answer is recorded as the analytics event "vantic.confirmClickApp"
// {url: passed} (kept on the device), and a right answer opens the link.
// Without a gate in the scene nothing opens.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvale::Tools {
class ParentalCheckManager;
}

namespace Corvale::Lumora {

class AdsLink : public engine::Behaviour {
 public:
  AdsLink() = default;
  AdsLink(const AdsLink&) = default;

  std::string urlGoogle;
  std::string urlIOS;
  std::string urlAmazon;
  /// The link in use (urlGoogle from creation on).
  std::string url;
  engine::Ref<Tools::ParentalCheckManager> parentalControl;

  void OnTouch();
  void OnCreate() override;

 private:
  void OnControlPass(bool pass);
};

}  // namespace Corvale::Lumora
