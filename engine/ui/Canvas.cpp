/*
 * Keeps the list of enabled canvases and converts between window pixels and canvas pixels. Both
 * conversions and canvasSize go through scaleFactor, so layout and pointer positions agree.
 * Enabling a canvas registers it and asks its scene for the UiSystem; disabling or destroying it
 * takes it off the list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"

namespace tw {

namespace {

std::vector<Canvas*>& live() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
long long nextOrder = 0;

}  // namespace

float Canvas::scaleFactor() const {
  const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // At least 1 in each direction, so the divisions below never meet zero.
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  const float byWidth = screen.x / ref.x, byHeight = screen.y / ref.y;
  if (scaleMode == ScaleMode::Expand) return std::min(byWidth, byHeight);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats halving and doubling evenly: factors 0.5 and 1 at m = 0.5 give
  // about 0.71, while Expand would take 0.5.
  return std::exp2(std::log2(byWidth) * (1 - m) + std::log2(byHeight) * m);
}

glm::vec2 Canvas::canvasSize() const {
  return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 screen) const {
  // Flips y before scaling, since screen y grows upwards and canvas y downwards.
  return glm::vec2(screen.x, static_cast<float>(Screen::height()) - screen.y) / scaleFactor();
}

glm::vec2 Canvas::canvasToScreen(glm::vec2 canvas) const {
  const glm::vec2 px = canvas * scaleFactor();
  return {px.x, static_cast<float>(Screen::height()) - px.y};
}

std::vector<Canvas*> Canvas::liveCanvases() {
  std::vector<Canvas*> out = live();
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->order_ < b->order_;
  });
  return out;
}

void Canvas::onEnable() {
  // A fresh number on every enable puts a re-enabled canvas behind others of equal sortOrder in
  // the list, and so on top.
  order_ = nextOrder++;
  if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
  gameObject().scene().system<UiSystem>();
  // A canvas kept across loads lives on in the persistent scene, whose system then does the work.
  if (Engine* engine = Engine::current()) engine->persistentScene().system<UiSystem>();
}

void Canvas::onDisable() {
  std::erase(live(), this);
  drawList_.clear();
}

// Erasing an absent entry is harmless, and this keeps a dangling pointer out of the list.
Canvas::~Canvas() { std::erase(live(), this); }

}  // namespace tw
