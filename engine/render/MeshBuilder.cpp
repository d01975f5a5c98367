/*
 * Assembles one mesh from many shapes by appending to a shared vertex list and index list. Each
 * add method places its shape with a matrix, sends points through vertex() and joins the returned
 * indices with tri() or quad(); round shapes go through lathe(). Boxes, cylinders and spheres also
 * record a slightly shrunken Solid, which dropEnclosed() uses to discard buried triangles. Call
 * that after adding the shapes and before build(), which copies the lists into a new Mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;

// Rotates about the shape's own centre first, then moves it. There is no scale, so the rotation
// alone can transform normals and local distances equal placed ones.
glm::mat4 placement(const glm::vec3& center, const glm::quat& rotation) {
  return glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation);
}

// A point of a lathe profile: distance from the y axis, height, and the outward normal in that plane.
struct Ring {
  float r, y, nr, ny;
};

// Crossing with the y axis shrinks to nothing as n nears it, hence the switch to x. That fallback
// is exactly perpendicular only when n.x is 0, which holds for the axis normals passed in here.
glm::vec3 anyPerpendicular(const glm::vec3& n) {
  return std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), n)) : glm::vec3(1, 0, 0);
}

}  // namespace

uint32_t MeshBuilder::vertex(const glm::mat4& m, const glm::mat3& n, const glm::vec3& p, const glm::vec3& normal,
                             const glm::vec4& color, const glm::vec2& uv) {
  MeshVertex v;
  v.position = glm::vec3(m * glm::vec4(p, 1.0f));
  glm::vec3 nn = n * normal;
  float len = glm::length(nn);
  // The normal matrix may stretch, so the length is restored here. A vanishing normal becomes +y
  // instead of being divided by almost zero.
  v.normal = len > 1e-8f ? nn / len : glm::vec3(0, 1, 0);
  v.color = color;
  v.uv = uv;
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::tri(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

// Splits along the a-c diagonal and keeps the winding in both halves, so the corners must be given
// counter-clockwise as seen from outside.
void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  tri(a, b, c);
  tri(a, c, d);
}

MeshBuilder& MeshBuilder::addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                                 const Quat& rotation) {
  glm::mat4 m = placement(center, rotation);
  glm::mat3 nm = glm::mat3_cast(rotation);
  glm::vec3 h = glm::abs(size) * 0.5f;
  // Recorded before any face is emitted, so that indices_.size() still marks where this box's
  // triangles begin.
  addSolid(Solid::Box, m, h, indices_.size());
  static const glm::vec3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : kNormals) {
    glm::vec3 u = anyPerpendicular(n), v = glm::cross(n, u);  // cross(u, v) == n: counter-clockwise
    // The products pick out signed half sizes: n = (-1, 0, 0) with h = (2, 1, 1) puts the face
    // centre at (-2, 0, 0). Each face gets its own four vertices, which keeps the edges hard.
    glm::vec3 c = n * h, hu = u * h, hv = v * h;
    uint32_t a = vertex(m, nm, c - hu - hv, n, color, {0, 0});
    uint32_t b = vertex(m, nm, c + hu - hv, n, color, {1, 0});
    uint32_t cc = vertex(m, nm, c + hu + hv, n, color, {1, 1});
    uint32_t d = vertex(m, nm, c - hu + hv, n, color, {0, 1});
    quad(a, b, cc, d);
  }
  return *this;
}

MeshBuilder& MeshBuilder::addRoundedBox(const glm::vec3& center, const glm::vec3& size, float radius,
                                        const glm::vec4& color, const Quat& rotation) {
  glm::vec3 h = glm::abs(size) * 0.5f;
  // The radius cannot exceed the smallest half size, or the inner box below would turn inside out.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r <= 1e-5f) return addBox(center, size, color, rotation);
  glm::mat4 m = placement(center, rotation);
  glm::mat3 nm = glm::mat3_cast(rotation);
  // The finished surface is the set of points at distance r from this inner box.
  glm::vec3 inner = h - glm::vec3(r);
  // Grid lines along one axis: bevel steps on each side of the flat part.
  constexpr int kBevel = 2;
  // With half 1 and flat 0.6 the lines are -1, -0.8, -0.6, 0.6, 0.8 and 1. If flat is 0 the two
  // middle lines coincide at 0, and unique() removes the copy so no zero-width cells appear.
  auto lines = [&](float half, float flat) {
    std::vector<float> out;
    for (int i = 0; i <= kBevel; ++i) out.push_back(-half + (half - flat) * float(i) / kBevel);
    for (int i = kBevel; i >= 0; --i) out.push_back(half - (half - flat) * float(i) / kBevel);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  static const glm::vec3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : kNormals) {
    glm::vec3 u = anyPerpendicular(n), v = glm::cross(n, u);
    float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h);
    float iu = glm::dot(glm::abs(u), inner), iv = glm::dot(glm::abs(v), inner);
    std::vector<float> su = lines(hu, iu), sv = lines(hv, iv);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (float t : sv)
      for (float s : su) {
        // Takes a point on the sharp box, finds the nearest point of the inner box and steps r
        // from there towards it. With half sizes 1 and r 0.4, corner (1, 1, 1) has core (0.6, 0.6,
        // 0.6) and lands near 0.83 on each axis. Neighbouring faces start from the same points
        // along a shared edge, so their seams meet.
        glm::vec3 p = n * glm::dot(glm::abs(n), h) + u * s + v * t;
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - core;
        glm::vec3 nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : n;
        vertex(m, nm, core + nrm * r, nrm, color, {s / (2 * hu) + 0.5f, t / (2 * hv) + 0.5f});
      }
    uint32_t cols = static_cast<uint32_t>(su.size());
    for (uint32_t j = 0; j + 1 < sv.size(); ++j)
      for (uint32_t i = 0; i + 1 < cols; ++i) {
        uint32_t a = base + j * cols + i;
        quad(a, a + 1, a + 1 + cols, a + cols);
      }
  }
  return *this;
}

// Revolves profile strips about the local y axis. Each strip runs counter-clockwise around the
// solid in the (r, y) half-plane (bottom centre, rim, up the side, top centre), which makes the
// triangles face outwards.
void MeshBuilder::lathe(const glm::mat4& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
                        const glm::vec4& color, int segments) {
  segments = std::max(segments, 3);
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  // One column more than there are segments: the last repeats the first position with u = 1, so
  // the texture does not run backwards across the closing segment.
  uint32_t cols = static_cast<uint32_t>(segments + 1);
  for (size_t i = 0; i < profile.size(); ++i)
    for (int j = 0; j <= segments; ++j) {
      float a = 2.0f * kPi * float(j) / float(segments);
      float c = std::cos(a), s = std::sin(a);
      glm::vec3 p(profile[i].x * c, profile[i].y, profile[i].x * s);
      glm::vec3 n(normals[i].x * c, normals[i].y, normals[i].x * s);
      vertex(m, nm, p, n, color, {float(j) / float(segments), float(i) / float(profile.size() - 1)});
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
    bool flat = profile[i] == profile[i + 1];  // a hard edge: duplicated ring, no band
    if (flat) continue;
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // a and d lie on ring i, b and c on the next ring of the profile; b is in a's column and c
      // in d's.
      uint32_t a = base + i * cols + j, b = a + cols, c = b + 1, d = a + 1;
      // At a pole one triangle of the quad collapses to a line; leave it out.
      if (profile[i + 1].x > 1e-6f) tri(a, b, c);
      // With ring i on the axis a and d coincide, so only the other triangle is kept. A cylinder's
      // end caps thus become simple fans.
      if (profile[i].x > 1e-6f) tri(a, c, d);
    }
  }
}

MeshBuilder& MeshBuilder::addCylinder(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                                      int segments, const Quat& rotation) {
  float r = std::abs(radius), y = std::abs(height) * 0.5f;
  // The flat sides come no nearer the axis than their middles.
  float inner = 0.97f * r * std::cos(kPi / float(std::max(segments, 3)));
  // A Column reads half.x as its radius. For radius 1 and 4 segments it is 0.97 * cos(45 degrees),
  // about 0.69, which stays within the square cross-section.
  addSolid(Solid::Column, placement(center, rotation), {inner, y, inner}, indices_.size());
  lathe(placement(center, rotation),
        {{0, -y}, {r, -y}, {r, -y}, {r, y}, {r, y}, {0, y}},
        {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}}, color, segments);
  return *this;
}

MeshBuilder& MeshBuilder::addCone(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                                  int segments, const Quat& rotation) {
  float r = std::abs(radius), h = std::abs(height), y = h * 0.5f;
  // The slant runs along (-r, h) in the profile plane, so (h, r) is perpendicular to it and points
  // outwards: r = 3 and h = 4 give (0.8, 0.6). A cone of no size has no slant and gets a sideways
  // normal.
  glm::vec2 side = glm::length(glm::vec2(h, r)) > 0 ? glm::normalize(glm::vec2(h, r)) : glm::vec2(1, 0);
  lathe(placement(center, rotation), {{0, -y}, {r, -y}, {r, -y}, {0, y}}, {{0, -1}, {0, -1}, side, side}, color,
        segments);
  return *this;
}

MeshBuilder& MeshBuilder::addSphere(const glm::vec3& center, float radius, const glm::vec4& color, int rings,
                                    int segments) {
  rings = std::max(rings, 2);
  float r = std::abs(radius);
  std::vector<glm::vec2> profile, normals;
  for (int i = 0; i <= rings; ++i) {
    float phi = -kPi / 2 + kPi * float(i) / float(rings);
    glm::vec2 n(std::cos(phi), std::sin(phi));
    // The cosine of a rounded quarter turn is not exactly 0. Forcing it puts the pole on the axis,
    // where lathe() can recognise it at any radius.
    if (i == 0 || i == rings) n.x = 0;
    profile.push_back(n * r);
    normals.push_back(n);
  }
  // Every face's corners lie on the sphere within half a cell's diagonal of its middle, so its
  // plane is at least r * cos(that angle) from the centre (and a little to spare).
  float cell = 0.5f * std::hypot(kPi / float(rings), 2.0f * kPi / float(std::max(segments, 3)));
  // With 8 rings and 12 segments the half diagonal is about 0.33 radians, which gives a ball of
  // roughly 0.92 r.
  addSolid(Solid::Ball, placement(center, kIdentity), glm::vec3(0.97f * r * std::cos(std::min(cell, kPi / 2))), indices_.size());
  lathe(placement(center, kIdentity), profile, normals, color, segments);
  return *this;
}

MeshBuilder& MeshBuilder::addCapsule(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                                     const Quat& rotation) {
  float r = std::abs(radius);
  // Radius 1 and height 3 leave half = 0.5, so the ends reach -1.5 and 1.5. A height below twice
  // the radius gives a plain sphere, taller than the height asked for.
  float half = std::max(std::abs(height) * 0.5f - r, 0.0f);  // half the straight part
  constexpr int kCap = 4;
  std::vector<glm::vec2> profile, normals;
  for (int i = 0; i <= kCap; ++i) {
    float phi = -kPi / 2 + (kPi / 2) * float(i) / kCap;
    glm::vec2 n(i == 0 ? 0.0f : std::cos(phi), std::sin(phi));
    profile.push_back(n * r - glm::vec2(0, half));
    normals.push_back(n);
  }
  for (int i = 0; i <= kCap; ++i) {
    float phi = (kPi / 2) * float(i) / kCap;
    glm::vec2 n(i == kCap ? 0.0f : std::cos(phi), std::sin(phi));
    // The upper cap starts with an equator of its own; the band between the two equators is the
    // straight side. When half is 0 they coincide and lathe() skips that band.
    profile.push_back(n * r + glm::vec2(0, half));
    normals.push_back(n);
  }
  lathe(placement(center, rotation), profile, normals, color, 12);
  return *this;
}

MeshBuilder& MeshBuilder::addWedge(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                                   const Quat& rotation) {
  glm::mat4 m = placement(center, rotation);
  glm::mat3 nm = glm::mat3_cast(rotation);
  glm::vec3 h = glm::abs(size) * 0.5f;
  // Corners: low edge at -z on the ground, high edge at +z on top.
  glm::vec3 l0(-h.x, -h.y, -h.z), l1(h.x, -h.y, -h.z);
  glm::vec3 b0(-h.x, -h.y, h.z), b1(h.x, -h.y, h.z);
  glm::vec3 t0(-h.x, h.y, h.z), t1(h.x, h.y, h.z);
  // The ramp rises along (0, h.y, h.z), so its normal is (0, h.z, -h.y), up and towards -z: half
  // sizes y = 3 and z = 4 give (0, 0.8, -0.6).
  glm::vec3 slope = glm::length(glm::vec2(h.z, h.y)) > 0 ? glm::normalize(glm::vec3(0, h.z, -h.y)) : glm::vec3(0, 1, 0);
  // Takes three or four corners, counter-clockwise from outside, and gives each face separate
  // vertices so that the edges stay sharp.
  auto face = [&](std::initializer_list<glm::vec3> pts, const glm::vec3& n) {
    std::vector<uint32_t> ids;
    for (const glm::vec3& p : pts) ids.push_back(vertex(m, nm, p, n, color));
    if (ids.size() == 4) quad(ids[0], ids[1], ids[2], ids[3]);
    else tri(ids[0], ids[1], ids[2]);
  };
  face({l0, l1, b1, b0}, {0, -1, 0});
  face({b0, b1, t1, t0}, {0, 0, 1});
  face({l0, t0, t1, l1}, slope);
  face({l0, b0, t0}, {-1, 0, 0});
  face({l1, t1, b1}, {1, 0, 0});
  return *this;
}

MeshBuilder& MeshBuilder::addPlane(const glm::vec3& center, float width, float depth, const glm::vec4& color) {
  glm::mat4 m = placement(center, kIdentity);
  glm::mat3 nm(1.0f);
  float x = std::abs(width) * 0.5f, z = std::abs(depth) * 0.5f;
  glm::vec3 n(0, 1, 0);
  // Going from -z to +z before crossing to +x makes the winding agree with the +y normal.
  uint32_t a = vertex(m, nm, {-x, 0, -z}, n, color, {0, 0});
  uint32_t b = vertex(m, nm, {-x, 0, z}, n, color, {0, 1});
  uint32_t c = vertex(m, nm, {x, 0, z}, n, color, {1, 1});
  uint32_t d = vertex(m, nm, {x, 0, -z}, n, color, {1, 0});
  quad(a, b, c, d);
  return *this;
}

MeshBuilder& MeshBuilder::addMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& color) {
  // Under uneven scale the plain matrix would tilt normals off the surface. Scaling x by 2 turns
  // normal (1, 1, 0) into (0.5, 1, 0), still perpendicular to the stretched tangent (2, -1, 0).
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(transform));
  bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const MeshVertex& v : mesh.vertices) vertex(transform, nm, v.position, v.normal, v.color * color, v.uv);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // The source's indices are local, so they are checked against its own vertex count before base
    // is added; a triangle with a bad index is dropped whole.
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
    if (mirrored) std::swap(b, c);  // a mirror flips the winding; keep faces pointing out
    tri(base + a, base + b, base + c);
  }
  return *this;
}

MeshBuilder& MeshBuilder::addVoxels(const glm::ivec3& dims, const std::vector<uint8_t>& cells,
                                    const std::vector<glm::vec4>& palette, float voxelSize, const glm::vec3& origin) {
  if (dims.x <= 0 || dims.y <= 0 || dims.z <= 0) return *this;
  size_t count = size_t(dims.x) * size_t(dims.y) * size_t(dims.z);
  // Cells beyond the grid or past the end of a short vector read as empty, so voxels on the border
  // get their outer faces. x varies fastest, then y, then z: in a 4 x 3 x 2 grid, cell (1, 2, 1)
  // is entry 1 + 4 * (2 + 3 * 1) = 21.
  auto at = [&](int x, int y, int z) -> uint8_t {
    if (x < 0 || y < 0 || z < 0 || x >= dims.x || y >= dims.y || z >= dims.z) return 0;
    size_t i = size_t(x) + size_t(dims.x) * (size_t(y) + size_t(dims.y) * size_t(z));
    return i < cells.size() ? cells[i] : 0;
  };
  (void)count;
  static const glm::ivec3 kDirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  glm::mat4 m(1.0f);
  glm::mat3 nm(1.0f);
  float hs = voxelSize * 0.5f;
  for (int z = 0; z < dims.z; ++z)
    for (int y = 0; y < dims.y; ++y)
      for (int x = 0; x < dims.x; ++x) {
        uint8_t cell = at(x, y, z);
        if (!cell) continue;
        // Cell values count from 1 because 0 means empty: value 3 reads palette[2]. Values past
        // the palette show as magenta.
        glm::vec4 color = cell <= palette.size() ? palette[cell - 1] : glm::vec4(1, 0, 1, 1);
        glm::vec3 c = origin + (glm::vec3(x, y, z) + 0.5f) * voxelSize;
        for (const glm::ivec3& d : kDirs) {
          // A face against a filled neighbour cannot be seen, so only the outer shell and the
          // walls of cavities are emitted.
          if (at(x + d.x, y + d.y, z + d.z)) continue;
          glm::vec3 n(d);
          glm::vec3 u = anyPerpendicular(n), v = glm::cross(n, u);
          glm::vec3 fc = c + n * hs;
          uint32_t a = vertex(m, nm, fc - (u + v) * hs, n, color);
          uint32_t b = vertex(m, nm, fc + (u - v) * hs, n, color);
          uint32_t cc = vertex(m, nm, fc + (u + v) * hs, n, color);
          uint32_t dd = vertex(m, nm, fc + (v - u) * hs, n, color);
          quad(a, b, cc, dd);
        }
      }
  return *this;
}

void MeshBuilder::addSolid(Solid::Kind kind, const glm::mat4& m, const glm::vec3& half, size_t firstIndex) {
  // A margin keeps faces that merely touch another solid's surface (a box on a box).
  constexpr float kMargin = 1e-3f;
  glm::vec3 h = half - glm::vec3(kMargin);
  // A solid no thicker than the margin is not recorded and so hides nothing; its triangles are
  // still drawn.
  if (h.x <= 0.0f || h.y <= 0.0f || h.z <= 0.0f) return;
  solids_.push_back({kind, glm::inverse(m), h, firstIndex, 0});
}

bool MeshBuilder::Solid::contains(const glm::vec3& p) const {
  // Testing in the solid's own frame lets a rotated shape use plain axis comparisons.
  glm::vec3 q = glm::vec3(toLocal * glm::vec4(p, 1.0f));
  switch (kind) {
    case Box: return std::abs(q.x) < half.x && std::abs(q.y) < half.y && std::abs(q.z) < half.z;
    case Ball: return glm::dot(q, q) < half.x * half.x;
    case Column: return std::abs(q.y) < half.y && q.x * q.x + q.z * q.z < half.x * half.x;
  }
  return false;
}

MeshBuilder& MeshBuilder::dropEnclosed() {
  // Each solid's triangles run from its first index to the next solid's (or to the next
  // primitive's, which the following solid's first index also marks).
  for (size_t i = 0; i < solids_.size(); ++i)
    solids_[i].endIndex = i + 1 < solids_.size() ? solids_[i + 1].firstIndex : indices_.size();
  std::vector<uint32_t> kept;
  kept.reserve(indices_.size());
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const glm::vec3& a = vertices_[indices_[t]].position;
    const glm::vec3& b = vertices_[indices_[t + 1]].position;
    const glm::vec3& c = vertices_[indices_[t + 2]].position;
    bool hidden = false;
    for (const Solid& s : solids_) {
      if (t >= s.firstIndex && t < s.endIndex) continue;  // its own surface
      // These solids are convex, so three corners inside mean the whole triangle is inside. One
      // covered only by two solids together is kept.
      if (s.contains(a) && s.contains(b) && s.contains(c)) {
        hidden = true;
        break;
      }
    }
    if (!hidden) kept.insert(kept.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
  }
  // Vertices stay in place, unused ones included, so the surviving indices remain valid.
  indices_.swap(kept);
  // The recorded ranges refer to the old index list. Once cleared, a later call tests only against
  // solids added after this one.
  solids_.clear();
  return *this;
}

// Copies the lists, so the builder can be extended and built again without touching meshes it
// already produced.
std::shared_ptr<Mesh> MeshBuilder::build() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = vertices_;
  mesh->indices = indices_;
  mesh->markChanged();
  return mesh;
}

}  // namespace tw
