/*
 * Draws a frame with OpenGL ES: render clears the target, lets the queue cull and sort, uploads
 * one instance buffer, then draws opaque meshes, sky, blob shadows, transparent meshes, particles,
 * world text and overlays in that order. GPU copies of meshes and textures are made on first use
 * and refreshed when the source's version number changes. The passes share the view matrix and
 * camera position stored by render, and each sets the GL state it depends on. init must succeed
 * first with a context current; until then the drawing entry points return at once.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/WorldText.h"

namespace tw {

namespace {

// Model matrix (16 floats) then the normal matrix as three vec3 columns.
constexpr int kInstanceFloats = 25;
// 25 floats of 4 bytes make 100 bytes per instance, tightly packed; the attribute offsets in
// drawMeshes depend on this layout.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Frames a GPU copy may go unused before it is freed.
constexpr int64_t kUnusedFrames = 600;

// Returns 0 after logging when compilation fails. The prefix is passed as a separate string ahead
// of the source, because a #version line has to come before everything else and the defines must
// follow it directly.
GLuint compile(GLenum type, const char* source, const char* name, const char* prefix) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {prefix ? prefix : "", source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error("Renderer: shader ", name, " failed to compile: ", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}


}  // namespace

// Owns a linked program and remembers its uniform locations by name, so the driver is asked once
// per name.
struct Renderer::Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    // A name the shader does not use is stored as -1, which the glUniform calls silently ignore,
    // so shared setup code may set uniforms that one variant lacks.
    locations.emplace(name, l);
    return l;
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

// The GPU copy of one mesh. It starts at version 0 with no indices, and gpuMesh fills it when the
// mesh's version differs. Its destructor makes GL calls, so it must run while the context is
// current.
struct Renderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  int64_t lastUsed = 0;
  ~GpuMesh() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
  }
};

// The GPU copy of one image. The weak pointer leaves the image's lifetime to its owners, and
// serves both to notice a reused address and to tell when the texture can be freed.
struct Renderer::GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  std::weak_ptr<const ImageData> source;
  int64_t lastUsed = 0;
  ~GpuTexture() {
    if (id) glDeleteTextures(1, &id);
  }
};

// One corner of a puff or a world text glyph, already in world space. The colour is four packed
// bytes that the attribute setup expands to 0..1.
struct Renderer::EffectVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;
};

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (ready_) {
    // The reader holds a pointer to this object, so it is withdrawn before anything is torn down.
    Screenshot::setReader(nullptr);
    meshes_.clear();
    textures_.clear();
    GLuint vaos[] = {emptyVao_, effectVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {instanceVbo_, effectVbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, bufs);
  }
}

// Builds a program from two shaders, or returns null after logging the failure.
std::unique_ptr<Renderer::Program> Renderer::link(const char* vs, const char* fs, const char* name,
                                                  const char* prefix) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, name, prefix);
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, name, prefix);
  if (!v || !f) {
    // One stage may have compiled although the other failed, so whichever exists is released here.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return nullptr;
  }
  auto p = std::make_unique<Renderer::Program>();
  p->id = glCreateProgram();
  glAttachShader(p->id, v);
  glAttachShader(p->id, f);
  glLinkProgram(p->id);
  // Once attached, a shader is only marked for deletion and lives on until its program goes, so
  // both can be released before the link result is read.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
    Log::error("Renderer: program ", name, " failed to link: ", log);
    // Returning drops the unique_ptr, whose destructor deletes the failed program.
    return nullptr;
  }
  return p;
}

// Creates the programs, the shared vertex arrays and the buffers. On failure it returns false with
// ready_ still unset, which keeps render, clear, prepare and the warm-up calls from touching GL.
bool Renderer::init() {
  meshProgram_ = link(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", "#version 300 es\n");
  // The mesh shaders are compiled twice from the same source, with and without TEXTURED, so
  // untextured materials run a variant of their own.
  texturedMeshProgram_ =
      link(shaders::kMeshVertex, shaders::kMeshFragment, "textured mesh", "#version 300 es\n#define TEXTURED\n");
  skyProgram_ = link(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
  effectProgram_ = link(shaders::kEffectVertex, shaders::kEffectFragment, "effect");
  effectOutlineProgram_ = link(shaders::kEffectVertex, shaders::kEffectOutlineFragment, "effect outline");
  uiSolidProgram_ = link(shaders::kUiVertex, shaders::kUiSolidFragment, "ui solid");
  uiCoverageProgram_ = link(shaders::kUiVertex, shaders::kUiCoverageFragment, "ui coverage");
  uiImageProgram_ = link(shaders::kUiVertex, shaders::kUiImageFragment, "ui image");
  uiOutlineProgram_ = link(shaders::kUiVertex, shaders::kUiOutlineFragment, "ui outline");
  uiShadowProgram_ = link(shaders::kUiShadowVertex, shaders::kUiShadowFragment, "ui shadow");
  if (!meshProgram_ || !texturedMeshProgram_ || !skyProgram_ || !effectProgram_ || !effectOutlineProgram_ ||
      !uiSolidProgram_ ||
      !uiCoverageProgram_ || !uiImageProgram_ || !uiOutlineProgram_ || !uiShadowProgram_)
    return false;

  // The sky draw reads no vertex attributes, so this vertex array is left without any.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);

  glGenVertexArrays(1, &effectVao_);
  glGenBuffers(1, &effectVbo_);
  glBindVertexArray(effectVao_);
  // Each attribute pointer below records the buffer bound here, so later draws need only bind the
  // vertex array and refill the buffer.
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, color));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The index buffer binding is part of the vertex array's state, so it has to be bound after
  // uiVao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, pos));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, color));
  glBindVertexArray(0);

  // Lets the screenshot code read this renderer's pixels without knowing the class; the destructor
  // removes it again.
  Screenshot::setReader([this](RgbImage& out) { return readPixels(out); });
  auto blank = std::make_shared<ImageData>();
  blank->width = blank->height = 1;
  blank->rgba.assign(4, 255);
  blank_ = std::move(blank);
  ready_ = true;
  return true;
}

int Renderer::addOverlay(OverlaySource source) {
  int id = nextOverlayId_++;
  overlays_.push_back({id, std::move(source)});
  return id;
}

void Renderer::removeOverlay(int id) {
  // An id that is not in the list changes nothing, so removing twice does no harm.
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

// Returns the GPU copy of a mesh, creating it on first use and uploading again when the version
// has changed. The result belongs to the cache. The call may leave another vertex array bound, so
// the caller binds the one it wants afterwards.
Renderer::GpuMesh* Renderer::gpuMesh(const Mesh& mesh) {
  auto& slot = meshes_[mesh.id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    // Slots 4 to 7 take the model matrix columns and 8 to 10 the normal matrix columns. A divisor
    // of 1 advances them once per instance instead of once per vertex; their pointers are set per
    // batch in drawMeshes.
    for (GLuint i = 4; i <= 10; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
  }
  GpuMesh& g = *slot;
  // A new entry holds version 0, so the first upload relies on the mesh's version being something
  // else. Edits to a mesh reach the GPU only when its version moves too.
  if (g.version != mesh.version()) {
    // Indices that point past the vertices would read out of bounds on some drivers: drop them.
    std::vector<uint32_t> safe;
    safe.reserve(mesh.indices.size());
    // Works by whole triangles: with 4 vertices, the triangle 0, 1, 7 is dropped entirely, and one
    // or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a < mesh.vertices.size() && b < mesh.vertices.size() && c < mesh.vertices.size()) safe.insert(safe.end(), {a, b, c});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(safe.size() * sizeof(uint32_t)), safe.data(), GL_STATIC_DRAW);
    g.indexCount = GLsizei(safe.size());
    g.version = mesh.version();
  }
  g.lastUsed = frame_;
  return &g;
}

// Returns the GL texture for an image and leaves it bound on the active texture unit, which the
// drawing code relies on. The image must not be null. Entries are keyed by address, so the weak
// pointer is checked before an entry is reused.
uint32_t Renderer::texture(const std::shared_ptr<const ImageData>& image) {
  auto& slot = textures_[image.get()];
  if (slot && slot->source.lock() != image) slot.reset();  // the address was reused by a new image
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
    slot->source = image;
  }
  GpuTexture& t = *slot;
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (t.version != image->version) {
    // A 4 by 4 image needs at least 64 bytes; with fewer, or with a zero side, a single white
    // texel is uploaded so GL never reads past the array.
    bool sized = image->width > 0 && image->height > 0 &&
                 image->rgba.size() >= size_t(image->width) * size_t(image->height) * 4;
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sized ? image->width : 1, sized ? image->height : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sized ? image->rgba.data() : kWhite);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete; linear filtering needs just the one level uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image->version;
  }
  t.lastUsed = frame_;
  return t.id;
}

// Uploads an image ahead of its first draw, so the cost falls at a moment the caller picks.
void Renderer::prepare(const std::shared_ptr<const ImageData>& image) {
  if (ready_ && image) texture(image);
}

void Renderer::collectGarbage() {
  // Runs on every 120th frame, so a mesh goes between 601 and 720 frames after its last use. If it
  // is drawn later, gpuMesh builds it again.
  std::erase_if(meshes_, [&](const auto& kv) { return frame_ - kv.second->lastUsed > kUnusedFrames; });
  // A texture lives as long as its image: one unused for a while (the bold face between two
  // popups, an icon) was otherwise dropped and uploaded again in the frame that next showed it.
  std::erase_if(textures_, [&](const auto& kv) { return kv.second->source.expired(); });
}

// Draws one whole frame into the current framebuffer. The order of passes matters: solid things
// fill the depth buffer first, and the blended ones after them test against it.
void Renderer::render(int width, int height) {
  if (!ready_) return;
  ++frame_;
  // At least one pixel each way, so the aspect ratio never divides by zero.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = RenderStats{};
  glViewport(0, 0, width_, height_);
  // glClear obeys both the scissor box and the depth mask, so a setting left over from earlier
  // drawing would clear only part of the target or leave old depths behind.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glm::vec3 fog = RenderSettings::fogColor;
  glClearColor(fog.r, fog.g, fog.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Camera* camera = Camera::main();
  if (!camera) {
    // Logged once per absence rather than each frame; the flag resets as soon as a camera is back.
    if (!warnedNoCamera_) Log::info("Renderer: no main camera; drawing the overlays only");
    warnedNoCamera_ = true;
  } else {
    warnedNoCamera_ = false;
    if (!RenderSettings::skyGradient) {
      glClearColor(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1.0f);
      // Only the colour is cleared again, since the depth was cleared above and nothing has been
      // drawn yet.
      glClear(GL_COLOR_BUFFER_BIT);
    }
    float aspect = float(width_) / float(height_);
    viewProj_ = camera->viewProjection(aspect);
    const Transform& ct = camera->transform();
    cameraPos_ = ct.position();
    glm::vec3 forward = glm::normalize(ct.forward()), right = glm::normalize(ct.right()), up = glm::normalize(ct.up());

    // Build the frame's batches.
    queue_.clear();
    queue_.collect(Frustum(viewProj_), cameraPos_, forward);
    queue_.build();
    stats_.objectsDrawn = int(queue_.items().size());
    stats_.objectsCulled = queue_.culledCount();
    // Must follow build and precede drawMeshes, because the batches' first indices point into this
    // buffer in sorted order.
    uploadInstances();

    // Opaque first (front to back, see RenderQueue), then the sky into whatever they left.
    drawMeshes(false, viewProj_, cameraPos_);
    // Drawing the sky after the opaque meshes spares shading the pixels they already cover.
    if (RenderSettings::skyGradient) drawSky(*camera, aspect);
    drawShadows();
    drawMeshes(true, viewProj_, cameraPos_);
    drawParticles(cameraPos_, right, up);
    drawWorldText(right, up);
  }
  drawOverlays();
  // Unbinding keeps later buffer calls from changing the index buffer of the last vertex array
  // used.
  glBindVertexArray(0);
  if (frame_ % 120 == 0) collectGarbage();
}

// Fills the target with the fog colour and draws nothing. It leaves width_ and height_ alone, so
// readPixels still works with the size of the last render.
void Renderer::clear(int width, int height) {
  if (!ready_) return;
  glViewport(0, 0, std::max(width, 1), std::max(height, 1));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glm::vec3 fog = RenderSettings::fogColor;
  glClearColor(fog.r, fog.g, fog.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawSky(const Camera& camera, float aspect) {
  // At the far plane: passes only where the depth is still the cleared 1.0.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The sky tests depth but does not write it, so the buffer keeps just what the opaque meshes
  // left for the passes that follow.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  const Transform& t = camera.transform();
  // Half the view's height at distance 1: a 60 degree field of view gives 0.577, and at 16:9 the
  // right vector gets length 1.026. The clamp keeps the tangent finite and positive.
  float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  glm::vec3 forward = glm::normalize(t.forward());
  glm::vec3 right = glm::normalize(t.right()) * tanY * aspect;
  glm::vec3 up = glm::normalize(t.up()) * tanY;
  glUseProgram(skyProgram_->id);
  glUniform3fv(skyProgram_->loc("uForward"), 1, glm::value_ptr(forward));
  glUniform3fv(skyProgram_->loc("uRight"), 1, glm::value_ptr(right));
  glUniform3fv(skyProgram_->loc("uUp"), 1, glm::value_ptr(up));
  glUniform3fv(skyProgram_->loc("uHorizon"), 1, glm::value_ptr(RenderSettings::fogColor));
  glUniform3fv(skyProgram_->loc("uTop"), 1, glm::value_ptr(RenderSettings::skyColor));
  // Rays below the horizon get the horizon colour, which the frame was cleared to: with the
  // camera level (no roll) the sky need only cover the screen above the horizon line.
  float bottom = -1.0f;
  // The horizon is where forward.y + y * up.y is zero. Looking 10 degrees down with a 60 degree
  // view, y = 0.174 / 0.569 = 0.305. The screen is 2 units tall, so 4 / height lowers the edge by
  // two pixels and leaves no gap at the line. A rolled camera keeps -1, which covers the whole
  // screen.
  if (std::abs(right.y) < 1e-4f * glm::length(right) && up.y > 1e-6f)
    bottom = std::clamp(-forward.y / up.y - 4.0f / float(height_), -1.0f, 1.0f);
  glUniform1f(skyProgram_->loc("uBottom"), bottom);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Packs each queue item into 25 floats in item order, so a batch covers the consecutive instances
// from its first index on.
void Renderer::uploadInstances() {
  const auto& items = queue_.items();
  instanceData_.resize(items.size() * kInstanceFloats);
  float* out = instanceData_.data();
  for (const DrawItem& d : items) {
    std::memcpy(out, glm::value_ptr(d.model), 16 * sizeof(float));
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
    // stretched by 2 along x scales normals by 0.5 there.
    glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
    std::memcpy(out + 16, glm::value_ptr(n), 9 * sizeof(float));
    out += kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = instanceData_.size() * sizeof(float);
  // Fresh storage every frame: writing into the copy the last frame may still be drawing from
  // would make the driver wait for that frame to finish.
  instanceCapacity_ = std::max(bytes, instanceCapacity_);
  // A null upload gives the buffer new storage while the driver keeps the old one for draws in
  // flight. The size asked for never shrinks, so it settles at the largest frame seen.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData_.data());
}

// Draws either the opaque or the transparent batches, one instanced call per batch. Uniforms and
// programs are switched only when the material changes, which the queue's sorting keeps rare among
// opaque items.
void Renderer::drawMeshes(bool transparent, const glm::mat4& viewProj, const glm::vec3& cameraPos) {
  const auto& batches = queue_.batches();
  // The queue puts opaque batches ahead of transparent ones, so each pass is one unbroken run
  // starting here.
  auto first = std::find_if(batches.begin(), batches.end(), [&](const DrawBatch& b) { return b.transparent == transparent; });
  if (first == batches.end()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view flips z, so outward faces arrive clockwise
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by solid ones, but leave no depth, so what is drawn
    // behind them later is not cut away.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  Light* light = Light::main();
  // Without a main light, a fixed slanting direction and white light keep the scene readable.
  glm::vec3 lightDir = light ? light->direction() : glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
  glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(1.0f);
  // The frame's uniforms go to both variants once; each batch then picks its variant.
  for (Program* each : {meshProgram_.get(), texturedMeshProgram_.get()}) {
    Program& p = *each;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.loc("uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(p.loc("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(p.loc("uAmbient"), 1, glm::value_ptr(RenderSettings::ambientColor));
    glUniform3fv(p.loc("uRimColor"), 1, glm::value_ptr(RenderSettings::rimColor));
    glUniform1f(p.loc("uRimStrength"), RenderSettings::rimStrength);
    glUniform3fv(p.loc("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(p.loc("uFogColor"), 1, glm::value_ptr(RenderSettings::fogColor));
    glUniform2f(p.loc("uFogRange"), RenderSettings::fogStart, RenderSettings::fogEnd);
    glUniform1i(p.loc("uFog"), RenderSettings::fog ? 1 : 0);
  }
  // Relies on the textured program being the last one made current by the loop above.
  glUniform1i(texturedMeshProgram_->loc("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);

  static const Material kDefault;
  const Material* bound = nullptr;
  // Matches the program the loop above left in use. If that loop's order changes, this starting
  // value must change with it, or the first batch may draw with the wrong program.
  Program* current = texturedMeshProgram_.get();
  bool later = false;
  for (auto it = first; it != batches.end() && it->transparent == transparent; ++it) {
    const DrawBatch& b = *it;
    const Material& m = b.material ? *b.material : kDefault;
    // Opaque batches are sorted by draw order, so this switches at most once in the pass. With
    // GL_LESS, a fragment at exactly the depth already stored loses.
    if (!transparent && (b.drawOrder > 0) != later) {
      // Drawn later but losing depth ties, as if it had been drawn first.
      later = b.drawOrder > 0;
      glDepthFunc(later ? GL_LESS : GL_LEQUAL);
    }
    // Compares addresses, and bound starts as null, so the first batch sets its material. Changing
    // program happens only inside this block, which means the new program always receives the
    // material's uniforms.
    if (&m != bound) {
      Program* wanted = m.texture ? texturedMeshProgram_.get() : meshProgram_.get();
      if (wanted != current) {
        current = wanted;
        glUseProgram(current->id);
      }
      Program& p = *current;
      glUniform4fv(p.loc("uBaseColor"), 1, glm::value_ptr(m.baseColor));
      glm::vec3 e = m.emissionTerm();
      glUniform3fv(p.loc("uEmission"), 1, glm::value_ptr(e));
      glUniform1i(p.loc("uUnlit"), m.unlit ? 1 : 0);
      if (m.texture) texture(m.texture);
      bound = &m;
    }
    GpuMesh* g = gpuMesh(*b.mesh);
    // Nothing to draw for a mesh left without valid triangles; the material set above still counts
    // as bound for the next batch.
    if (g->indexCount == 0) continue;
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // ES 3.0 has no first-instance argument, so the attribute pointers are moved instead. For
    // first = 3 the base is byte 300: the model's columns start at 300, 316, 332 and 348, and the
    // normal matrix at 364.
    size_t base = size_t(b.first) * kInstanceStride;
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, (void*)(base + (16 + c * 3) * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.triangles += int(g->indexCount / 3) * int(b.count);
  }
  // Puts culling, depth writes and the depth test back, since the effects passes draw quads that
  // may face either way.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

// Makes an effect program current and sets the uniforms that puffs and both kinds of world text
// share. The caller adds the ones specific to its pass.
void Renderer::setEffectUniforms(Program& p, const glm::mat4& viewProj, const glm::vec3& cameraPos) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(p.loc("uCameraPos"), 1, glm::value_ptr(cameraPos));
  glUniform2f(p.loc("uFogRange"), RenderSettings::fogStart, RenderSettings::fogEnd);
  glUniform1i(p.loc("uFog"), RenderSettings::fog ? 1 : 0);
  glUniform3fv(p.loc("uFogColor"), 1, glm::value_ptr(RenderSettings::fogColor));
  glUniform1i(p.loc("uTexture"), 0);
}

// Draws a list of world-space triangles in one call, blended over the scene or added to it. It
// uses the view stored by render, so it has to run after a frame has set that.
void Renderer::drawEffects(const std::vector<EffectVertex>& v, int mode, bool fogFade, bool additive,
                           const std::shared_ptr<const ImageData>& tex, glm::vec2 soft) {
  if (v.empty()) return;
  Program& p = *effectProgram_;
  setEffectUniforms(p, viewProj_, cameraPos_);
  glUniform1i(p.loc("uMode"), mode);
  glUniform1i(p.loc("uFogFade"), fogFade ? 1 : 0);
  glUniform2f(p.loc("uSoft"), soft.x, soft.y);
  glActiveTexture(GL_TEXTURE0);
  // A puff samples nothing, but the driver builds the program per bound texture: a fixed one
  // keeps it to one build (made while loading) instead of one per texture drawn before it.
  texture(tex ? tex : blank_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Puffs are tested against the scene's depth but write none, so overlapping puffs blend instead
  // of cutting one another off.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(EffectVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Finds how far from its centre a puff still shows, as a fraction of its radius, by solving the
// fade for the point where opacity falls to kEffectAlphaCut. An opacity of twice the cut gives k =
// 0.5, x = 0.5 and a reach of 0.25 + 0.375 + 0.02 = 0.645; four times the cut gives about 0.775.
// Zero means the puff can be skipped.
float puffReach(float alpha) {
  if (alpha < kEffectAlphaCut) return 0.0f;
  float k = 1.0f - kEffectAlphaCut / alpha;  // smoothstep value at the reach
  if (k <= 0.0f) return 1.0f;
  float x = 0.5f - std::sin(std::asin(1.0f - 2.0f * k) / 3.0f);  // inverse smoothstep
  // A little margin for the shader's rounding; the reach only ever drops discarded pixels.
  return std::min(1.0f, 0.25f + 0.75f * x + 0.02f);
}

namespace {

// A round puff inside an octagon instead of a square: the corners it leaves out were all
// transparent, and a sixth less area is a sixth fewer blended pixels. The uvs keep the
// square's mapping (the circle at distance 1 from the centre), so the puff looks the same.
// reach < 1 shrinks the octagon round the part of the puff that shows (see puffReach).
template <class V>
void pushOctagon(std::vector<V>& out, const glm::vec3& c, const glm::vec3& ax,
                 const glm::vec3& ay, uint32_t color, float reach = 1.0f) {
  // Without this factor the octagon's corners would lie on the circle and its flat sides would cut
  // into it.
  constexpr float kOut = 1.0823922f;  // 1 / cos(22.5 deg): the octagon's corners clear the circle
  constexpr float kCos[8] = {1, 0.70710678f, 0, -0.70710678f, -1, -0.70710678f, 0, 0.70710678f};
  constexpr float kSin[8] = {0, 0.70710678f, 1, 0.70710678f, 0, -0.70710678f, -1, -0.70710678f};
  V ring[8];
  for (int i = 0; i < 8; ++i) {
    float x = kCos[i] * kOut * reach, y = kSin[i] * kOut * reach;
    // Position and uv come from the same x and y, so shrinking by reach crops the puff rather than
    // scaling it. The v coordinate is turned over because ay points up while v runs down.
    ring[i] = {c + ax * x + ay * y, {0.5f + 0.5f * x, 0.5f - 0.5f * y}, color};
  }
  // A fan round the first corner: six triangles, 18 vertices, ready for glDrawArrays without
  // indices.
  for (int i = 1; i < 7; ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
}
}  // namespace

// Gathers the visible blob shadows into one draw. Each is a flat octagon on the ground below its
// object.
void Renderer::drawShadows() {
  std::vector<EffectVertex> v;
  Frustum frustum(viewProj_);
  for (BlobShadow* s : RenderRegistry<BlobShadow>::all()) {
    if (!s->isActiveAndEnabled()) continue;
    float a = s->currentOpacity();
    if (a <= 0.0f) continue;
    glm::vec3 p = s->transform().position();
    // Lifted slightly off the ground, so the two surfaces do not fight over the same depth.
    glm::vec3 c(p.x, s->groundHeight + 0.02f, p.z);
    float r = s->currentRadius();
    // The box spans the full diameter, with a little thickness because a flat shadow has no height
    // of its own.
    Bounds b{c, glm::vec3(2 * r, 0.1f, 2 * r)};
    if (!frustum.intersects(b)) continue;
    // Capped at 1 because the drawn colour cannot be more opaque than that, and a larger value
    // would give too wide a reach.
    float reach = puffReach(std::min(a, 1.0f));
    if (reach <= 0.0f) continue;
    pushOctagon(v, c, glm::vec3(r, 0, 0), glm::vec3(0, 0, r), packColor({0.10f, 0.12f, 0.22f, a}), reach);
  }
  drawEffects(v, 0, true, false, nullptr);
}

// Draws each live particle system with one call, as octagons facing the camera along its right and
// up vectors. Systems are ordered by the distance of their own position, not of their particles.
void Renderer::drawParticles(const glm::vec3& cameraPos, const glm::vec3& right, const glm::vec3& up) {
  // Systems far to near; particles within a system are soft enough to need no sorting.
  std::vector<std::pair<float, ParticleSystem*>> systems;
  for (ParticleSystem* s : RenderRegistry<ParticleSystem>::all())
    if (s->isActiveAndEnabled() && s->aliveCount() > 0)
      systems.emplace_back(glm::distance(s->transform().position(), cameraPos), s);
  std::sort(systems.begin(), systems.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<EffectVertex> v;
  for (const auto& [dist, s] : systems) {
    // The same vector is emptied and refilled for each system, so its memory is reused.
    v.clear();
    const Transform& t = s->transform();
    const float softGround = s->settings.softGround, softNear = s->settings.softNear;
    for (const Particle& p : s->particles()) {
      // Local particles follow the emitter, so they are placed by its transform as it stands now.
      glm::vec3 pos = s->settings.worldSpace ? p.position : t.transformPoint(p.position);
      glm::vec4 color = glm::clamp(s->colorOf(p), 0.0f, 1.0f);
      float half = s->sizeOf(p) * 0.5f;
      // The soft fades only lower the opacity; bound them by the octagon's highest and farthest
      // corner (the shader interpolates height and distance between the corners).
      float peak = color.a;
      float corner = half * 1.0823922f;
      if (softGround > 0.0f)
        peak *= glm::smoothstep(0.0f, softGround, pos.y + corner * (std::abs(right.y) + std::abs(up.y)));
      // Adding one and a half corner lengths can only overstate the distance, and so the opacity.
      // An overestimate costs a few extra pixels, while an underestimate would crop visible ones.
      if (softNear > 0.0f) peak *= glm::smoothstep(0.0f, softNear, glm::distance(pos, cameraPos) + corner * 1.5f);
      float reach = puffReach(peak);
      if (reach <= 0.0f) continue;  // would be discarded in every pixel
      pushOctagon(v, pos, right * half, up * half, packColor(color), reach);
    }
    // Counts the live particles, including those skipped above as too faint to show.
    stats_.particles += s->aliveCount();
    drawEffects(v, 0, s->settings.additive, s->settings.additive, nullptr,
                {s->settings.softGround, s->settings.softNear});
  }
}

namespace {
constexpr float kWorldTextPx = 64.0f;  // the size world text is laid out at before scaling to its height
// The outline's shift (px at that size): within Font::outlineReach(kWorldTextPx), so one pass
// of taps never reaches a neighbouring glyph in the atlas.
constexpr float kWorldTextOutline = 3.0f;
}

// Adds one label to a batch: the text is laid out in pixels at a fixed size, then scaled and
// placed in the plane of right and up, centred on the anchor. The height is that of one line, so
// text with several lines stands taller.
void Renderer::appendWorldText(WorldTextBatch& out, const Font& font, std::string_view text, const glm::vec3& anchor,
                               float height, const glm::vec4& color, const glm::vec4& outline, const glm::vec3& right,
                               const glm::vec3& up) {
  glm::vec2 size = font.measure(text, kWorldTextPx);
  // World units per layout pixel. If a line measured 80 px, a height of 0.5 would give 0.00625.
  // The floor of 1 px avoids dividing by zero.
  float scale = height / std::max(font.lineHeight(kWorldTextPx), 1.0f);
  auto add = [&](const DrawList2D& list, bool outlined) {
    if (list.indices.empty()) return;
    auto& runs = out.runs;
    // Read before the vertices are added, because a new run starts at this point.
    const GLint first = GLint(out.vertices.size());
    // Indices are expanded into plain triangles, so labels from separate lists can follow one
    // another in a single buffer without renumbering.
    for (uint32_t idx : list.indices) {
      const Vertex2D& q = list.vertices[idx];
      // Layout pixels run down from the top left while up runs upwards. For text 100 by 80 px, the
      // corner (0, 0) lands 50 px left of the anchor and 40 px above it.
      glm::vec3 p = anchor + right * ((q.pos.x - size.x * 0.5f) * scale) + up * ((size.y * 0.5f - q.pos.y) * scale);
      out.vertices.push_back({p, q.uv, q.color});
    }
    // Joins the previous run when both are of the same kind, which saves a draw call: labels
    // without an outline collapse into one run.
    if (!runs.empty() && runs.back().outline == outlined) runs.back().count += GLsizei(list.indices.size());
    else runs.push_back({first, GLsizei(list.indices.size()), outlined});
  };
  DrawList2D list;
  // The outline first, then the fill over it, label by label: a later label's outline still
  // covers an earlier one's fill, as the shifted copies did.
  if (outline.a > 0.0f) {
    font.draw(list, text, {0, 0}, kWorldTextPx, packColor(outline), kWorldTextOutline);
    add(list, true);
    list.clear();
  }
  font.draw(list, text, {0, 0}, kWorldTextPx, packColor(color));
  add(list, false);
  // The atlas and outline step are set for the whole batch, so a batch must hold labels of one
  // font only; drawWorldText keeps a separate one per face.
  out.atlas = font.atlas();
  out.outlineUv = font.uvPerPixel(kWorldTextPx) * kWorldTextOutline;
}

// Uploads the batch once and draws its runs in order, changing program between outlines and fills.
void Renderer::drawWorldTextBatch(const WorldTextBatch& b) {
  if (b.vertices.empty() || !b.atlas) return;
  glActiveTexture(GL_TEXTURE0);
  texture(b.atlas);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(EffectVertex)), b.vertices.data(), GL_STREAM_DRAW);
  Program* current = nullptr;
  for (const WorldTextBatch::Run& r : b.runs) {
    Program& p = r.outline ? *effectOutlineProgram_ : *effectProgram_;
    // Uniforms stay with their program, but a change of run kind makes the other program current
    // and sends them again; a batch has a single atlas, so its texture is bound once.
    if (&p != current) {
      current = &p;
      setEffectUniforms(p, viewProj_, cameraPos_);
      if (r.outline) {
        glUniform2f(p.loc("uOutline"), b.outlineUv.x, b.outlineUv.y);
      } else {
        glUniform1i(p.loc("uMode"), 1);
        glUniform1i(p.loc("uFogFade"), 0);
        glUniform2f(p.loc("uSoft"), 0.0f, 0.0f);
      }
    }
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
}

void Renderer::drawWorldText(const glm::vec3& right, const glm::vec3& up) {
  const auto& texts = RenderRegistry<WorldText>::all();
  if (texts.empty()) return;
  // Index 0 is the regular face and 1 the bold one. Each has its own atlas, so keeping them apart
  // needs one texture binding per face, and bold labels are drawn after regular ones.
  WorldTextBatch faces[2];
  Frustum frustum(viewProj_);
  for (WorldText* w : texts) {
    if (!w->isActiveAndEnabled() || w->text.empty()) continue;
    std::shared_ptr<Font> font = Font::get(w->bold);
    if (!font || !font->valid()) continue;
    glm::vec3 anchor = w->transform().position();
    // A label is tested by its anchor point, not by the extent of its text.
    if (!frustum.contains(anchor)) continue;
    appendWorldText(faces[w->bold ? 1 : 0], *font, w->text, anchor, w->height, w->color, w->outlineColor, right, up);
  }
  for (const WorldTextBatch& f : faces) drawWorldTextBatch(f);
}

// Builds a small list that uses each kind of overlay command once, so the driver prepares those
// programs and blend states while loading instead of during play.
DrawList2D Renderer::warmUpOverlay() {
  DrawList2D list;
  const glm::vec2 at{8.0f, 8.0f}, size{64.0f, 64.0f};
  // Under a clip of its own, or the blended rect after it joins its command and the opaque
  // (blending off) state is never drawn.
  list.pushClip({at.x, at.y, at.x + size.x, at.y + size.y});
  // The first rectangle has full alpha and the second about half, to reach both the opaque and the
  // blended state.
  list.addRect(at, at + size, 0xff808080u);
  list.popClip();
  list.addRect(at, at + size, 0x80808080u);
  list.addRoundedRect(at, at + size, 8.0f, 0x80ffffffu);
  list.addCircle(at + size * 0.5f, 16.0f, 0xff202020u);
  list.addSoftShadow(at, at + size, 8.0f, 12.0f, 0x40000000u, 6);
  auto image = std::make_shared<ImageData>();
  image->width = image->height = 2;
  image->rgba.assign(16, 255);
  list.addImage(image, at, at + size, glm::vec2(0.0f), glm::vec2(1.0f), 0xffffffffu);
  for (bool bold : {false, true}) {
    const std::shared_ptr<Font> font = Font::get(bold);
    font->draw(list, "Go!", at, 48.0f, 0xffffffffu);
    DrawEffect2D outline;
    outline.kind = DrawEffect2D::Kind::Outline;
    // Two pixels at the 48 px size, the same shift the draw call below passes to the font.
    outline.outlineUv = font->uvPerPixel(48.0f) * 2.0f;
    list.setEffect(outline);
    font->draw(list, "Go!", at, 48.0f, 0xff000000u, 2.0f);
    list.clearEffect();
  }
  return list;
}

// Renders two real frames plus a set of effects, so shaders, textures and state combinations are
// built before they are needed. It draws into the current framebuffer, so whatever shows there has
// to be drawn over afterwards.
void Renderer::warmUp(int width, int height) {
  if (!ready_) return;
  // Both UI faces' atlases too: a face first shown mid-run (bold popups) would upload then.
  for (bool bold : {false, true}) prepare(Font::get(bold)->atlas());
  const DrawList2D warm = warmUpOverlay();
  // The overlay captures the local list by reference, so it must be removed before this function
  // returns.
  const int id = addOverlay([&warm] { return &warm; });
  render(width, height);
  // Comes after a render because it takes its drawing position from the view that render stored.
  warmUpEffects();
  // Once more from the state a whole frame leaves behind: without it the game's second frame
  // built a mesh program again (~45 ms with no shader cache).
  render(width, height);
  removeOverlay(id);
}

void Renderer::warmUpEffects() {
  if (!ready_) return;
  // In the middle of the last frame's view, so every draw reaches the rasteriser.
  glm::vec4 mid = glm::inverse(viewProj_) * glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
  // Dividing by w turns the clip-space point back into a world position. If w is close to zero the
  // origin stands in, which avoids infinite coordinates.
  const glm::vec3 at = std::abs(mid.w) > 1e-6f ? glm::vec3(mid) / mid.w : glm::vec3(0.0f);
  const glm::vec3 right(0.1f, 0.0f, 0.0f), up(0.0f, 0.1f, 0.0f);
  for (bool bold : {false, true}) {
    std::shared_ptr<Font> font = Font::get(bold);
    if (!font || !font->valid()) continue;
    WorldTextBatch batch;
    // The outline's alpha is above zero, so both the outline and the fill program get a draw.
    appendWorldText(batch, *font, "Go!", at, 0.5f, glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.6f),
                    glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    drawWorldTextBatch(batch);
  }
  // Puffs blended and added, plain and soft (blob shadows, particles, sparks).
  std::vector<EffectVertex> puff;
  pushOctagon(puff, at, right, up, 0x80ffffffu);
  // The four calls vary blending, fog fade and softness, using the same puff each time.
  drawEffects(puff, 0, true, false, nullptr);
  drawEffects(puff, 0, true, true, nullptr);
  drawEffects(puff, 0, false, false, nullptr, {0.5f, 2.0f});
  drawEffects(puff, 0, true, true, nullptr, {0.5f, 2.0f});
  glBindVertexArray(0);
}

// Draws the 2D lists on top of the frame, in the order their sources were added. Depth is switched
// off, so later commands cover earlier ones.
void Renderer::drawOverlays() {
  if (overlays_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao_);
  glEnable(GL_SCISSOR_TEST);
  // State is set only where it changes from one command to the next.
  bool blending = true;
  Program* current = nullptr;
  glm::vec2 canvas{1.0f};
  // No real box has a negative size, so the first command always sets the scissor.
  glm::ivec4 scissor{-1};
  // The program a command needs, made current with its canvas size.
  auto use = [&](Program& p) -> Program& {
    if (current != &p) {
      glUseProgram(p.id);
      current = &p;
      glUniform2f(p.loc("uCanvas"), canvas.x, canvas.y);
    }
    return p;
  };
  std::vector<Overlay> sources = overlays_;  // a source may add or remove overlays
  for (const Overlay& o : sources) {
    // The list is only borrowed while it is drawn; a source with nothing to show may return null.
    const DrawList2D* list = o.source ? o.source() : nullptr;
    if (!list || list->indices.empty() || list->vertices.empty()) continue;
    canvas = glm::max(list->canvasSize, glm::vec2(1.0f));
    current = nullptr;  // every program takes the new canvas size when next used
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->vertices.size() * sizeof(Vertex2D)), list->vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->indices.size() * sizeof(uint32_t)), list->indices.data(), GL_STREAM_DRAW);
    // Canvas units to framebuffer pixels, separately per axis, so a canvas of another shape is
    // stretched to fill the screen.
    glm::vec2 toFb(float(width_) / canvas.x, float(height_) / canvas.y);
    for (const DrawCmd2D& c : list->commands) {
      // A command whose range runs past the index list is skipped, so GL never reads beyond the
      // buffer. Widening to size_t keeps the sum from wrapping where size_t is 64 bits.
      if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > list->indices.size()) continue;
      // Clip rectangle from canvas pixels (y down) to framebuffer pixels (y up).
      float x0 = std::max(c.clip.x, 0.0f) * toFb.x, x1 = std::min(c.clip.z, canvas.x) * toFb.x;
      float y0 = std::max(c.clip.y, 0.0f) * toFb.y, y1 = std::min(c.clip.w, canvas.y) * toFb.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // With a 1000 by 500 canvas on a 2000 by 1000 target, the clip (100, 50)-(300, 150) becomes
      // x 200 to 600 and y 100 to 300 from the top, so the box is (200, 700, 400, 200) measured
      // from the bottom.
      const glm::ivec4 box(GLint(x0), GLint(float(height_) - y1), GLsizei(x1 - x0 + 0.5f), GLsizei(y1 - y0 + 0.5f));
      if (box != scissor) {
        scissor = box;
        glScissor(box.x, box.y, box.z, box.w);
      }
      const DrawEffect2D& e = c.effect;
      // Soft shadows are computed from the shape's measurements and bind no texture. An outline
      // needs the glyph atlas, so without a texture it falls through to the plain branches.
      if (e.kind == DrawEffect2D::Kind::SoftShadow) {
        Program& p = use(*uiShadowProgram_);
        glUniform2f(p.loc("uCentre"), e.centre.x, e.centre.y);
        glUniform2f(p.loc("uHalf"), e.halfSize.x, e.halfSize.y);
        glUniform1f(p.loc("uRadius"), e.radius);
        glUniform1f(p.loc("uStep"), e.step);
        glUniform1i(p.loc("uLayers"), e.layers);
      } else if (e.kind == DrawEffect2D::Kind::Outline && c.texture) {
        Program& p = use(*uiOutlineProgram_);
        texture(c.texture);
        glUniform1i(p.loc("uTexture"), 0);
        glUniform2f(p.loc("uOutline"), e.outlineUv.x, e.outlineUv.y);
      } else {
        if (c.texture) {
          // Textures marked alphaOnly, such as coverage masks, go through a different program from
          // full-colour images.
          Program& p = use(c.texture->alphaOnly ? *uiCoverageProgram_ : *uiImageProgram_);
          texture(c.texture);
          glUniform1i(p.loc("uTexture"), 0);
        } else {
          use(*uiSolidProgram_);
        }
      }
      // Blending an opaque colour gives the colour itself; without it the driver skips reading
      // the framebuffer back.
      if (blending == c.opaque) {
        blending = !c.opaque;
        if (blending) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
      }
      glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, (void*)(size_t(c.firstIndex) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      ++stats_.overlayCommands;
    }
  }
  // Leaves blending on, as it was set at the start, however the last command left it.
  if (!blending) glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Copies the last rendered frame as tightly packed RGB with the top row first. When it returns
// false, out has not been touched. The pixels come from the framebuffer bound at the time of the
// call.
bool Renderer::readPixels(RgbImage& out) const {
  if (!ready_ || width_ <= 0 || height_ <= 0) return false;
  std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
  // Rows are packed without padding, matching the width * 4 step used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = width_;
  out.height = height_;
  out.rgb.resize(size_t(width_) * size_t(height_) * 3);
  // GL rows run bottom to top; images top to bottom.
  for (int y = 0; y < height_; ++y) {
    // In an image 4 rows high, output row 0 is read from GL row 3 and output row 3 from GL row 0.
    const uint8_t* src = &rgba[size_t(height_ - 1 - y) * size_t(width_) * 4];
    uint8_t* dst = &out.rgb[size_t(y) * size_t(width_) * 3];
    for (int x = 0; x < width_; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

}  // namespace tw
