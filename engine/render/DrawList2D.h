#pragma once
// The 2D layer the UI draws with: triangles in canvas pixels (origin top-left, y down), one
// command per run of triangles sharing a texture and clip rectangle. The UI fills it on the
// CPU; the renderer draws it after the 3D scene. Headless runs fill it and nobody draws it.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tw {

// An RGBA8 image in memory; bump version after changing pixels so the renderer re-uploads.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
  uint32_t version = 1;
  bool alphaOnly = false;     // font atlases: colour comes from the vertex, coverage from alpha
};

struct Vertex2D {
  glm::vec2 pos;  // canvas pixels
  glm::vec2 uv;
  uint32_t color;  // 0xAABBGGRR
};

// What a command's pixels compute beyond vertex colour x texture. Both kinds replace what used
// to be many stacked passes with one over the same pixels, with the same result.
struct DrawEffect2D {
  enum class Kind : uint8_t { None, Outline, SoftShadow };
  Kind kind = Kind::None;
  // Outline (alpha-only atlas): eight taps on a circle of radius outlineUv (uv units per axis),
  // blended as eight copies of the glyphs shifted by that much would be. The quads are grown to
  // cover every shifted copy.
  glm::vec2 outlineUv{0.0f};
  // SoftShadow: `layers` rounded rects around centre, each `step` px bigger all round than the
  // one inside it (the innermost is halfSize + step, corners radius + step), every one blended
  // with the vertex colour; the quad covers the outermost.
  glm::vec2 centre{0.0f};
  glm::vec2 halfSize{0.0f};
  float radius = 0;
  float step = 0;
  int layers = 0;
  bool operator==(const DrawEffect2D&) const = default;
};

struct DrawCmd2D {
  std::shared_ptr<const ImageData> texture;  // null: solid colour
  DrawEffect2D effect;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // min x, min y, max x, max y in canvas pixels
  // Solid colour with full alpha throughout: drawn without blending (the same pixels, cheaper).
  bool opaque = false;
};

uint32_t packColor(const glm::vec4& rgba);  // components 0..1

class DrawList2D {
 public:
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCmd2D> commands;
  // Canvas size in pixels; the renderer maps it onto the framebuffer.
  glm::vec2 canvasSize{1080.0f, 1920.0f};

  void clear();
  void pushClip(const glm::vec4& rect);  // intersected with the current clip
  void popClip();
  const glm::vec4& currentClip() const;
  // Quads added while an effect is set belong to commands drawn with it (see DrawEffect2D).
  void setEffect(const DrawEffect2D& effect) { effect_ = effect; }
  void clearEffect() { effect_ = {}; }
  const DrawEffect2D& effect() const { return effect_; }

  void addRect(const glm::vec2& min, const glm::vec2& max, uint32_t color);
  void addRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, uint32_t color, int segments = 6);
  void addRectOutline(const glm::vec2& min, const glm::vec2& max, float thickness, uint32_t color);
  void addCircle(const glm::vec2& center, float radius, uint32_t color, int segments = 32);
  void addRing(const glm::vec2& center, float radius, float thickness, uint32_t color, int segments = 32);
  void addTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, uint32_t color);
  void addLine(const glm::vec2& a, const glm::vec2& b, float thickness, uint32_t color);
  // A soft shadow as one quad: `layers` translucent rounded rects in `color`, growing outwards
  // from min..max (corner radius) by spread in all, the outermost spread / 2 beyond the rect
  // on every side. Looks like stacking them, costs one layer's worth of pixels. covered is a
  // rect the caller paints over opaquely next (the shape casting the shadow): left out.
  void addSoftShadow(const glm::vec2& min, const glm::vec2& max, float radius, float spread, uint32_t color,
                     int layers, const glm::vec2& coveredMin = glm::vec2(0.0f),
                     const glm::vec2& coveredMax = glm::vec2(0.0f));
  // A textured quad; corners clockwise from top-left.
  void addImage(const std::shared_ptr<const ImageData>& texture, const glm::vec2& min, const glm::vec2& max,
                const glm::vec2& uvMin, const glm::vec2& uvMax, uint32_t color);
  // Raw textured quad for glyph runs.
  void addQuad(const std::shared_ptr<const ImageData>& texture, const glm::vec2 p[4], const glm::vec2 uv[4],
               uint32_t color);

 private:
  DrawCmd2D& commandFor(const std::shared_ptr<const ImageData>& texture, uint32_t color);
  // Triangles filling the convex outline of count vertices from first, in order round it.
  void addConvexFill(DrawCmd2D& cmd, uint32_t first, uint32_t count);
  uint32_t addVertex(const glm::vec2& p, const glm::vec2& uv, uint32_t color);
  std::vector<glm::vec4> clipStack_;
  DrawEffect2D effect_;
};

}  // namespace tw
