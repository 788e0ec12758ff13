// GL backend of the renderer.
//
// Serves: desktop OpenGL 3.3 core (windows, and Mesa's llvmpipe offscreen in
// tests and --headless) and OpenGL ES 3.0 (phones). Only calls common to both
// are used: VAOs, framebuffer objects, multisample renderbuffers resolved with
// glBlitFramebuffer, RGBA8 textures, 32-bit indices.
// Limitations: one directional light, no shadows, no skinning, no mipmapped
// render textures. Depends on libepoxy for function loading (it follows
// whichever context, GLX or EGL, is current); in the browser build the GLES 3
// functions are emscripten's, on WebGL 2.
#include "engine/render/GLRenderDevice.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <webgl/webgl2.h>  // glGetBufferSubData
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A linked GL program with the uniform locations Introspect looked up once, so Draw need not ask
// the driver by name. A location of -1 means the program has no such active uniform; GL ignores
// glUniform calls on -1, so Draw can set the built-in ones without a check.
struct GLRenderDevice::Program {
  // The device's maps are keyed by the asset's address, which a later asset can reuse. The expired
  // pointer tells the two apart: the old GL objects are deleted before the slot is filled again.
  // Meshes, textures and targets follow the same rule.
  std::weak_ptr<detail::Life> life;
  GLuint id = 0;
  // A failed program keeps its slot in the map, so the shader is compiled and reported once and
  // later draws go straight to the fallback.
  bool failed = false;
  GLint objectToWorld = -1, matrixVP = -1, normalMatrix = -1, lightDir = -1, lightColor = -1,
        ambient = -1, cameraPos = -1, time = -1, screenSize = -1;
  // A uniform Draw fills from the property sheets; type selects the glUniform call.
  struct Value {
    std::string name;
    GLint location;
    GLenum type;
  };
  // A 2D texture uniform. Its unit is fixed at introspection, and stLocation belongs to the
  // uniform of the same name plus "_ST" (tiling and offset), or is -1 when the program has none.
  struct Sampler {
    std::string name;
    GLint location;
    GLint stLocation;
    int unit;
  };
  std::vector<Value> values;
  std::vector<Sampler> samplers;
};

struct GLRenderDevice::GpuMesh {
  std::weak_ptr<detail::Life> life;
  // The mesh version last uploaded. MeshFor compares it with the mesh's own and rebuilds both
  // buffers when they differ.
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  // Two sub-meshes of 6 and 3 indices give {0, 6} and {6, 3}; Draw then starts the second one 24
  // bytes into the index buffer.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first index, count per sub-mesh
  std::size_t vboBytes = 0, iboBytes = 0;
};

struct GLRenderDevice::GpuTexture {
  std::weak_ptr<detail::Life> life;
  std::uint64_t version = 0;
  GLuint id = 0;
};

// The buffers behind a render texture or the screen. With one sample msFbo stays 0 and drawing
// goes straight to fbo; with more, drawing goes to msFbo and Resolve brings the picture to fbo.
// Hence the recurring choice of msFbo when it is set, else fbo.
struct GLRenderDevice::Target {
  // Left empty for screen_, which therefore counts as expired. Test it on entries of targets_ and
  // not on screen_.
  std::weak_ptr<detail::Life> life;
  std::uint64_t version = 0;
  int width = 0, height = 0, samples = 1;
  GLuint fbo = 0, color = 0, depth = 0;        // resolved (or only) buffers
  GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled drawing buffers
  bool dirty = false;                          // drawn since the last resolve
  bool clearPending = false;                   // the frame's clear, done with the first drawing
  // GL ignores the name 0 when deleting, so this works on a target that has no buffers yet or no
  // multisampled ones. Zeroing the names makes a second call harmless and makes EnsureTarget build
  // anew.
  void Release() {
    GLuint fbos[2] = {fbo, msFbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &color);
    GLuint rbs[3] = {depth, msColor, msDepth};
    glDeleteRenderbuffers(3, rbs);
    fbo = color = depth = msFbo = msColor = msDepth = 0;
  }
};

