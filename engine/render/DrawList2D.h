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

struct DrawCmd2D {
  std::shared_ptr<const ImageData> texture;  // null: solid colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // min x, min y, max x, max y in canvas pixels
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

  void addRect(const glm::vec2& min, const glm::vec2& max, uint32_t color);
  void addRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, uint32_t color, int segments = 6);
  void addRectOutline(const glm::vec2& min, const glm::vec2& max, float thickness, uint32_t color);
  void addCircle(const glm::vec2& center, float radius, uint32_t color, int segments = 32);
  void addRing(const glm::vec2& center, float radius, float thickness, uint32_t color, int segments = 32);
  void addTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, uint32_t color);
  void addLine(const glm::vec2& a, const glm::vec2& b, float thickness, uint32_t color);
  // A textured quad; corners clockwise from top-left.
  void addImage(const std::shared_ptr<const ImageData>& texture, const glm::vec2& min, const glm::vec2& max,
                const glm::vec2& uvMin, const glm::vec2& uvMax, uint32_t color);
  // Raw textured quad for glyph runs.
  void addQuad(const std::shared_ptr<const ImageData>& texture, const glm::vec2 p[4], const glm::vec2 uv[4],
               uint32_t color);

 private:
  DrawCmd2D& commandFor(const std::shared_ptr<const ImageData>& texture);
  uint32_t addVertex(const glm::vec2& p, const glm::vec2& uv, uint32_t color);
  std::vector<glm::vec4> clipStack_;
};

}  // namespace tw
