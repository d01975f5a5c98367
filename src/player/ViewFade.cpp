/*
 * Fades an object by swapping its renderers onto see-through material copies while it blocks the
 * camera's view of the child. The part list is gathered once on waking; after that each late
 * update asks whether the drawn parts are in the way, moves the opacity a step towards the answer
 * and writes it to the materials. The blocking test runs from cheap to dear: distance to the
 * camera, box overlaps, then segments against triangles. The list of boxes it fills is scratch
 * space, valid only within one test.
 */
#include "src/player/ViewFade.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"

namespace tarnwick {

namespace {

// Slab test of the segment from a to b against an axis-aligned box.
bool segmentHitsBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi) {
  // The range t0 to t1 is the part of the segment inside all slabs so far. It starts as 0 to 1, so
  // a box beyond either end never counts. With a at 0, b at 10 and a box from 4 to 6 on one axis,
  // that axis narrows it to 0.4 to 0.6.
  float t0 = 0.0f, t1 = 1.0f;
  const glm::vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this slab would divide by almost zero; it can only hit if its start
    // already lies between the two planes.
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float u0 = (lo[i] - a[i]) / d[i], u1 = (hi[i] - a[i]) / d[i];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

// Moller-Trumbore, both faces, for the parameter range [0, 1] of a + t (b - a).
bool segmentHitsTriangle(const glm::vec3& a, const glm::vec3& d, const glm::vec3& p0, const glm::vec3& p1,
                         const glm::vec3& p2) {
  const glm::vec3 e1 = p1 - p0, e2 = p2 - p0;
  const glm::vec3 h = glm::cross(d, e2);
  const float det = glm::dot(e1, h);
  // Near zero, the segment runs parallel to the triangle's plane or the triangle has no area.
  // Testing the absolute value keeps hits on both faces.
  if (std::abs(det) < 1e-9f) return false;
  const float inv = 1.0f / det;
  const glm::vec3 s = a - p0;
  const float u = glm::dot(s, h) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = glm::dot(e2, q) * inv;
  return t >= 0.0f && t <= 1.0f;
}

// Zero anywhere inside the box, as both differences are then negative on every axis. For p.x = 5
// and a box from 1 to 3, the x part is max(-4, 2, 0) = 2.
float distanceToBox(const glm::vec3& p, const tw::Bounds& b) {
  return glm::length(glm::max(glm::max(b.min() - p, p - b.max()), glm::vec3(0.0f)));
}

bool overlaps(const tw::Bounds& a, const tw::Bounds& b) {
  return glm::all(glm::lessThanEqual(a.min(), b.max())) && glm::all(glm::lessThanEqual(b.min(), a.max()));
}

// The segment against the renderer's bounds first, then its triangles in the mesh's own space.
bool segmentHitsMesh(const tw::MeshRenderer& renderer, const tw::Bounds& world, const glm::vec3& a, const glm::vec3& b) {
  if (!segmentHitsBox(a, b, world.min(), world.max())) return false;
  // Two end points are moved instead of every vertex. An affine transform keeps the parameter t
  // along the segment, so the 0 to 1 test still holds; the direction must therefore stay
  // unnormalised.
  const glm::mat4 toLocal = glm::inverse(renderer.transform().localToWorldMatrix());
  const glm::vec3 la = glm::vec3(toLocal * glm::vec4(a, 1.0f));
  const glm::vec3 ld = glm::vec3(toLocal * glm::vec4(b, 1.0f)) - la;
  const auto& v = renderer.mesh->vertices;
  const auto& idx = renderer.mesh->indices;
  // Written as i + 2 so that an empty index list can't wrap below zero and a leftover index or two
  // is never read as a triangle.
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    if (segmentHitsTriangle(la, ld, v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position)) return true;
  return false;
}

}  // namespace

std::array<glm::vec3, 7> ViewFade::sightPoints(const tw::Bounds& child, float margin) {
  const glm::vec3 c = child.center, e = child.extents();
  // For a child from 0 to 1.8 with a margin of 0.6, the top is 2.4 and the feet 0.15. A box lower
  // than 0.3 has its feet point at its centre at most.
  const float top = c.y + e.y + margin, feet = c.y - e.y + std::min(0.15f, e.y);
  const float side = e.x + margin;
  return {c,
          glm::vec3{c.x, top, c.z},
          {c.x, feet, c.z},
          {c.x - side, c.y, c.z},
          {c.x + side, c.y, c.z},
          {c.x - side, top, c.z},
          {c.x + side, top, c.z}};
}

bool ViewFade::segmentHitsRenderer(const tw::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b) {
  return renderer.mesh && segmentHitsMesh(renderer, renderer.worldBounds(), a, b);
}

void ViewFade::awake() {
  parts_.clear();
  // Children that fade on their own (an obstacle's candies) are left to their own fade.
  for (tw::MeshRenderer* r : gameObject().getComponentsInChildren<tw::MeshRenderer>(true))
    if (r->gameObject().getComponentInParent<ViewFade>() == this) parts_.push_back({r, r->material, nullptr});
}

bool ViewFade::childBounds(tw::Bounds& out) const {
  // The level is looked up through the main camera and kept; while none is found, each call tries
  // again.
  if (!level_) {
    tw::Camera* camera = tw::Camera::main();
    if (camera) level_ = camera->gameObject().getComponent<LevelManager>();
  }
  LevelManager* level = level_.get();
  CharacterSpawnController* spawn = level ? level->mCharacterSpawnController.get() : nullptr;
  CharacterBasicController* child = spawn ? spawn->getCharacterBasicController() : nullptr;
  if (!child) return false;
  if (tw::CharacterController* capsule = child->mCharacterController.get()) {
    out = capsule->bounds();
    return true;
  }
  // Without a capsule, a box 1.8 high is centred 0.9 above the position, so it stands on the
  // child's origin.
  out = tw::Bounds{child->transform().position() + glm::vec3(0.0f, 0.9f, 0.0f), glm::vec3(0.7f, 1.8f, 0.7f)};
  return true;
}

bool ViewFade::inTheWay(const glm::vec3& camera) const {
  // The parts drawn now, and the box around them all.
  shown_.clear();
  tw::Bounds all;
  for (const Part& p : parts_) {
    const tw::MeshRenderer* r = p.renderer.get();
    if (!r || !r->mesh || !r->visible || !r->gameObject().activeInHierarchy()) continue;
    shown_.push_back(r->worldBounds());
    // The first box is taken as it is, so the default-built one never enters the union.
    all = shown_.size() == 1 ? shown_.back()
                             : tw::Bounds::fromMinMax(glm::min(all.min(), shown_.back().min()), glm::max(all.max(), shown_.back().max()));
  }
  if (shown_.empty()) return false;
  // Tested before the child is looked up, so an object close to the camera fades even when there
  // is no child.
  if (distanceToBox(camera, all) < nearCameraDistance) return true;

  tw::Bounds child;
  if (!childBounds(child)) return false;
  // The child's box is stretched along +z only. If it ends at z = 10 and the lead is 5, an object
  // in his lane starts to fade once its near side reaches 15, and stays faded until it is behind
  // him.
  if (passThroughLead > 0.0f &&
      overlaps(all, tw::Bounds::fromMinMax(child.min(), child.max() + glm::vec3(0.0f, 0.0f, passThroughLead))))
    return true;
  // Most objects lie ahead of the child or off to the side, clear of every sight line.
  const std::array<glm::vec3, 7> points = sightPoints(child, margin);
  tw::Bounds lines = tw::Bounds::fromMinMax(camera, camera);
  for (const glm::vec3& p : points) lines.encapsulate(p);
  if (!overlaps(all, lines)) return false;
  for (const glm::vec3& point : points) {
    // The counter walks the stored boxes in step with the drawn parts. The skip condition below
    // must stay the same as in the first loop, or boxes would be paired with the wrong renderers.
    size_t i = 0;
    for (const Part& p : parts_) {
      const tw::MeshRenderer* r = p.renderer.get();
      if (!r || !r->mesh || !r->visible || !r->gameObject().activeInHierarchy()) continue;
      if (segmentHitsMesh(*r, shown_[i++], camera, point)) return true;
    }
  }
  return false;
}

void ViewFade::lateUpdate() {
  tw::Camera* camera = tw::Camera::main();
  if (!camera) return;
  const float target = inTheWay(camera->transform().position()) ? fadedAlpha : 1.0f;
  // Only a fully shown object that should stay so is skipped. A faded one is written again each
  // frame, so changes to its own material keep reaching the copy.
  if (target == alpha_ && alpha_ >= 1.0f) return;
  // Unscaled: a paused game still clears the view of what the camera stopped inside.
  const float dt = tw::Time::unscaledDeltaTime();
  // Clamped to the target, so a long frame can't overshoot. At 60 frames a second fading out goes
  // 1, 0.5, 0.2, and coming back at 0.1 a frame takes about eight.
  alpha_ = target < alpha_ ? std::max(target, alpha_ - fadeOutSpeed * dt) : std::min(target, alpha_ + fadeInSpeed * dt);
  apply();
}

void ViewFade::apply() {
  for (Part& p : parts_) {
    tw::MeshRenderer* r = p.renderer.get();
    if (!r) continue;
    // A renderer given another material since (its own copy for a flash) keeps that one.
    if (r->material != p.own && r->material != p.faded) p.own = r->material;
    // Back at full opacity the renderer gets its own material again, while the copy is kept for
    // the next fade.
    if (alpha_ >= 1.0f || !p.own) {
      r->material = p.own;
      continue;
    }
    if (!p.faded) p.faded = p.own->clone();
    tw::Material& f = *p.faded;
    f.transparent = true;
    // The fade multiplies the material's own opacity: 0.5 at a fade of 0.2 draws at 0.1. Starting
    // from the own colour each time keeps the factor from piling up.
    f.baseColor = p.own->baseColor * glm::vec4(1.0f, 1.0f, 1.0f, alpha_);
    f.emission = p.own->emission;
    for (const auto& [name, value] : p.own->floats()) f.setFloat(name, value);
    r->material = p.faded;
  }
}

void ViewFade::onDestroy() { parts_.clear(); }

}  // namespace tarnwick