// A capture: the picture resolved into its own buffer (in the frame), read
// into a pixel buffer object behind a fence at the next poll, and mapped once
// the fence has passed, so no frame waits on the GPU.
struct GLRenderDevice::Capture {
  std::uint64_t id = 0;
  int width = 0, height = 0;
  GLuint fbo = 0, color = 0, pbo = 0;
  GLsync fence = nullptr;
  // Runs when the capture leaves captures_, so the GL context must be current at that point. The
  // fence is tested first because it exists only after the first poll.
  ~Capture() {
    if (fence) glDeleteSync(fence);
    glDeleteBuffers(1, &pbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
  }
};

namespace {
// Depth and stencil are always cleared together (see BeginTarget).
constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Returns 0 with the driver's message in log when the stage does not compile, and leaves no shader
// object behind in that case.
GLuint CompileStage(GLenum stage, const std::string& src, const std::string& name,
                    std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {0};
    glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
    log = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages and links them. On failure it returns 0 with the reason in log, having
// deleted whatever it had made, so callers only have to test the result.
GLuint Link(const std::string& vs, const std::string& fs, const std::string& name,
            std::string& log) {
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, name, log);
  if (!v) return 0;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, name, log);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Fixed attribute slots, so any mesh layout fits any shader.
  glBindAttribLocation(p, 0, "fw_Position");
  // Attribute locations take effect at the next link, so they must be set before glLinkProgram.
  glBindAttribLocation(p, 1, "fw_Normal");
  glBindAttribLocation(p, 2, "fw_UV");
  glBindAttribLocation(p, 3, "fw_Color");
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here; GL frees it together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {0};
    glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
    log = std::string("link: ") + buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Sorts the program's active uniforms into built-ins, samplers and sheet values. It leaves the
// program in use, because glUniform1i below acts on the current program; a caller in the middle of
// a frame must bind its own again, as ProgramFor does.
void Introspect(GLRenderDevice::Program& prog) {
  GLuint p = prog.id;
  prog.objectToWorld = glGetUniformLocation(p, "fw_ObjectToWorld");
  prog.matrixVP = glGetUniformLocation(p, "fw_MatrixVP");
  prog.normalMatrix = glGetUniformLocation(p, "fw_NormalMatrix");
  prog.lightDir = glGetUniformLocation(p, "fw_LightDirection");
  prog.lightColor = glGetUniformLocation(p, "fw_LightColor");
  prog.ambient = glGetUniformLocation(p, "fw_AmbientColor");
  prog.cameraPos = glGetUniformLocation(p, "fw_CameraPosition");
  prog.time = glGetUniformLocation(p, "fw_Time");
  prog.screenSize = glGetUniformLocation(p, "fw_ScreenSize");
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  glUseProgram(p);
  std::vector<std::string> names;
  struct U {
    std::string name;
    GLenum type;
    GLint loc;
  };
  std::vector<U> all;
  for (GLint i = 0; i < count; ++i) {
    char buf[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
    std::string name(buf, static_cast<std::size_t>(len));
    // GL reports an array as "name[0]"; the suffix is cut so the name matches the one used in
    // property sheets.
    if (auto b = name.find('['); b != std::string::npos) name.resize(b);
    // Uniforms starting with "fw_" are set by the device itself, so they must not be looked up in
    // the sheets, where a miss would reset them to zero.
    if (name.rfind("fw_", 0) == 0 || name.rfind("gl_", 0) == 0) continue;
    all.push_back({name, type, glGetUniformLocation(p, name.c_str())});
  }
  int unit = 0;
  for (auto& u : all) {
    if (u.type == GL_SAMPLER_2D) {
      GLint st = glGetUniformLocation(p, (u.name + "_ST").c_str());
      prog.samplers.push_back({u.name, u.loc, st, unit});
      // Units are handed out in the order found: the first sampler gets 0, the second 1. The
      // setting is stored in the program, so Draw only has to bind a texture to the unit.
      glUniform1i(u.loc, unit++);
    }
  }
  // A second pass, because a "_ST" uniform can be listed before its sampler. Those are left out of
  // the values: Draw takes them from the texture property instead.
  for (auto& u : all) {
    if (u.type == GL_SAMPLER_2D) continue;
    bool isSt = false;
    for (auto& s : prog.samplers)
      if (u.name == s.name + "_ST") isSt = true;
    if (!isSt) prog.values.push_back({u.name, u.loc, u.type});
  }
}

// Returns the first match in the order a, b, c, skipping null sheets; null when none of them has
// the name.
const MaterialProperty* Lookup(const std::string& name, const PropertySheet* a,
                               const PropertySheet* b, const PropertySheet* c) {
  for (const PropertySheet* s : {a, b, c})
    if (s)
      if (auto* p = s->Find(name)) return p;
  return nullptr;
}

// Maps overlay positions to clip space with the origin at the bottom-left: in an 800x600 overlay
// the point (400, 150) becomes (0, -0.5).
const char* kOverlayVs =
    "layout(location = 0) in vec2 fw_Position;\n"
    "layout(location = 2) in vec2 fw_UV;\n"
    "layout(location = 3) in vec4 fw_Color;\n"
    "uniform vec2 fw_ScreenSize;\n"
    "out vec2 vUV;\nout vec4 vColor;\n"
    "void main() {\n"
    "  vUV = fw_UV; vColor = fw_Color;\n"
    "  gl_Position = vec4(fw_Position / fw_ScreenSize * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
const char* kOverlayFs =
    "in vec2 vUV;\nin vec4 vColor;\nuniform sampler2D _MainTex;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(_MainTex, vUV) * vColor; }\n";

// The window copy: one triangle over the screen, every pixel fetched as it is.
const char* kCopyVs =
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
const char* kCopyFs =
    "uniform sampler2D _MainTex;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0); }\n";

}  // namespace

// Makes GL calls at once, so the context must already be current. Builds what does not depend on
// an asset: the white texture, the overlay program with its buffers, and an empty screen target
// that the first BeginFrame sizes.
GLRenderDevice::GLRenderDevice(bool gles, bool hasWindow) : gles_(gles), hasWindow_(hasWindow) {
  GLint s = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &s);
  maxSamples_ = std::max(1, static_cast<int>(s));
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // GL's default minifying filter expects mipmaps, and this texture has a single level; without
  // this setting it would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  overlay_ = std::make_unique<Program>();
  std::string log;
  overlay_->id = Link(Shader::Preamble(gles_) + kOverlayVs, Shader::Preamble(gles_) + kOverlayFs,
                      "overlay", log);
  if (!overlay_->id) {
    Debug::LogError("Render device: the built-in overlay shader failed: " + log);
    return;
  }
  Introspect(*overlay_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The index buffer binding is part of the vertex array's state, so it must be made while
  // overlayVao_ is bound. DrawOverlay then gets it back by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  const GLsizei stride = sizeof(OverlayVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  // Slot 1, the normal, stays disabled: overlay vertices have none.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);
  screen_ = std::make_unique<Target>();
  ok_ = glGetError() == GL_NO_ERROR;
  if (!ok_) Debug::LogError("Render device: GL reported an error while starting");
}

// Needs the context current, like the constructor. Names still 0, such as copyVao_ when no window
// copy took place, are ignored by GL.
GLRenderDevice::~GLRenderDevice() {
  captures_.clear();
  for (auto& [k, p] : programs_)
    if (p->id) glDeleteProgram(p->id);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t->id);
  for (auto& [k, t] : targets_) t->Release();
  if (screen_) screen_->Release();
  if (overlay_ && overlay_->id) glDeleteProgram(overlay_->id);
  if (copy_) glDeleteProgram(copy_);
  glDeleteVertexArrays(1, &copyVao_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayIbo_);
  glDeleteTextures(1, &white_);
}

// glGetString gives null when it fails, for example without a current context; "?" then stands in
// for the string.
std::string GLRenderDevice::name() const {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(gles_ ? "GLES" : "GL") + " " + (v ? v : "?") + " on " + (r ? r : "?");
}

// A trial build for reporting errors: the program is thrown away, and ProgramFor links its own
// copy when the shader is first drawn with.
bool GLRenderDevice::CompileShader(const Shader& shader) {
  std::string log;
  GLuint p = Link(Shader::Preamble(gles_) + shader.vertexSource(),
                  Shader::Preamble(gles_) + shader.fragmentSource(), shader.name(), log);
  if (!p) {
    Debug::LogError("Shader '" + shader.name() + "' failed to compile (" +
                    (gles_ ? "GLES 3.0" : "GL 3.3") + "): " + log);
    return false;
  }
  glDeleteProgram(p);
  return true;
}

// Finds or builds the program for a shader, with null meaning the fallback shader. Returns null
// only when the fallback itself does not build, and Draw then skips the item.
GLRenderDevice::Program* GLRenderDevice::ProgramFor(const Shader* shader) {
  if (!shader) shader = Shader::fallback().get();
  auto& slot = programs_[shader];
  if (slot && slot->life.expired()) {
    if (slot->id) glDeleteProgram(slot->id);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<Program>();
    slot->life = shader->life();
    std::string log;
    slot->id = Link(Shader::Preamble(gles_) + shader->vertexSource(),
                    Shader::Preamble(gles_) + shader->fragmentSource(), shader->name(), log);
    if (!slot->id) {
      slot->failed = true;
      Debug::LogError("Shader '" + shader->name() + "' failed to compile (" +
                      (gles_ ? "GLES 3.0" : "GL 3.3") + "); drawing with the fallback: " + log);
    } else {
      Introspect(*slot);
      // Introspect has switched programs. Without this, bound_ would name a program that is no
      // longer in use, and Draw, which skips glUseProgram when bound_ matches, would set uniforms
      // on the wrong one.
      if (bound_) glUseProgram(bound_->id);
    }
  }
  if (slot->failed) {
    const Shader* fb = Shader::fallback().get();
    // The comparison ends the recursion: a fallback that failed would otherwise ask for itself
    // without end.
    return shader == fb ? nullptr : ProgramFor(fb);
  }
  return slot.get();
}

// Returns the GPU copy of a mesh, uploading when it is new or its version has changed. The vertex
// array and its layout are made once; later uploads replace only the buffer contents.
GLRenderDevice::GpuMesh* GLRenderDevice::MeshFor(const Mesh& mesh) {
  auto& slot = meshes_[&mesh];
  if (slot && slot->life.expired()) {
    glDeleteVertexArrays(1, &slot->vao);
    glDeleteBuffers(1, &slot->vbo);
    glDeleteBuffers(1, &slot->ibo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->life = mesh.life();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    // One interleaved vertex is 48 bytes: position at 0, normal at 12, uv at 24, colour at 32. The
    // fill loop below writes the same order, so a change must be made in both places.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  }
  GpuMesh& g = *slot;
  if (g.version != mesh.version()) {
    g.version = mesh.version();
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.uv();
    const auto& c = mesh.colors();
    std::vector<float> data(v.size() * 12);
    for (std::size_t i = 0; i < v.size(); ++i) {
      float* d = &data[i * 12];
      d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
      // Normals, uvs and colours may be shorter than the vertex list. Gaps become zero, or white
      // for the colour, so that a shader multiplying by it leaves the picture unchanged.
      Vector3 nn = i < n.size() ? n[i] : Vector3(0);
      d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
      Vector2 uv = i < t.size() ? t[i] : Vector2(0);
      d[6] = uv.x, d[7] = uv.y;
      Color col = i < c.size() ? c[i] : Color::white();
      d[8] = col.r, d[9] = col.g, d[10] = col.b, d[11] = col.a;
    }
    std::vector<std::uint32_t> idx;
    g.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tri = mesh.GetTriangles(s);
      g.ranges.push_back({idx.size(), tri.size()});
      // Indices are copied unshifted, since the sub-meshes share the one vertex array.
      idx.insert(idx.end(), tri.begin(), tri.end());
    }
    GLenum usage = mesh.dynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Must come before the index buffer is filled: GL_ELEMENT_ARRAY_BUFFER means the buffer of
    // whichever vertex array is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    std::size_t vb = data.size() * sizeof(float), ib = idx.size() * sizeof(std::uint32_t);
    // Same-size updates reuse the storage (particles rebuild every frame).
    if (vb == g.vboBytes && vb)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), data.data());
    else
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), data.data(), usage);
    if (ib == g.iboBytes && ib)
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
    else
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
    g.vboBytes = vb;
    g.iboBytes = ib;
  }
  return &g;
}

