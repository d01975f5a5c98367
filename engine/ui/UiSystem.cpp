/*
 * Lays out and draws the live canvases, and turns touches, the wheel, keys and gamepad into calls
 * on their elements. A walk over each canvas tree fills one shared list of nodes in drawing order;
 * hit tests read it backwards, and the keyboard walk picks its stops from it. Input runs in the
 * Collision phase on a layout made without drawing; the Render phase lays out again, this time
 * into the draw lists. Presses, focus and the walk's position persist between frames in the same
 * shared state, as weakly assumed as possible: elements are looked up again in the nodes before
 * use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElement.h"

namespace tw {

namespace {

// Layout position to drawn position: p' = offset + scale * p.
struct Affine {
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
  glm::vec2 apply(glm::vec2 p) const { return offset + scale * p; }
  // Scales by s about a layout point, inside the transform so far. From the identity, about = 100
  // and s = 0.5 give offset 50 and scale 0.5: 100 stays put and 120 lands on 110.
  Affine then(glm::vec2 about, glm::vec2 s) const { return {offset + scale * (about * (1.0f - s)), scale * s}; }
};

// One UI element as the last layout() left it. The clip comes from ancestors only, so an element
// that clips its children is not cut by its own rect.
struct Node {
  Ref<UiElement> element;
  Ref<Canvas> canvas;
  UiRect rect;   // drawn
  UiRect clip;   // drawn, from clipping ancestors
  float alpha;
  bool interactable;
  bool blocks;
};

// A finger that is down. The target may be empty while overUi is true: the press hit UI that does
// not handle it or is disabled.
struct Press {
  int fingerId;
  Ref<UiElement> target;
  glm::vec2 start, last;
  bool overUi;
};

struct Overlay {
  Ref<Canvas> canvas;
  int id;
};

struct State {
  // Rebuilt by each layout(), so a Node pointer must not be kept across one.
  std::vector<Node> nodes;
  std::vector<Overlay> overlays;  // registered with the renderer, in drawing order
  std::vector<Press> presses;
  Ref<UiElement> focus;
  Ref<UiElement> nav;      // where the keyboard/gamepad walk rests
  bool stickHeld = false;  // the stick counts once per push
};

State& state() {
  static State s;
  return s;
}

const UiRect kNoClip{{-1e9f, -1e9f}, {1e9f, 1e9f}};

UiRect intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// Whether anything drawn for a rect can show inside the clip; the margin covers shadows and
// outlines that spill over the rect.
bool overlaps(const UiRect& r, const UiRect& clip) {
  constexpr float kSpill = 80;
  return r.max.x + kSpill > clip.min.x && r.min.x - kSpill < clip.max.x && r.max.y + kSpill > clip.min.y &&
         r.min.y - kSpill < clip.max.y;
}

struct Walker {
  Canvas& canvas;
  DrawList2D* list;  // null: layout only
  std::vector<Node>& nodes;
  double time;

  void visit(GameObject& go, const UiRect& parentLayout, const Affine& parentXf, const UiRect& clip, float alpha,
             bool interactable, bool blocks, bool root) {
    // Returning here leaves out the whole subtree: no nodes, no drawing, no hits.
    if (!go.activeInHierarchy() || go.isDestroying()) return;
    if (!root && go.getComponent<Canvas>()) return;  // a nested canvas draws on its own
    auto* rt = go.getComponent<RectTransform>();
    // An object without a RectTransform takes its parent's rect, so plain grouping objects do not
    // disturb the layout below them.
    const UiRect layout = root ? parentLayout : rt ? rt->rectIn(parentLayout) : parentLayout;
    if (auto* group = go.getComponent<CanvasGroup>(); group && group->enabled()) {
      // Groups only ever restrict: alphas multiply (0.5 inside 0.5 gives 0.25), and an inner group
      // cannot turn back on what an outer one turned off.
      alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      interactable = interactable && group->interactable;
      blocks = blocks && group->blocksRaycasts;
    }

    // The object's live UI elements, without allocating for the usual one or two.
    UiElement* elements[8];
    int count = 0;
    for (const auto& c : go.components())
      if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->isActiveAndEnabled() && !e->isDestroying() && count < 8)
        elements[count++] = e;
    // The tint stays with this object's own elements, while the press scale goes into xf and so
    // shrinks the children too. With several elements the strongest press wins.
    glm::vec4 tint{1.0f};
    float press = 1.0f;
    for (int i = 0; i < count; ++i) {
      tint *= elements[i]->graphicTint();
      press = std::min(press, elements[i]->pressScale());
    }
    const glm::vec3 ls = go.transform().localScale();
    const glm::vec2 pivot = rt ? layout.min + layout.size() * rt->pivot : layout.center();
    // The root keeps the transform it was given: its own local scale is not applied.
    Affine xf = root ? parentXf : parentXf.then(pivot, {ls.x, ls.y});
    if (press != 1.0f) xf = xf.then(layout.center(), glm::vec2(press));
    const glm::vec2 a = xf.apply(layout.min), b = xf.apply(layout.max);
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    const UiRect drawn{glm::min(a, b), glm::max(a, b)};

    UiRect childClip = clip;
    int clips = 0;
    for (int i = 0; i < count; ++i) {
      UiElement* e = elements[i];
      // Recorded even when nothing is drawn, so lookups still find faded or scrolled-out elements;
      // hits() tests alpha and clip itself.
      nodes.push_back({Ref<UiElement>(e), Ref<Canvas>(&canvas), drawn, clip, alpha, interactable, blocks});
      if (list && alpha > 0.001f && overlaps(drawn, clip)) e->draw({*list, drawn, xf.scale, alpha, tint, time});
      if (e->clipsChildren()) {
        childClip = intersect(childClip, drawn);
        if (list) list->pushClip({drawn.min.x, drawn.min.y, drawn.max.x, drawn.max.y});
        ++clips;
      }
    }
    // Drawing and layout never change the hierarchy, so the live child list can be walked.
    const Transform& t = go.transform();
    // Children come after the parent's elements in both the nodes and the draw list, which is what
    // makes the reversed node order topmost first.
    for (int i = 0; i < t.childCount(); ++i)
      visit(t.child(i)->gameObject(), layout, xf, childClip, alpha, interactable, blocks, false);
    // One pop for each push above, after the children, so that siblings are drawn under the clip
    // that was in force before.
    if (list)
      for (int i = 0; i < clips; ++i) list->popClip();
  }
};

// With draw false only the nodes are refreshed and the canvases' draw lists stay as they were.
void layout(bool draw) {
  State& s = state();
  s.nodes.clear();
  for (Canvas* canvas : Canvas::liveCanvases()) {
    const glm::vec2 size = canvas->canvasSize();
    DrawList2D* list = draw ? &canvas->drawList() : nullptr;
    if (list) {
      list->clear();
      list->canvasSize = size;
    }
    Walker w{*canvas, list, s.nodes, Time::unscaledTimeAsDouble()};
    // Each canvas starts from its own size at the origin with an identity transform, so node rects
    // are in canvas units and screen points need screenToCanvas() first.
    w.visit(canvas->gameObject(), {{0, 0}, size}, {}, kNoClip, 1.0f, true, true, true);
  }
}

bool hits(const Node& n, glm::vec2 screen) {
  if (!n.canvas) return false;
  const glm::vec2 p = n.canvas->screenToCanvas(screen);
  UiElement* e = n.element.get();
  return e && e->raycastTarget && n.blocks && n.alpha > 0.001f && n.rect.contains(p) && n.clip.contains(p);
}

// Null when the element had no part in the last layout, for instance because its object was
// inactive.
const Node* nodeOf(const UiElement* e) {
  for (const Node& n : state().nodes)
    if (n.element.get() == e) return &n;
  return nullptr;
}

// The element a press at this point belongs to: the topmost hit, or its nearest ancestor that
// wants the kind of input asked for. blocked tells whether anything of the UI was hit at all.
UiElement* findTarget(glm::vec2 screen, bool (UiElement::*wants)() const, bool& blocked) {
  const auto& nodes = state().nodes;
  blocked = false;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!hits(*it, screen)) continue;
    blocked = true;
    // Climbs from the hit element, trying the elements on its own object first, and stops after
    // the canvas object so that a press does not leave its canvas.
    for (Transform* t = &it->element->transform(); t; t = t->parent()) {
      for (UiElement* e : t->gameObject().getComponents<UiElement>())
        if (e->isActiveAndEnabled() && (e->*wants)()) return e;
      if (t->gameObject().getComponent<Canvas>()) break;
    }
    // The topmost hit settles it: if neither it nor an ancestor wants the input, what lies beneath
    // gets nothing, though blocked is true.
    return nullptr;
  }
  return nullptr;
}

// Takes the element's own state now, and the canvas groups' state from the last layout.
bool usable(UiElement* e) {
  if (!e || !e->isActiveAndEnabled() || !e->isInteractable()) return false;
  const Node* n = nodeOf(e);
  return n && n->interactable;
}

PointerEvent eventFor(const Press& p, UiElement* target, glm::vec2 screen) {
  PointerEvent e;
  e.fingerId = p.fingerId;
  const Node* n = nodeOf(target);
  Canvas* canvas = n ? n->canvas.get() : nullptr;
  auto toCanvas = [&](glm::vec2 v) { return canvas ? canvas->screenToCanvas(v) : v; };
  e.position = toCanvas(screen);
  // Measured from p.last, so movePress() must update that only after the events have gone out.
  // Without a canvas the points stay in screen pixels.
  e.delta = e.position - toCanvas(p.last);
  e.pressPosition = toCanvas(p.start);
  if (n) e.rect = n->rect;
  return e;
}

// Looks at the rect and clip alone, not at whether another element covers the point.
bool isOver(UiElement* target, glm::vec2 screen) {
  const Node* n = nodeOf(target);
  if (!n || !n->canvas) return false;
  const glm::vec2 p = n->canvas->screenToCanvas(screen);
  return n->rect.contains(p) && n->clip.contains(p);
}

void beginPress(const Touch& t) {
  State& s = state();
  bool blocked = false;
  UiElement* target = findTarget(t.position, &UiElement::handlesPointer, blocked);
  // A disabled target still stops the press: it is recorded without a target but with overUi set,
  // and nothing beneath receives it.
  if (!usable(target)) target = nullptr;
  // Focus is dropped before onPointerDown, so that a target can take it for itself there.
  if (s.focus && s.focus.get() != target) UiSystem::setFocus(nullptr);
  s.presses.push_back({t.fingerId, Ref<UiElement>(target), t.position, t.position, blocked});
  if (target) target->onPointerDown(eventFor(s.presses.back(), target, t.position));
}

// A drag that outgrows a tap moves from a non-dragging widget to the scroller around it.
UiElement* handOverDrag(Press& p, UiElement* target, glm::vec2 screen) {
  const Node* n = nodeOf(target);
  if (!n || !n->canvas) return target;
  const glm::vec2 moved = n->canvas->screenToCanvas(screen) - n->canvas->screenToCanvas(p.start);
  // Compared in canvas units, so the distance scales with the canvas rather than with the screen's
  // pixels.
  if (glm::length(moved) < UiSystem::kDragThreshold) return target;
  for (Transform* t = target->transform().parent(); t; t = t->parent())
    for (UiElement* e : t->gameObject().getComponents<UiElement>())
      if (e->handlesDrag() && usable(e)) {
        // The first widget is released with over = false, so it does not count as a click.
        target->onPointerUp(eventFor(p, target, screen), false);
        p.target = e;
        // The new target's press begins at p.last, so the onDrag that follows in movePress()
        // carries this move's delta. pressPosition still tells where the finger first went down.
        e->onPointerDown(eventFor(p, e, p.last));
        return e;
      }
  return target;
}

void movePress(Press& p, const Touch& t) {
  UiElement* target = p.target.get();
  if (target && t.position != p.last) {
    if (!target->handlesDrag()) target = handOverDrag(p, target, t.position);
    // Tested again because the target may have just changed: the scroller gets the very move that
    // handed it the press.
    if (target->handlesDrag()) target->onDrag(eventFor(p, target, t.position));
  }
  p.last = t.position;
}

// --- The keyboard and gamepad walk ---

struct NavInput {
  glm::vec2 dir{0.0f};  // screen axes, y up
  bool tab = false;
  bool submit = false;
  bool any() const { return tab || submit || dir != glm::vec2(0.0f); }
};

// Must run each frame, even when nothing comes of it, or stickHeld would miss the stick's return.
// Keys and the pad's buttons take precedence over the stick.
NavInput readNavInput(State& s) {
  NavInput in;
  if (Input::getKeyDown(Key::Up) || Input::getPadButtonDown(PadButton::DPadUp)) in.dir = {0, 1};
  else if (Input::getKeyDown(Key::Down) || Input::getPadButtonDown(PadButton::DPadDown)) in.dir = {0, -1};
  else if (Input::getKeyDown(Key::Left) || Input::getPadButtonDown(PadButton::DPadLeft)) in.dir = {-1, 0};
  else if (Input::getKeyDown(Key::Right) || Input::getPadButtonDown(PadButton::DPadRight)) in.dir = {1, 0};
  const glm::vec2 stick = Input::leftStick();
  const float push = std::max(std::abs(stick.x), std::abs(stick.y));
  if (push > 0.6f && !s.stickHeld && in.dir == glm::vec2(0.0f))
    in.dir = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0) : glm::vec2(0, stick.y > 0 ? 1 : -1);
  // Two thresholds keep a wavering stick from repeating: 0.7 counts once, 0.5 changes nothing, and
  // only below 0.3 can the next push count.
  if (push > 0.6f) s.stickHeld = true;
  else if (push < 0.3f) s.stickHeld = false;
  in.tab = Input::getKeyDown(Key::Tab);
  in.submit = Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::A);
  return in;
}

// A control the walk may rest on: navigable and usable on a canvas that allows the walk, and what
// a tap at its centre would reach (not under a popup, not scrolled out of its list).
std::optional<glm::vec2> navCentre(const Node& n) {
  UiElement* e = n.element.get();
  if (!e || !n.canvas || !n.canvas->keyNavigation || !e->navigable() || n.alpha <= 0.001f) return std::nullopt;
  if (!e->isActiveAndEnabled() || !e->isInteractable() || !n.interactable) return std::nullopt;
  // The centre of the visible part, so a half-scrolled control is tested where it can be seen.
  const glm::vec2 centre = n.canvas->canvasToScreen(intersect(n.rect, n.clip).center());
  bool blocked = false;
  if (findTarget(centre, &UiElement::handlesPointer, blocked) != e) return std::nullopt;
  return centre;
}

struct NavStop {
  UiElement* element;
  glm::vec2 centre;  // screen pixels
  float area;
};

std::vector<NavStop> navStops() {
  std::vector<NavStop> stops;
  for (const Node& n : state().nodes)
    if (const auto centre = navCentre(n)) {
      // In screen pixels, so that areas compare across canvases of different scale. The stops keep
      // drawing order, which Tab follows.
      const glm::vec2 size = n.rect.size() * n.canvas->scaleFactor();
      stops.push_back({n.element.get(), *centre, size.x * size.y});
    }
  return stops;
}

// The nearest stop the way asked, favouring ones in line with the current one.
const NavStop* nextStop(const std::vector<NavStop>& stops, const NavStop& from, glm::vec2 dir) {
  const NavStop* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const NavStop& s : stops) {
    const glm::vec2 d = s.centre - from.centre;
    const float along = d.x * dir.x + d.y * dir.y;
    // Leaves out stops level with or behind the current one; the result is null when none lies
    // ahead.
    if (s.element == from.element || along < 1.0f) continue;
    // Sideways distance costs double. Going right, a stop at (100, 0) scores 100 and one at (50,
    // 40) scores 50 + 80 = 130, so the aligned one wins.
    const float score = along + 2.0f * std::abs(d.x * dir.y - d.y * dir.x);
    if (score < bestScore) {
      bestScore = score;
      best = &s;
    }
  }
  return best;
}

void navigate(const NavInput& in) {
  State& s = state();
  if (s.focus) return;  // a text field has the keys
  const std::vector<NavStop> stops = navStops();
  if (stops.empty()) {
    s.nav.reset();
    return;
  }
  auto at = std::find_if(stops.begin(), stops.end(), [&](const NavStop& n) { return n.element == s.nav.get(); });
  // The walk is not resting on a valid stop. The input that starts it only places it, on the
  // largest control, and does nothing else.
  if (at == stops.end()) {
    s.nav.reset();
    // Return and Left/Right alone do not start the walk: screens give them meanings of their own.
    if (in.tab || in.dir.y != 0) {
      auto largest = std::max_element(stops.begin(), stops.end(), [](const NavStop& a, const NavStop& b) { return a.area < b.area; });
      s.nav = largest->element;
    }
    return;
  }
  if (in.submit) {
    // A copy, because submit() may run code that moves or resets s.nav.
    Ref<UiElement> target = s.nav;
    target->submit();
    return;
  }
  // The control has first call on Left/Right; the walk moves on only if adjust() declines.
  if (in.dir.x != 0 && s.nav->adjust(in.dir.x > 0 ? 1 : -1)) return;
  if (in.dir != glm::vec2(0.0f)) {
    if (const NavStop* next = nextStop(stops, *at, in.dir)) s.nav = next->element;
  } else if (in.tab) {
    // Wraps round: from the last of three stops, (2 + 1) % 3 gives the first.
    s.nav = stops[static_cast<size_t>(at - stops.begin() + 1) % stops.size()].element;
  }
}

// A pill outline round the control the walk rests on, pulsing gently, on top of its canvas.
void drawNavRing() {
  State& s = state();
  if (!s.nav) return;
  const Node* n = nodeOf(s.nav.get());
  // Checked again at drawing time, since the control may have been covered, disabled or hidden
  // since the walk reached it.
  if (!n || !navCentre(*n)) {
    s.nav.reset();
    return;
  }
  constexpr float kGap = 8, kThickness = 12, kPi = 3.14159265f;
  constexpr int kSegments = 8;
  const UiRect r{n->rect.min - kGap, n->rect.max + kGap};
  const glm::vec2 size = r.size();
  // Half the shorter side makes the ends round: a 200 x 60 control grows to 216 x 76, with radius
  // 38 and a ring from 32 to 44.
  const float radius = std::min(size.x, size.y) * 0.5f;
  glm::vec4 colour = n->canvas->navigationColor;
  // Swings between 0.6 and 1.0 of the colour's own alpha, about once a second.
  colour.a *= 0.8f + 0.2f * static_cast<float>(std::sin(Time::unscaledTimeAsDouble() * 6.0));
  const uint32_t packed = packColor(colour);
  // Corner centres clockwise from top-left (y down), each swept over its quarter.
  const glm::vec2 centres[4] = {{r.min.x + radius, r.min.y + radius},
                                {r.max.x - radius, r.min.y + radius},
                                {r.max.x - radius, r.max.y - radius},
                                {r.min.x + radius, r.max.y - radius}};
  constexpr size_t kPoints = 4 * (kSegments + 1);
  glm::vec2 outer[kPoints], inner[kPoints];
  size_t k = 0;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= kSegments; ++i, ++k) {
      // Corner 0 runs from pi to 1.5 pi, which is left to up with y down; each later corner starts
      // a quarter turn further on.
      const float a = kPi * (1.0f + 0.5f * static_cast<float>(c) + 0.5f * static_cast<float>(i) / kSegments);
      const glm::vec2 dir{std::cos(a), std::sin(a)};
      outer[k] = centres[c] + dir * (radius + kThickness * 0.5f);
      inner[k] = centres[c] + dir * std::max(0.0f, radius - kThickness * 0.5f);
    }
  DrawList2D& list = n->canvas->drawList();
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (size_t i = 0; i < kPoints; ++i) {
    // Joins each point to the next and the last to the first. The quads between one corner's last
    // point and the next corner's first make the straight sides.
    const size_t j = (i + 1) % kPoints;
    const glm::vec2 quad[4] = {outer[i], outer[j], inner[j], inner[i]};
    list.addQuad(nullptr, quad, uv, packed);
  }
}

// The renderer draws overlays in registration order, so re-register whenever the set of live
// canvases or their order changes.
void syncOverlays() {
  State& s = state();
  const std::vector<Canvas*> live = Canvas::liveCanvases();
  bool same = live.size() == s.overlays.size();
  for (size_t i = 0; same && i < live.size(); ++i) same = s.overlays[i].canvas.get() == live[i];
  if (same) return;
  for (const Overlay& o : s.overlays) Renderer::removeOverlay(o.id);
  s.overlays.clear();
  for (Canvas* c : live) {
    // The callback holds a Ref, so it yields null once the canvas is gone, until the overlays are
    // registered anew.
    Ref<Canvas> ref(c);
    int id = Renderer::addOverlay([ref]() -> const DrawList2D* { return ref ? &ref->drawList() : nullptr; });
    s.overlays.push_back({ref, id});
  }
}

}  // namespace

void UiSystem::onPhase(FramePhase phase) {
  if (phase != FramePhase::Collision && phase != FramePhase::Render) return;
  // The persistent scene runs its systems first; when it has one, that one does the work.
  Engine* engine = Engine::current();
  // The state is shared by all UiSystems, so a second one running in the same frame would route
  // the input twice.
  if (engine && &scene() != &engine->persistentScene() && engine->persistentScene().findSystem<UiSystem>()) return;
  if (phase == FramePhase::Collision) routeInput();
  else drawCanvases();
}

void UiSystem::routeInput() {
  State& s = state();
  const NavInput nav = readNavInput(s);
  // Most frames carry no pointer and no walk key at all; they need no fresh layout.
  const bool pointer = Input::touchCount() > 0 || !s.presses.empty() || Input::mouseWheel() != 0;
  if (!pointer && !nav.any()) return;
  // Hit tests need rects for this moment, as objects may have moved since the last drawing.
  layout(false);
  if (nav.any()) navigate(nav);
  if (!pointer) return;
  // Presses whose finger is gone (input reset, focus loss) end without a click.
  std::erase_if(s.presses, [](const Press& p) {
    for (int i = 0; i < Input::touchCount(); ++i)
      if (Input::getTouch(i).fingerId == p.fingerId) return false;
    // Reported at the last known position, with over = false.
    if (UiElement* e = p.target.get()) e->onPointerUp(eventFor(p, e, p.last), false);
    return true;
  });
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::getTouch(i);
    auto it = std::find_if(s.presses.begin(), s.presses.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      s.nav.reset();  // pointing ends the walk
      // Lookups go by finger id and take the first match, so an id may have only one press.
      if (it != s.presses.end()) s.presses.erase(it);
      beginPress(t);
      continue;
    }
    // A finger without a record, such as one still down after reset(), is ignored until it begins
    // a new press.
    if (it == s.presses.end()) continue;
    // Runs for the ending touch as well, so the final movement arrives as a drag before the
    // release.
    movePress(*it, t);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Taken off the list before the callback, which may itself change the presses, for example
      // through reset().
      Press done = *it;
      s.presses.erase(it);
      if (UiElement* e = done.target.get())
        e->onPointerUp(eventFor(done, e, t.position), t.phase == TouchPhase::Ended && isOver(e, t.position));
    }
  }
  if (const float wheel = Input::mouseWheel(); wheel != 0) {
    bool blocked = false;
    UiElement* e = findTarget(Input::mousePosition(), &UiElement::handlesScroll, blocked);
    if (usable(e)) e->onScroll(wheel);
  }
}

void UiSystem::drawCanvases() {
  // The order matters: layout clears and refills the draw lists, and the ring is then added on top
  // of its canvas's elements.
  layout(true);
  drawNavRing();
  syncOverlays();
}

// Answers from the last layout without making a new one, and may return a disabled element.
UiElement* UiSystem::hitTest(glm::vec2 screen) {
  bool blocked = false;
  return findTarget(screen, &UiElement::handlesPointer, blocked);
}

std::optional<glm::vec2> UiSystem::screenCentre(const UiElement& element) {
  // Lays out afresh, so it also works before anything has been drawn. The centre is that of the
  // full rect, even where a clip hides it.
  layout(false);
  const Node* n = nodeOf(&element);
  if (!n || !n->canvas || n->alpha <= 0.001f) return std::nullopt;
  return n->canvas->canvasToScreen(n->rect.center());
}

// Decided when the press began: dragging on or off the UI does not change it. A finger without a
// press gives false.
bool UiSystem::isPointerOverUi(int fingerId) {
  for (const Press& p : state().presses)
    if (p.fingerId == fingerId) return p.overUi;
  return false;
}

UiElement* UiSystem::navigationTarget() { return state().nav.get(); }

// The element is not checked here; drawNavRing() drops it at the next drawing if the walk may not
// rest on it.
void UiSystem::setNavigationTarget(UiElement* element) { state().nav = element; }

UiElement* UiSystem::focused() { return state().focus.get(); }

void UiSystem::setFocus(UiElement* element) {
  State& s = state();
  UiElement* old = s.focus.get();
  if (old == element) return;
  // Set before the callbacks, so onBlur() already sees the new focus. It may also move the focus
  // again, hence the second check before onFocus().
  s.focus = element;
  if (old) old->onBlur();
  if (element && s.focus.get() == element) element->onFocus();
}

// Forgets everything without calling onPointerUp or onBlur. The overlays stay, since their ids are
// needed to remove them from the renderer later.
void UiSystem::reset() {
  State& s = state();
  s.presses.clear();
  s.focus.reset();
  s.nav.reset();
  s.stickHeld = false;
  s.nodes.clear();
}

}  // namespace tw
