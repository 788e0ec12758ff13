/*
 * Turns the active cameras into device calls, one frame per Render. Render collects finished
 * captures, opens the frame, runs RenderCamera in depth order, then draws the overlays and
 * presents. RenderCamera culls the enabled renderers against the camera's frustum, expands the
 * rest into items_, sorts these and submits opaque, projector and transparent work in that order.
 * A capture enters captures_ with id 0, gets a device id after its camera's pass, and leaves when
 * PollCaptures finds it read or when its camera did not draw.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// A point x is on the inner side when dot(n, x) + d >= 0.
struct Plane {
  Vector3 n;
  float d;
};

// The six planes of a view-projection matrix (GL clip space), normals inward.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  // Matrices are stored by column, so a row takes element i of each column.
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside when -w <= x <= w, and likewise for y and z. The left plane is therefore w +
  // x >= 0, which is r3 + r0.
  Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float l = glm::length(Vector3(p[i]));
    // A plane with no usable normal is left unscaled rather than divided by almost zero.
    if (l < 1e-12f) l = 1;
    out[i] = {Vector3(p[i]) / l, p[i].w / l};
  }
}

// Rejects a box only when it lies wholly behind one plane, so a box just outside a frustum corner
// can still pass. With extents (1, 1, 1) and normal (1, 0, 0) the reach r is 1: a centre at
// distance -0.5 is kept, one at -2 is culled.
bool Visible(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float r = glm::dot(b.extents, glm::abs(p.n));
    if (glm::dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

}  // namespace

// CPU time of the calling thread only, so time spent blocked or asleep is not counted.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

RenderModule::RenderModule(std::unique_ptr<RenderDevice> device, int w, int h,
                           std::function<void()> present)
    : device_(std::move(device)), present_(std::move(present)), width_(w), height_(h) {
  RenderSettings::Reset();
  QualitySettings::Reset();
  Screen::Set(w, h);
}

RenderModule::~RenderModule() {
  if (RenderTexture::active()) RenderTexture::active(nullptr);
}

RenderModule* RenderModule::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<RenderModule>() : nullptr;
}

void RenderModule::Resize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::Set(width_, height_, Screen::dpi());
}

// Null and repeated drawers are ignored. The list does not own them, so a drawer must be removed
// before it is destroyed.
void RenderModule::AddOverlay(IOverlayDrawer* d) {
  if (d && std::find(overlays_.begin(), overlays_.end(), d) == overlays_.end())
    overlays_.push_back(d);
}

void RenderModule::RemoveOverlay(IOverlayDrawer* d) {
  std::erase(overlays_, d);
}

// Only queues the request; the copy starts after the camera's next pass. The caller keeps the
// returned object and watches done.
std::shared_ptr<CameraCapture> RenderModule::CaptureCamera(Camera& cam) {
  auto capture = std::make_shared<CameraCapture>();
  captures_.push_back({Ref<Camera>(&cam), capture, 0});
  return capture;
}

void RenderModule::PollCaptures() {
  std::erase_if(captures_, [&](PendingCapture& p) {
    // Id 0 means the copy has not started and a 0 answer means it is still on its way; both stay
    // queued.
    if (p.id == 0 || device_->PollCapture(p.id, p.capture->pixels) == 0) return false;
    p.capture->done = true;
    return true;
  });
}

void RenderModule::RenderCamera(Camera& cam) {
  if (!cam.gameObject() || !cam.transform()) return;
  TargetDesc t;
  t.texture = cam.targetTexture.get();
  t.width = t.texture ? t.texture->width() : width_;
  t.height = t.texture ? t.texture->height() : height_;
  Rect pr = cam.pixelRect();
  t.viewportX = static_cast<int>(pr.x);
  t.viewportY = static_cast<int>(pr.y);
  t.viewportWidth = static_cast<int>(pr.width);
  t.viewportHeight = static_cast<int>(pr.height);
  // A render texture takes the larger of its own and the quality setting's samples.
  t.samples = std::max(1, QualitySettings::antiAliasing());
  // A skybox camera also clears to backgroundColor here.
  t.clearColor =
      cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
  t.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
  t.clear = cam.backgroundColor;
  device_->BeginTarget(t);

  FrameUniforms f;
  f.view = cam.worldToCameraMatrix();
  f.projection = cam.projectionMatrix();
  f.viewProjection = f.projection * f.view;
  f.cameraPosition = cam.transform()->position();
  f.ambient = RenderSettings::ambientLight();
  // With no main light the defaults stay: black light pointing straight down.
  if (Light* l = Light::main()) {
    f.lightDirection = l->transform()->forward();
    f.lightColor = l->color * l->intensity;
    f.lightColor.a = 1;
  }
  f.time = Engine::HasCurrent() ? static_cast<float>(Engine::Current().time().time) : 0;

  Plane planes[6];
  FrustumPlanes(f.viewProjection, planes);
  const Vector3 camPos = f.cameraPosition;
  const Vector3 camFwd = cam.transform()->forward();

  items_.clear();
  // Snapshot: a renderer's MeshForCamera must not change the list while we walk it.
  std::vector<Renderer*> renderers = Renderer::enabledRenderers();
  int order = 0;
  for (Renderer* r : renderers) {
    // Counted before any skip, so order - 1 is the renderer's index in this snapshot, which
    // Projector::DrawAll relies on.
    ++order;
    GameObject* go = r->gameObject();
    if (!go || !go->activeInHierarchy() || !r->enabled()) continue;
    if (!((static_cast<unsigned>(cam.cullingMask) >> go->layer()) & 1u)) continue;
    const Mesh* mesh = r->MeshForCamera(cam);
    if (!mesh || mesh->vertexCount() == 0) continue;
    Matrix4x4 world = r->ObjectToWorld();
    // Bounds of what is drawn, so a renderer without its own bounds is never culled wrongly.
    Bounds wb = TransformBounds(mesh->bounds(), world);
    if (!Visible(planes, wb)) continue;
    // Depth along the view axis, not straight-line distance; all submeshes of a renderer share it.
    float dist = glm::dot(wb.center - camPos, camFwd);
    const auto& mats = r->sharedMaterials();
    // Three submeshes with two materials give two draws; surplus materials are ignored.
    int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
    for (int i = 0; i < n; ++i) {
      const Material* m = mats[static_cast<std::size_t>(i)].get();
      if (!m) continue;
      DrawItem d;
      d.mesh = mesh;
      d.subMesh = i;
      d.material = m;
      d.builtin = r->BuiltinProperties();
      d.block = r->PropertyBlockSheet(i);
      d.objectToWorld = world;
      d.distance = dist;
      d.queue = m->renderQueue();
      d.sortingOrder = r->sortingOrder;
      d.order = order;
      items_.push_back(d);
    }
  }
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue > 2500) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.distance != b.distance) return a.distance > b.distance;  // back to front
      // Submeshes of one renderer tie even here, and the stable sort then keeps them in submesh
      // order.
      return a.order < b.order;
    }
    // Grouping by shader cuts program switches. std::less gives unrelated pointers a consistent
    // order, which plain < does not promise.
    const Shader* sa = a.material->shader().get();
    const Shader* sb = b.material->shader().get();
    if (sa != sb) return std::less<const Shader*>()(sa, sb);
    if (a.distance != b.distance) return a.distance < b.distance;  // near first: early depth reject
    return a.order < b.order;
  });
  // Projectors light the opaque geometry before transparent things are drawn
  // over it; the null device has no pixels to project on.
  auto firstTransparent =
      std::find_if(items_.begin(), items_.end(), [](const DrawItem& d) { return d.queue > 2500; });
  for (auto it = items_.begin(); it != firstTransparent; ++it) device_->Draw(*it, f);
  // Needs the same renderers snapshot that the items' order was counted on.
  if (!device_->isNull()) Projector::DrawAll(*device_, f, items_, renderers);
  for (auto it = firstTransparent; it != items_.end(); ++it) device_->Draw(*it, f);
  device_->EndTarget();
  for (PendingCapture& p : captures_) {
    // Starts only requests for this camera that have no id yet. The copy covers the whole target,
    // not just the camera's viewport.
    if (p.id != 0 || p.camera.get() != &cam) continue;
    p.capture->width = t.width;
    p.capture->height = t.height;
    p.id = device_->BeginCapture(t.texture, t.width, t.height);
  }
}

void RenderModule::Render() {
  const double start = ThreadCpuSeconds();
  // Last frame's captures: read those the GPU has finished.
  PollCaptures();
  device_->BeginFrame(width_, height_, std::max(1, QualitySettings::antiAliasing()));
  // By depth; equal depths in enabling order. A snapshot, as cameras may be
  // disabled by what they draw.
  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams)
    if (c->isActiveAndEnabled()) RenderCamera(*c);
  // A capture whose camera drew nothing this frame has nothing to wait for.
  std::erase_if(captures_, [](PendingCapture& p) {
    if (p.id != 0) return false;
    p.capture->failed = p.capture->done = true;
    return true;
  });

  // Sorting a copy leaves overlays_ in the order of adding, which settles equal sorting orders.
  std::vector<IOverlayDrawer*> drawers = overlays_;
  std::stable_sort(drawers.begin(), drawers.end(), [](IOverlayDrawer* a, IOverlayDrawer* b) {
    return a->overlaySortingOrder() < b->overlaySortingOrder();
  });
  // The drawers fill one shared list in turn, which the device then gets in a single call.
  overlayList_.Clear();
  for (IOverlayDrawer* d : drawers) d->DrawOverlay(overlayList_);
  device_->DrawOverlay(overlayList_, width_, height_);
  device_->EndFrame();
  if (present_) present_();
  lastSeconds_ = ThreadCpuSeconds() - start;
}

}  // namespace engine
