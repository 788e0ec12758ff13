#pragma once
// IReactions: something in the scene that reacts when a thrown object strikes it.
namespace Corvale::Fablewick {

class IReactions {
 public:
  virtual ~IReactions() = default;
  /// The object has been struck.
  virtual void Hit() = 0;
};

}  // namespace Corvale::Fablewick