// Returns the GL texture to sample for an asset, with white in place of null or an unknown kind.
// May bind on the active unit while uploading, so callers select the unit first and bind the
// result themselves.
unsigned GLRenderDevice::TextureFor(const Texture* tex) {
  if (!tex) return white_;
  if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) {
    auto it = targets_.find(rt);
    // A render texture gets its target when it is first drawn into. Before that there is nothing
    // to sample, and white is used.
    if (it == targets_.end() || it->second->life.expired() || !it->second->color) return white_;
    // Samples still in the multisampled buffer must reach the texture before it is read. Resolve
    // goes back to the framebuffer of current_, so a draw in progress keeps its target.
    if (it->second->dirty) Resolve(*it->second);
    return it->second->color;
  }
  auto* t2 = dynamic_cast<const Texture2D*>(tex);
  if (!t2) return white_;
  auto& slot = textures_[tex];
  if (slot && slot->life.expired()) {
    glDeleteTextures(1, &slot->id);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->life = tex->life();
    glGenTextures(1, &slot->id);
  }
  if (slot->version != tex->version()) {
    slot->version = tex->version();
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, t2->GetRawTextureData().data());
    // Only trilinear textures get mipmaps. The others must use a minifying filter without them, or
    // GL would treat the single-level texture as incomplete.
    bool mip = t2->filterMode() == FilterMode::Trilinear;
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t2->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mip ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t2->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return slot->id;
}

