#pragma once
// StandardModules: the engine modules every run has, added in their one order
// (the game and the test World both use it):
//   assets · scene manager · 3D and 2D physics · [platform events] ·
//   animation · particles · audio · [input replay] · rendering · UI.
// The frame calls modules in the order they were added, so this order is the
// order of each frame step's subsystems.
#include <functional>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Engine;
class RenderDevice;
class RenderModule;

struct StandardModules {
  AudioDevice::Options audio;
  std::unique_ptr<RenderDevice> device;  // null: the null renderer
  int screenWidth = 1280;
  int screenHeight = 720;
  /// Multisampling of the screen (0: none); the game chooses it.
  int antiAliasing = 0;
  std::function<void()> present;  // shows a frame (swaps the window); may be empty
  /// Adds the platform's event module (after physics, before animation); may be empty.
  std::function<void(Engine&)> platform;
  /// Adds modules that feed input after the sound (an input replay); may be empty.
  std::function<void(Engine&)> beforeRender;

  /// Adds every module to engine in the standard order; returns the renderer.
  RenderModule& AddTo(Engine& engine);
};

}  // namespace engine
