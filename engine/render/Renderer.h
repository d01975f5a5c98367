#pragma once
// The GLES3 forward renderer. Each frame: sky gradient, opaque meshes in instanced batches, blob
// shadows, transparent meshes far to near, particles, world text, then the UI overlays. It needs
// a current GL context (the window makes one); headless runs never create it.
//
// Overlays: the UI registers a function per canvas that returns its filled DrawList2D (or null to
// skip); lists draw in registration order after the 3D scene, canvas pixels stretched over the
// framebuffer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderQueue.h"

namespace tw {

class Camera;
class DrawList2D;
class Font;
class Mesh;
class Material;
struct ImageData;
struct RgbImage;

// The effect shader discards a pixel whose opacity falls below this.
inline constexpr float kEffectAlphaCut = 0.004f;
// How far out (1 = the edge) a soft round puff of peak opacity `alpha` still has pixels the
// effect shader keeps: its falloff is 1 - smoothstep(0.25, 1, d), so past the radius where
// alpha * falloff drops under the cut every pixel is discarded. 0: no pixel is kept at all.
float puffReach(float alpha);

struct RenderStats {
  int drawCalls = 0;       // glDraw* calls this frame
  int batches = 0;         // mesh batches (one instanced draw each)
  int objectsDrawn = 0;    // mesh renderers inside the frustum
  int objectsCulled = 0;   // mesh renderers outside it
  int triangles = 0;
  int particles = 0;
  int overlayCommands = 0;
};

class Renderer {
 public:
  using OverlaySource = std::function<const DrawList2D*()>;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the programs; false (with a log line) when the context cannot run them.
  bool init();
  bool ready() const { return ready_; }

  // Draws the frame into the current framebuffer of the given size (pixels).
  void render(int framebufferWidth, int framebufferHeight);
  // Clears the whole framebuffer to the horizon colour: a window's first frame before any scene.
  void clear(int framebufferWidth, int framebufferHeight);
  const RenderStats& stats() const { return stats_; }
  // Uploads an image now (during loading) rather than in the first frame that draws it.
  void prepare(const std::shared_ptr<const ImageData>& image);
  // Draws the scene unseen, with one of every 2D draw kind over it and one of every effect kind
  // (world text in both faces, blended and added puffs) in it. The software driver compiles a
  // program for each kind and state the first time it is drawn; done during loading, the first
  // frame that shows the HUD, a "Go!" or a "+N" costs what later ones cost (those frames took
  // 10-25 ms of compiling on the game's thread). The caller clears the frame afterwards.
  void warmUp(int framebufferWidth, int framebufferHeight);
  // The 2D part of it: one command of each kind and blend state.
  static DrawList2D warmUpOverlay();

  // Reads the last drawn frame back (before the buffers are swapped).
  bool readPixels(RgbImage& out) const;

  // UI canvases hand their lists in here; the id removes the source again.
  static int addOverlay(OverlaySource source);
  static void removeOverlay(int id);

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Program;
  struct EffectVertex;

  // prefix goes before both sources (the version line, defines); null: the sources carry their own.
  static std::unique_ptr<Program> link(const char* vs, const char* fs, const char* name, const char* prefix = nullptr);
  void drawSky(const Camera& camera, float aspect);
  void drawMeshes(bool transparent, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  void drawShadows();
  void drawParticles(const glm::vec3& cameraPos, const glm::vec3& right, const glm::vec3& up);
  void drawWorldText(const glm::vec3& right, const glm::vec3& up);
  void warmUpEffects();
  // World text of one face: every label's outline run (one pass of taps, kEffectOutlineFragment)
  // followed by its fill run (the glyphs), in one buffer.
  struct WorldTextBatch {
    struct Run {
      int first = 0, count = 0;
      bool outline = false;
    };
    std::vector<EffectVertex> vertices;
    std::vector<Run> runs;
    std::shared_ptr<const ImageData> atlas;
    glm::vec2 outlineUv{0.0f};
  };
  static void appendWorldText(WorldTextBatch& out, const Font& font, std::string_view text, const glm::vec3& anchor,
                              float height, const glm::vec4& color, const glm::vec4& outline, const glm::vec3& right,
                              const glm::vec3& up);
  void drawWorldTextBatch(const WorldTextBatch& batch);
  void drawEffects(const std::vector<EffectVertex>& vertices, int mode, bool fogFade, bool additive,
                   const std::shared_ptr<const ImageData>& texture, glm::vec2 soft = glm::vec2(0.0f));
  void drawOverlays();
  void setEffectUniforms(Program& program, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  void uploadInstances();
  GpuMesh* gpuMesh(const Mesh& mesh);
  uint32_t texture(const std::shared_ptr<const ImageData>& image);
  void collectGarbage();

  bool ready_ = false;
  int width_ = 0, height_ = 0;
  RenderStats stats_;
  RenderQueue queue_;
  std::unique_ptr<Program> meshProgram_, texturedMeshProgram_, skyProgram_, effectProgram_, effectOutlineProgram_;
  std::unique_ptr<Program> uiSolidProgram_, uiCoverageProgram_, uiImageProgram_, uiOutlineProgram_, uiShadowProgram_;
  uint32_t emptyVao_ = 0, instanceVbo_ = 0, effectVao_ = 0, effectVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<float> instanceData_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<const ImageData*, std::unique_ptr<GpuTexture>> textures_;  // checked against a weak ref
  std::vector<const Mesh*> liveMeshes_;
  std::shared_ptr<const ImageData> blank_;  // bound by effects that sample nothing
  int64_t frame_ = 0;
  glm::mat4 viewProj_{1.0f};
  glm::vec3 cameraPos_{0.0f};
  bool warnedNoCamera_ = false;

  struct Overlay {
    int id;
    OverlaySource source;
  };
  static inline std::vector<Overlay> overlays_;
  static inline int nextOverlayId_ = 1;
};

}  // namespace tw