// Makes the target match the size and sample count, rebuilding its buffers if they differ. A
// rebuild loses the contents and changes the framebuffer binding, so callers bind what they need
// afterwards.
void GLRenderDevice::EnsureTarget(Target& t, int w, int h, int samples) {
  // Clamped before the comparison below. With a limit of 4, a request for 8 would otherwise differ
  // from the stored 4 on each call and rebuild the target each time.
  samples = std::clamp(samples, 1, maxSamples_);
  // Nothing changed, so the picture is kept; a camera that does not clear its render texture draws
  // over what was there.
  if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
  t.Release();
  t.width = w;
  t.height = h;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (samples > 1) {
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.msDepth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Debug::LogError("Render device: a " + std::to_string(w) + "x" + std::to_string(h) +
                    " render target is incomplete");
  // New targets start transparent black, as fresh render textures do.
  glClearColor(0, 0, 0, 0);
  glClear(kClearAll);
  // The clear above reached the multisampled buffer, which was bound last; the resolved one needs
  // its own.
  if (t.msFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glClear(kClearAll);
  }
  t.dirty = false;
}

// Gives the target for a render texture, or the screen for null. The screen takes its size from
// the last BeginFrame, so that must have run first.
GLRenderDevice::Target* GLRenderDevice::TargetFor(RenderTexture* rt, int samples) {
  if (!rt) {
    EnsureTarget(*screen_, screenW_, screenH_, samples);
    return screen_.get();
  }
  auto& slot = targets_[rt];
  if (slot && slot->life.expired()) {
    slot->Release();
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<Target>();
    slot->life = rt->life();
  }
  if (slot->version != rt->version()) {
    slot->version = rt->version();
    // A width of 0 no longer matches, which makes EnsureTarget rebuild even if the size and
    // samples turn out the same.
    slot->width = 0;  // size or samples changed: rebuild below
  }
  // The higher request wins: 1 sample from the camera and 4 from the texture give 4, within the
  // device's limit.
  EnsureTarget(*slot, rt->width(), rt->height(), std::max(samples, rt->antiAliasing()));
  return slot.get();
}

// Brings the multisampled picture to fbo, where it can be sampled or read. Does nothing on the GPU
// when there is no multisampled buffer or nothing was drawn since the last time, so repeated calls
// are cheap.
void GLRenderDevice::Resolve(Target& t) {
  if (t.msFbo && t.dirty) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER,
                      current_ ? (current_->msFbo ? current_->msFbo : current_->fbo) : 0);
  }
  t.dirty = false;
}

