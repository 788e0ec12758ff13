#pragma once
// GLRenderDevice: the renderer on OpenGL 3.3 core or OpenGL ES 3.0, through
// libepoxy, on whatever context is current (a window's or an offscreen one).
// The screen is an offscreen framebuffer of the screen's size (multisampled
// when asked, resolved at EndFrame) that is copied to the window when there is
// one (by a copy shader of its own); so headless and windowed draw the same
// pixels and read back the same.
// GPU copies of meshes, textures and shaders are made on first use, refreshed
// when their version changes, and freed once their asset is gone.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Shader;
class Texture;

class GLRenderDevice : public RenderDevice {
 public:
  /// gles: the context is OpenGL ES (shaders get the ES preamble).
  /// hasWindow: EndFrame copies the screen to the default framebuffer.
  GLRenderDevice(bool gles, bool hasWindow);
  ~GLRenderDevice() override;

  std::string name() const override;
  bool ok() const override { return ok_; }
  void BeginFrame(int w, int h, int samples) override;
  void BeginTarget(const TargetDesc& target) override;
  void Draw(const DrawItem& item, const FrameUniforms& frame) override;
  void EndTarget() override;
  void DrawOverlay(const OverlayDrawList& list, int w, int h) override;
  void EndFrame() override;
  void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::uint8_t* out) override;
  std::uint64_t BeginCapture(RenderTexture* src, int w, int h) override;
  int PollCapture(std::uint64_t id, std::vector<std::uint8_t>& out) override;
  void Finish() override;
  int maxSamples() const override { return maxSamples_; }

  /// Compiles and links shader; false and one error line with the compiler's
  /// log when it fails (used by tests to check every content shader).
  bool CompileShader(const Shader& shader);

  struct Program;
  struct GpuMesh;
  struct GpuTexture;
  struct Target;
  struct Capture;

 private:
  Program* ProgramFor(const Shader* shader);
  GpuMesh* MeshFor(const Mesh& mesh);
  unsigned TextureFor(const Texture* tex);
  Target* TargetFor(RenderTexture* rt, int samples);
  void EnsureTarget(Target& t, int w, int h, int samples);
  void Resolve(Target& t);
  void ClearPending(Target& t);
  void Prune();
  /// Draws the resolved screen onto the window's framebuffer.
  void CopyToWindow();

  bool gles_;
  bool hasWindow_;
  bool ok_ = false;
  int maxSamples_ = 1;
  std::map<const Shader*, std::unique_ptr<Program>> programs_;
  std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
  std::map<const RenderTexture*, std::unique_ptr<Target>> targets_;
  std::unique_ptr<Target> screen_;
  Target* current_ = nullptr;
  std::unique_ptr<Program> overlay_;
  unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  unsigned white_ = 0;
  unsigned copy_ = 0, copyVao_ = 0;  // the window copy, made on the first frame
  bool copyFailed_ = false;
  int screenW_ = 1, screenH_ = 1;
  const Program* bound_ = nullptr;
  unsigned long long frame_ = 0;
  std::uint64_t lastCapture_ = 0;
  std::vector<std::unique_ptr<Capture>> captures_;
};

}  // namespace engine