void GLRenderDevice::Prune() {
  // Assets gone since the last frame give their GPU copies back.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->life.expired()) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      glDeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->life.expired()) {
      glDeleteTextures(1, &it->second->id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second->life.expired()) {
      it->second->Release();
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->second->life.expired()) {
      if (it->second->id) glDeleteProgram(it->second->id);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
}

// Starts a frame: sizes the screen target and marks it for clearing. Cameras then draw between
// BeginTarget and EndTarget, DrawOverlay goes on top, and EndFrame resolves and shows the result.
void GLRenderDevice::BeginFrame(int w, int h, int samples) {
  ++frame_;
  // Pruning walks four maps, so it runs once in 64 frames: when frame_ is 1, 65, 129 and so on.
  if ((frame_ & 63) == 1) Prune();
  // A window can report a size of zero; a framebuffer needs at least one pixel.
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
  Target* s = TargetFor(nullptr, std::max(1, samples));
  glBindFramebuffer(GL_FRAMEBUFFER, s->msFbo ? s->msFbo : s->fbo);
  glViewport(0, 0, s->width, s->height);
  glDisable(GL_SCISSOR_TEST);
  // Cleared to opaque black with the first drawing: usually a camera's own
  // clear of the whole screen, so the screen is cleared once a frame.
  s->clearPending = true;
  s->dirty = true;
  // Forces the first Draw to call glUseProgram, whatever program was left in use since the last
  // frame.
  bound_ = nullptr;
}

// Does the postponed clear of the screen, if it is still due. Whatever draws to or reads the
// screen must go through here or through BeginTarget first, or it would meet the previous frame's
// picture.
void GLRenderDevice::ClearPending(Target& t) {
  if (!t.clearPending) return;
  t.clearPending = false;
  glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo ? t.msFbo : t.fbo);
  glViewport(0, 0, t.width, t.height);
  // glClear obeys the scissor box and the depth mask, so both are reset or a part of the buffer
  // would keep old contents.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(kClearAll);
}

// Makes a target current for one camera and clears what it asks for. The state set here holds for
// the Draw calls up to EndTarget; blending, culling and depth writes are set per draw.
void GLRenderDevice::BeginTarget(const TargetDesc& d) {
  ++stats_.targets;
  Target* t = TargetFor(d.texture, d.samples);
  current_ = t;
  // True when the viewport covers the target. On an 800x600 target a viewport of 400x600 at (0, 0)
  // fails, as 400 is less than 800; the pending clear then runs first, so the other half is black.
  const bool whole = d.viewportX <= 0 && d.viewportY <= 0 &&
                     d.viewportX + d.viewportWidth >= t->width &&
                     d.viewportY + d.viewportHeight >= t->height;
  // A camera clearing all of the target stands in for the frame's clear.
  if (t->clearPending && !(whole && d.clearColor && d.clearDepth)) ClearPending(*t);
  t->clearPending = false;
  glBindFramebuffer(GL_FRAMEBUFFER, t->msFbo ? t->msFbo : t->fbo);
  glViewport(d.viewportX, d.viewportY, d.viewportWidth, d.viewportHeight);
  GLbitfield bits = 0;
  if (d.clearColor) {
    glClearColor(d.clear.r, d.clear.g, d.clear.b, d.clear.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (d.clearDepth) {
    // Depth and stencil together: a depth-only clear of a packed
    // depth-stencil buffer is a slow masked path in drivers (stencil is unused).
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) {
    // glClear ignores the viewport, so a camera drawing to a part of the target needs the scissor
    // box to keep its clear off the rest.
    if (whole) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(d.viewportX, d.viewportY, d.viewportWidth, d.viewportHeight);
    }
    glClear(bits);
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a second draw of the same surface, at the same depth, pass the test.
  glDepthFunc(GL_LEQUAL);
  // The engine's front faces are clockwise (left-handed world).
  glFrontFace(GL_CW);
  t->dirty = true;
}

// Draws one sub-mesh into the current target. Items without a mesh, material or usable program, or
// with a sub-mesh index out of range, are skipped silently and not counted.
void GLRenderDevice::Draw(const DrawItem& item, const FrameUniforms& f) {
  if (!item.mesh || !item.material) return;
  Program* p = ProgramFor(item.material->shader().get());
  if (!p) return;
  GpuMesh* g = MeshFor(*item.mesh);
  if (item.subMesh < 0 || item.subMesh >= static_cast<int>(g->ranges.size())) return;
  auto [first, count] = g->ranges[static_cast<std::size_t>(item.subMesh)];
  if (count == 0) return;

  if (bound_ != p) {
    glUseProgram(p->id);
    bound_ = p;
  }
  const Material& m = *item.material;
  switch (m.blend()) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
      // 1 x 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
  if (m.cull() == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(m.cull() == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);

  glUniformMatrix4fv(p->objectToWorld, 1, GL_FALSE, glm::value_ptr(item.objectToWorld));
  glUniformMatrix4fv(p->matrixVP, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  if (p->normalMatrix >= 0) {
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves the normal's x. The length changes too, so a shader has to normalise.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.objectToWorld)));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
  }
  glUniform3fv(p->lightDir, 1, glm::value_ptr(f.lightDirection));
  glUniform4f(p->lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b, f.lightColor.a);
  glUniform4f(p->ambient, f.ambient.r, f.ambient.g, f.ambient.b, f.ambient.a);
  glUniform3fv(p->cameraPos, 1, glm::value_ptr(f.cameraPosition));
  // The shader gets the time in four forms: plain, a twentieth, its sine and its cosine.
  glUniform4f(p->time, f.time, f.time / 20, std::sin(f.time), std::cos(f.time));

  // Block over the renderer's own values over the material; a value no sheet
  // names is reset, since uniforms persist across draws with other materials.
  const PropertySheet* block = item.block;
  const PropertySheet* builtin = item.builtin;
  const PropertySheet* mat = &m.properties();
  for (auto& v : p->values) {
    const MaterialProperty* prop = Lookup(v.name, block, builtin, mat);
    // The default for a tint is white, since zero would turn a multiplied colour black; other
    // values fall back to zero.
    Vector4 x = prop ? prop->value : (v.name == "_Color" ? Vector4(1) : Vector4(0));
    switch (v.type) {
      case GL_FLOAT:
        glUniform1f(v.location, x.x);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(v.location, x.x, x.y);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(v.location, x.x, x.y, x.z);
        break;
      case GL_FLOAT_VEC4:
        glUniform4f(v.location, x.x, x.y, x.z, x.w);
        break;
      case GL_INT:
      case GL_BOOL:
        glUniform1i(v.location, static_cast<GLint>(x.x));
        break;
      default:
        break;
    }
  }
  for (auto& s : p->samplers) {
    const MaterialProperty* tex = nullptr;
    // Same precedence as Lookup, but a sheet naming the texture with a null one does not end the
    // search, so a later sheet's real texture wins. The tiling comes from the same property as the
    // texture. If none has a texture, the last property found supplies the tiling and white is
    // bound.
    for (const PropertySheet* sh : {block, builtin, mat}) {
      if (!sh) continue;
      auto* q = sh->Find(s.name);
      if (q && q->type == MaterialProperty::Type::Texture) {
        tex = q;
        if (q->texture) break;
      }
    }
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s.unit));
    glBindTexture(GL_TEXTURE_2D, TextureFor(tex ? tex->texture.get() : nullptr));
    if (s.stLocation >= 0) {
      Vector4 st = tex ? tex->st : Vector4(1, 1, 0, 0);
      glUniform4f(s.stLocation, st.x, st.y, st.z, st.w);
    }
  }
  // Back to unit 0, which the uploads and binds elsewhere in the device use without selecting it.
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(g->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long long>(count / 3);
}

// Ends a camera's drawing. A render texture is resolved now so that later cameras can sample it;
// the screen waits for EndFrame, so several cameras and the overlay share one resolve.
void GLRenderDevice::EndTarget() {
  glBindVertexArray(0);
  if (current_ && current_ != screen_.get()) Resolve(*current_);
  current_ = nullptr;
  // glClear skips depth while the mask is off, and the last material drawn may have turned it off.
  glDepthMask(GL_TRUE);
}

// Draws the batches in list order over the screen target, without a depth test, so later ones
// cover earlier ones. The size w by h is the coordinate space of the vertex positions.
void GLRenderDevice::DrawOverlay(const OverlayDrawList& list, int w, int h) {
  if (list.empty() || !overlay_ || !overlay_->id) return;
  Target* s = screen_.get();
  // With no camera this frame, the clear is still due and must come before the overlay, not after
  // it in EndFrame.
  ClearPending(*s);
  glBindFramebuffer(GL_FRAMEBUFFER, s->msFbo ? s->msFbo : s->fbo);
  glViewport(0, 0, s->width, s->height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_->id);
  // Keeps the record in step with the glUseProgram above, so that the next Draw with another
  // program switches.
  bound_ = overlay_.get();
  glUniform2f(overlay_->screenSize, static_cast<float>(w), static_cast<float>(h));
  glBindVertexArray(overlayVao_);
  // The array buffer binding is not part of the vertex array, unlike the index buffer, so it has
  // to be bound by hand before the upload.
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.vertices().size() * sizeof(OverlayVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (auto& b : list.batches()) {
    if (b.indexCount == 0) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor rejects a negative size, so an empty or inverted clip becomes zero wide or high
      // and hides the batch.
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                static_cast<GLsizei>(std::max(0.0f, b.clip.width)),
                static_cast<GLsizei>(std::max(0.0f, b.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture.get()));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.firstIndex * sizeof(std::uint32_t)));
    ++stats_.overlayBatches;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  s->dirty = true;
}

// A frame in which nothing was drawn still gets its black clear here. The resolve must follow it,
// and the copy must follow the resolve, as it samples the single-sample texture.
void GLRenderDevice::EndFrame() {
  ClearPending(*screen_);
  Resolve(*screen_);
  if (hasWindow_) CopyToWindow();
  ++stats_.frames;
}

void GLRenderDevice::CopyToWindow() {
  // Drawn with a shader of our own rather than glBlitFramebuffer: Mesa's
  // software driver builds its blit shader anew in every process (some 25 ms
  // of the first frame), while ours comes from its shader cache like any other.
  // The pixels on the window are the same.
  if (!copy_ && !copyFailed_) {
    std::string log;
    copy_ = Link(Shader::Preamble(gles_) + kCopyVs, Shader::Preamble(gles_) + kCopyFs, "copy", log);
    if (copy_) {
      glUseProgram(copy_);
      glUniform1i(glGetUniformLocation(copy_, "_MainTex"), 0);
      // The copy has no vertex data, but a core profile still demands a bound vertex array for
      // drawing.
      glGenVertexArrays(1, &copyVao_);
    } else {
      copyFailed_ = true;
      Debug::LogError("Render device: the built-in window copy shader failed: " + log);
    }
  }
  // When the shader did not build, a plain blit does the copy; copyFailed_ keeps the build from
  // being tried and reported again each frame.
  if (!copy_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen_->width, screen_->height, 0, 0, screen_->width, screen_->height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The fragment shader fetches the texel at its own pixel position, without scaling, so the
  // viewport has the screen target's size.
  glViewport(0, 0, screen_->width, screen_->height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(copy_);
  // copy_ is a bare GL name and no Program, so bound_ cannot name it; null makes the next Draw
  // bind its own.
  bound_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, screen_->color);
  glBindVertexArray(copyVao_);
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
  // clip square, with no diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Reads a rectangle as RGBA bytes, with the rows from the bottom up. The caller's buffer must hold
// w x h x 4 bytes. This waits for the GPU; BeginCapture and PollCapture do not.
void GLRenderDevice::ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::uint8_t* out) {
  ++stats_.readbacks;
  Target* t = nullptr;
  if (src) {
    auto it = targets_.find(src);
    if (it != targets_.end() && !it->second->life.expired()) t = it->second.get();
  } else {
    t = screen_->fbo ? screen_.get() : nullptr;
  }
  if (!t) {
    // Never drawn into: what a fresh target holds.
    std::memset(out, 0, static_cast<std::size_t>(w) * h * 4);
    return;
  }
  ClearPending(*t);
  // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved and fbo is
  // read.
  Resolve(*t);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Copies the picture as it is now into a buffer of the capture's own, so that later drawing does
// not change it. Returns the id to hand to PollCapture.
std::uint64_t GLRenderDevice::BeginCapture(RenderTexture* src, int w, int h) {
  Target* t = nullptr;
  if (src) {
    auto it = targets_.find(src);
    if (it != targets_.end() && !it->second->life.expired()) t = it->second.get();
  } else {
    t = screen_->fbo ? screen_.get() : nullptr;
  }
  // Never drawn into, or nothing to copy: read what a fresh target holds, at once.
  if (!t || w <= 0 || h <= 0)
    return RenderDevice::BeginCapture(src, std::max(0, w), std::max(0, h));
  ClearPending(*t);
  // Keeps the copy inside the target: asking for 1000 pixels of an 800 wide target takes 800, from
  // the bottom-left. A multisampled blit also needs equal source and destination rectangles, which
  // using w and h for both gives.
  w = std::min(w, t->width);
  h = std::min(h, t->height);
  auto c = std::make_unique<Capture>();
  c->id = ++lastCapture_ | (std::uint64_t{1} << 63);  // apart from the base's read-at-once ids
  c->width = w;
  c->height = h;
  glGenRenderbuffers(1, &c->color);
  glBindRenderbuffer(GL_RENDERBUFFER, c->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glGenFramebuffers(1, &c->fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, c->fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->color);
  // The blit resolves the samples of a multisampled target on the way.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msFbo && t->dirty ? t->msFbo : t->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c->fbo);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glFlush();
  // The blit changed the bindings; drawing goes on where it was, in the current camera's target or
  // else the screen.
  glBindFramebuffer(GL_FRAMEBUFFER, current_ ? (current_->msFbo ? current_->msFbo : current_->fbo)
                                             : (screen_->msFbo ? screen_->msFbo : screen_->fbo));
  ++stats_.readbacks;
  captures_.push_back(std::move(c));
  return captures_.back()->id;
}

// Returns 0 while the capture is under way and 1 once out is filled. The first call starts the
// read into the pixel buffer, so it takes at least two; later ones test the fence without waiting.
int GLRenderDevice::PollCapture(std::uint64_t id, std::vector<std::uint8_t>& out) {
  auto it = std::find_if(captures_.begin(), captures_.end(),
                         [id](const std::unique_ptr<Capture>& c) { return c->id == id; });
  // Ids of read-at-once captures belong to the base class. An id already delivered ends up there
  // too, because its capture is erased.
  if (it == captures_.end()) return RenderDevice::PollCapture(id, out);
  Capture& c = **it;
  if (!c.pbo) {
    // A frame after the copy, the GPU is done with it (or nearly): the read
    // into the pixel buffer then costs no wait for the frame's drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c.fbo);
    glGenBuffers(1, &c.pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, c.pbo);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(c.width) * c.height * 4, nullptr,
                 GL_STREAM_READ);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pixel pack buffer bound, the null pointer is an offset of 0 into it, and the call
    // does not wait for the data.
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    c.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must be sent to the GPU: the polls below pass no flush flag, and an unsent fence
    // might not signal.
    glFlush();
    return 0;
  }
  // A timeout of 0 only asks for the state. A failed wait passes the next line too, so that the
  // capture ends with an error instead of being polled for ever.
  const GLenum state = glClientWaitSync(c.fence, 0, 0);
  if (state == GL_TIMEOUT_EXPIRED) return 0;
  out.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, c.pbo);
#ifdef __EMSCRIPTEN__
  // WebGL 2 maps no buffers; it copies them out instead.
  const bool read = state != GL_WAIT_FAILED;
  if (read)
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(out.size()), out.data());
#else
  const void* mapped = state == GL_WAIT_FAILED
                           ? nullptr
                           : glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                              static_cast<GLsizeiptr>(out.size()), GL_MAP_READ_BIT);
  const bool read = mapped != nullptr;
  if (mapped) {
    std::memcpy(out.data(), mapped, out.size());
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
#endif
  // A failed read still counts as finished: the caller gets a picture of zeros in the expected
  // size and stops polling.
  if (!read) {
    Debug::LogError("Render device: reading a capture failed");
    std::fill(out.begin(), out.end(), std::uint8_t{0});
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Destroys the capture and its GL objects, so c must not be used after this.
  captures_.erase(it);
  return 1;
}

void GLRenderDevice::Finish() {
  glFinish();
}

}  // namespace engine
