#include "src/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/services/AdvertCard.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/RevivePopupController.h"
#include "src/game/TutorialCanvasController.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/TouchController.h"
#include "src/scenes/MainMenuScene.h"
#include "src/scenes/RunCanvas.h"
#include "src/ui/ButtonController.h"
#include "src/track/ObstracleMotionController.h"

namespace tarnwick {

namespace {

// Resident and peak resident memory of the process in kB, where the system tells (Linux).
void memoryKb(long& rss, long& peak) {
  rss = peak = -1;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) rss = std::atol(line.c_str() + 6);
    else if (line.starts_with("VmHWM:")) peak = std::atol(line.c_str() + 6);
  }
}

// One line as each run gets going, so a soak can tell whether anything grows from run to run.
// Memory differs from launch to launch, so it goes to the plan (and the summary), not the log.
void reportResources(int run, AutopilotPlan* plan) {
  tw::Engine& engine = tw::Engine::instance();
  tw::Log::info("Autopilot: run ", run, " under way: live objects ", tw::Object::liveCount(), ", game objects ",
                engine.activeScene().objectCount() + engine.persistentScene().objectCount(), ", timers ",
                engine.timers().pendingCount());
  if (!plan) return;
  long rss = 0, peak = 0;
  memoryKb(rss, peak);
  if (plan->firstRunRssKb < 0) {
    plan->firstRunRssKb = rss;
    plan->firstRunPeakKb = peak;
  }
  plan->lastRunRssKb = rss;
  plan->lastRunPeakKb = peak;
}

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kEyeHeights[] = {0.15f, 0.9f, 1.5f};  // above the feet: low barriers, cars, beams
constexpr float kOnTheRoad = 0.4f;       // feet lower than this are on the road, not on a roof
constexpr float kBehind = 14.0f;         // units behind the feet the scan starts: longer than any obstacle
constexpr int kMaxHitsPerRay = 8;
constexpr float kSettleTime = 0.05f;     // game s after a swipe before the next
constexpr float kSlideLength = 1.0f;     // game s a slide keeps the capsule low
constexpr float kSlideLead = 0.15f;      // game s before an overhead barrier to go down
constexpr float kSlideRoom = 0.75f;      // units of headroom the sliding capsule needs
constexpr float kRampToRoof = 2.5f;      // units between a ramp's end and the wagon it leads onto
constexpr float kRampFoot = 0.1f;        // of a ramp's length, low enough to step onto sideways

int laneSlot(int lane) { return std::clamp(lane, -1, 1) + 1; }

}  // namespace

CharacterBasicController* Autopilot::character() const {
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  LevelManager* level = cam ? cam->getComponent<LevelManager>() : nullptr;
  CharacterSpawnController* spawn = level ? level->mCharacterSpawnController.get() : nullptr;
  return spawn ? spawn->getCharacterBasicController() : nullptr;
}

TouchController* Autopilot::touch() const {
  if (CharacterBasicController* c = character(); c && c->mTouchController) return c->mTouchController.get();
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  return cam ? cam->getComponent<TouchController>() : nullptr;
}

void Autopilot::start() {
  // Taps go in where a window's events would, at the start of a frame before the UI routes
  // them; injected during an update they would be aged before the UI ever saw them begin.
  tw::Ref<Autopilot> self(this);
  inputHook_ = tw::Engine::instance().addPhaseHook(tw::FramePhase::Input, [self] {
    Autopilot* a = self.get();
    GameManager* gm = GameManager::instance.get();
    if (!a || !a->isActiveAndEnabled() || !gm) return;
    if (gm->mCurrentGameState == STATE::MAIN_MENU) a->tapThroughMenu();
    else if (gm->mCurrentGameState == STATE::GAME_OVER || a->tapFinger_ >= 0) a->tapThroughPopups();
  });
}

void Autopilot::onDestroy() {
  if (inputHook_ && tw::Engine::current()) tw::Engine::instance().removePhaseHook(inputHook_);
  inputHook_ = 0;
}

bool Autopilot::tapThroughMenu() {
  // A tap is a press one frame and its release the next, at the same place, like a finger's.
  if (tapFinger_ >= 0) {
    tw::Input::injectTouch(tapFinger_, tw::TouchPhase::Ended, tapAt_);
    tapFinger_ = -1;
    return true;
  }
  if (escapeHeld_) {
    tw::Input::injectKey(tw::Key::Escape, false);
    escapeHeld_ = false;
    return true;
  }
  tw::GameObject* go = tw::GameObject::find(kMenuRunButton);
  tw::Button* run = go ? go->getComponent<tw::Button>() : nullptr;
  if (!run) return false;
  // A player looks at the menu for a moment first.
  if (menuSeenAt_ < 0.0f) menuSeenAt_ = tw::Time::unscaledTime();
  const float now = tw::Time::unscaledTime();
  if (now - menuSeenAt_ < menuDwell || (lastMenuTapAt_ >= 0.0f && now - lastMenuTapAt_ < menuDwell))
    return true;
  const std::optional<glm::vec2> at = tw::UiSystem::screenCentre(*run);
  if (!at) return true;
  tw::UiElement* top = tw::UiSystem::hitTest(*at);
  lastMenuTapAt_ = tw::Time::unscaledTime();
  if (top == run) {
    tapFinger_ = tw::Input::freeFingerId();
    tapAt_ = *at;
    tw::Input::injectTouch(tapFinger_, tw::TouchPhase::Began, tapAt_);
    ++menuTaps_;
    tw::Log::info("Autopilot: tap ", kMenuRunButton);
    return true;
  }
  // A popup over the button (the rate prompt on every fourth launch) goes with Escape, as it
  // would for a player with a keyboard; a transition cover simply passes.
  if (top && isOnPopup(*top)) {
    tw::Input::injectKey(tw::Key::Escape, true);
    escapeHeld_ = true;
  }
  return true;
}

bool Autopilot::tapButton(const char* name) {
  tw::GameObject* go = tw::GameObject::find(name);
  tw::Button* button = go ? go->getComponent<tw::Button>() : nullptr;
  if (!button || !button->interactable) return false;
  const std::optional<glm::vec2> at = tw::UiSystem::screenCentre(*button);
  if (!at || tw::UiSystem::hitTest(*at) != button) return false;  // covered (an advert, a fade)
  tapFinger_ = tw::Input::freeFingerId();
  tapAt_ = *at;
  tw::Input::injectTouch(tapFinger_, tw::TouchPhase::Began, tapAt_);
  tw::Log::info("Autopilot: tap ", name);
  return true;
}

bool Autopilot::tapThroughPopups() {
  if (tapFinger_ >= 0) {
    tw::Input::injectTouch(tapFinger_, tw::TouchPhase::Ended, tapAt_);
    tapFinger_ = -1;
    return true;
  }
  // An advert over the popups (the interstitial at game over, in a window): close it as a
  // player would, once its close button shows.
  if (tapButton(tw::AdvertCard::kCloseButton)) return true;
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  LevelManager* level = cam ? cam->getComponent<LevelManager>() : nullptr;
  ButtonController* buttons = level ? level->mButtonController.get() : nullptr;
  if (!buttons) return false;
  const float now = tw::Time::unscaledTime();

  if (buttons->isGameoverPopupShown()) {
    if (gameoverTapped_) return true;
    if (popupSeenAt_ < 0.0f || reviveTapped_) {
      popupSeenAt_ = now;
      reviveTapped_ = false;
    }
    if (now - popupSeenAt_ < gameoverDwell) return true;
    const int answered = plan ? plan->gameOvers : 0;
    const bool home = ((plan ? plan->seed : 0u) + static_cast<uint32_t>(answered)) % 2u == 1u;
    if (tapButton(home ? run_canvas::kHomeButton : run_canvas::kPlayAgainButton)) {
      gameoverTapped_ = true;
      if (plan) ++plan->gameOvers;
    }
    return true;
  }

  RevivePopupController* revive = level->mRevivePopupController.get();
  GameManager* gm = GameManager::instance.get();
  if (buttons->isRevivePopupShown() && revive && revive->isOfferOpen() && !reviveTapped_) {
    if (popupSeenAt_ < 0.0f) popupSeenAt_ = now;
    const bool affordable = gm && gm->getTotalCandyCount() >= RevivePopupController::kReviveCandyPrice;
    // Short of candies: the countdown runs out by itself.
    if (affordable && now - popupSeenAt_ >= reviveDwell && tapButton(run_canvas::kReviveCandyButton)) reviveTapped_ = true;
  }
  return true;
}

bool Autopilot::misjudges(int obstacleId) const {
  if (!plan || plan->errorRate <= 0.0f) return false;
  // A hash of the seed and the id, as a fraction: no generator state, so the same obstacle is
  // misjudged on every look, and the game's own random numbers are left alone.
  uint64_t h = (static_cast<uint64_t>(plan->seed) << 32) ^ static_cast<uint32_t>(obstacleId);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 53) < static_cast<double>(plan->errorRate);
}

bool Autopilot::isOnPopup(const tw::UiElement& element) {
  for (const tw::Transform* t = &element.transform(); t; t = t->parent())
    if (t->gameObject().getComponent<tw::Animator>() && t->gameObject().getComponent<tw::CanvasGroup>() &&
        t->gameObject().tag() != "scene_loader" && t->gameObject().name() != "main_menu_panel")
      return true;
  return false;
}

void Autopilot::swipe(int dx, int dy) {
  TouchController* t = touch();
  swipeDetectListner* listener = t ? t->listener() : nullptr;
  if (!listener) return;
  if (dx < 0) listener->onSwipeLeft();
  else if (dx > 0) listener->onSwipeRight();
  else if (dy > 0) listener->onSwipeUp();
  else if (dy < 0) listener->onSwipeDown();
  ++swipes_;
  lastSwipeAt_ = tw::Time::time();
}

void Autopilot::update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (gm->mCurrentGameState == STATE::MAIN_MENU) return;  // the input hook taps through the menu
  const bool running = gm->mCurrentGameState == STATE::RUNNING;
  // Measured at the same point of every run: the start sequence just over.
  if (running && !runReported_) {
    runReported_ = true;
    reportResources(plan ? plan->gameOvers + 1 : 1, plan.get());
  }
  if (wasRunning_ && gm->mCurrentGameState == STATE::GAME_OVER) reportCrash();
  wasRunning_ = running;
  if (!running) return;
  // 1. A frozen run is a tutorial hint waiting for its swipe.
  if (tw::Time::timeScale() == 0.0f) {
    endTutorialFreeze();
    return;
  }
  CharacterBasicController* c = character();
  if (!c || !c->DoMoveCharacter()) return;
  if (c->characterCurrentPower != lastPower_) {
    lastPower_ = c->characterCurrentPower;
    tw::Log::info("Autopilot: power ", static_cast<int>(lastPower_), " in force from frame ", tw::Time::frameCount());
  }
  // 2. What lies ahead in each lane.
  look(*c);
  if (lastSwipeAt_ >= 0.0f && tw::Time::time() - lastSwipeAt_ < kSettleTime) return;
  // 3-4. Lanes first: a blocker outranks everything.
  const int target = chooseLane(*c);
  if (target != c->IndexX()) {
    swipe(target < c->IndexX() ? -1 : 1, 0);
    return;
  }
  // 5. Over or under what is ahead in this lane.
  verticalMove(*c);
}

void Autopilot::reportCrash() const {
  // What the bot last saw in its lane: the line a soak test reads to find out what went wrong.
  CharacterBasicController* c = character();
  if (!c) return;
  const glm::vec3 p = c->transform().position();
  std::string ahead;
  int shown = 0;
  for (const Sighting& s : lanes_[static_cast<size_t>(laneSlot(c->IndexX()))].ahead) {
    if (s.farZ < p.z - 1.0f || shown++ >= 3) continue;
    static const char* const kNeeds[] = {"jump", "slide", "run-up", "blocker"};
    ahead += tw::concat(" ", kNeeds[static_cast<int>(s.need)], " z ", s.nearZ, "..", s.farZ, " y ", s.bottom, "..", s.top);
  }
  tw::Log::info("Autopilot: crashed at ", p, " lane ", c->IndexX(), c->IsJumping() ? " jumping" : "",
                tw::Time::time() < slideEndsAt_ ? " sliding" : "", " speed ", c->getCurrentVelocity(), " ahead:", ahead);
}

bool Autopilot::endTutorialFreeze() {
  tw::GameObject* canvas = tw::GameObject::findWithTag(TutorialCanvasController::kTag);
  TutorialCanvasController* overlay = canvas ? canvas->getComponent<TutorialCanvasController>() : nullptr;
  tw::Animator* animator = overlay ? overlay->tutorialCanvasAnimator.get() : nullptr;
  if (!animator) return false;
  const std::string state = animator->currentStateName(0);
  if (state == "swipe_left") swipe(-1, 0);
  else if (state == "swipe_right") swipe(1, 0);
  else if (state == "swipe_up") swipe(0, 1);
  else if (state == "swipe_down") swipe(0, -1);
  else return false;
  ++tutorialsEnded_;
  // The swipe was carried out too: a slide taught here is under way.
  if (state == "swipe_down") slideEndsAt_ = tw::Time::time() + kSlideLength;
  return true;
}

void Autopilot::look(const CharacterBasicController& c) {
  laneOriginX_ = c.initialX;
  laneWidth_ = c.shiftPositioXOnEachSwipe;
  if (const tw::CharacterController* cc = c.mCharacterController.get()) radius_ = cc->radius;
  for (int lane = -1; lane <= 1; ++lane) scanLane(lane, c);
}

void Autopilot::scanLane(int lane, const CharacterBasicController& c) {
  Lane& out = lanes_[static_cast<size_t>(laneSlot(lane))];
  out.ahead.clear();
  out.candyDistance = -1.0f;
  const glm::vec3 feet = c.transform().position();
  const float x = laneOriginX_ + static_cast<float>(lane) * laneWidth_;
  const float speed = std::max(c.getCurrentVelocity(), 1.0f);
  const float endZ = feet.z + std::max(minimumLookAhead, speed * lookAheadTime);
  const tw::LayerMask obstacles = tw::Layers::mask({kRoadObstracleLayerName});

  // Each ray restarts past the far face of what it hit, so one ray sees a whole lane.
  for (float eye : kEyeHeights) {
    glm::vec3 from(x, feet.y + eye, feet.z - kBehind);
    for (int i = 0; i < kMaxHitsPerRay && from.z < endZ; ++i) {
      tw::RaycastHit hit;
      if (!tw::Physics::raycast(from, {0, 0, 1}, hit, endZ - from.z, obstacles)) break;
      const tw::Bounds b = hit.collider->bounds();
      from.z = std::max(b.max().z, hit.point.z) + 0.01f;
      const bool seen = std::any_of(out.ahead.begin(), out.ahead.end(),
                                    [&](const Sighting& s) { return s.collider == hit.collider; });
      if (seen || misjudges(hit.gameObject->instanceId())) continue;
      Sighting s;
      s.collider = hit.collider;
      s.nearZ = b.min().z;
      s.farZ = b.max().z;
      s.bottom = b.min().y;
      s.top = b.max().y;
      s.closingSpeed = speed;
      if (auto* motion = hit.gameObject->getComponentInParent<ObstracleMotionController>())
        s.closingSpeed += std::max(motion->Velocity(), 0.0f);
      s.ramp = hit.gameObject->compareTag("truck_ramp");
      s.wagon = hit.gameObject->compareTag("high_obstracle_required_ramp");
      classify(s, feet.y);
      out.ahead.push_back(s);
    }
  }
  std::sort(out.ahead.begin(), out.ahead.end(), [](const Sighting& a, const Sighting& b) { return a.nearZ < b.nearZ; });
  // A wagon straight after a ramp is run along on its roof.
  for (size_t i = 0; i + 1 < out.ahead.size(); ++i)
    if (out.ahead[i].ramp)
      for (size_t j = i + 1; j < out.ahead.size(); ++j)
        if (out.ahead[j].wagon && out.ahead[j].nearZ - out.ahead[i].farZ < kRampToRoof) out.ahead[j].need = Need::RunUp;

  // Candies and power-ups: trigger volumes on the pickup layer.
  const tw::LayerMask pickups = tw::Layers::mask({"pickup"});
  for (float eye : {0.6f, 1.4f}) {
    glm::vec3 from(x, feet.y + eye, feet.z);
    for (int i = 0; i < 4; ++i) {
      tw::RaycastHit hit;
      if (!tw::Physics::raycast(from, {0, 0, 1}, hit, candyLookAhead, pickups, tw::TriggerQuery::Collide)) break;
      tw::GameObject& o = *hit.gameObject;
      if (o.compareTag("candy") || o.compareTag("magnet") || o.compareTag("hammer") || o.compareTag("boost")) {
        const float d = hit.point.z - feet.z;
        if (out.candyDistance < 0.0f || d < out.candyDistance) out.candyDistance = d;
        break;
      }
      from.z = hit.collider->bounds().max().z + 0.01f;  // a tutorial trigger: look past it
    }
  }
}

void Autopilot::classify(Sighting& s, float feetY) const {
  if (s.ramp) {
    s.need = Need::RunUp;
  } else if (s.wagon) {
    s.need = Need::Blocker;  // unless a ramp leads onto it, settled once the lane is sorted
  } else if (s.bottom - feetY >= kSlideRoom) {
    s.need = Need::Slide;
  } else if (s.top - feetY <= 1.3f) {
    s.need = Need::Jump;
  } else {
    s.need = Need::Blocker;
  }
}

float Autopilot::firstBlockerTime(int lane, float z) const {
  for (const Sighting& s : lanes_[static_cast<size_t>(laneSlot(lane))].ahead) {
    if (s.farZ < z - radius_ || s.need != Need::Blocker) continue;
    const float gap = s.nearZ - (z + radius_);
    return gap <= 0.0f ? 0.0f : gap / s.closingSpeed;
  }
  return kNever;
}

bool Autopilot::wayAcrossClear(const CharacterBasicController& c, int from, int to) const {
  const glm::vec3 feet = c.transform().position();
  // Seconds per lane at the character's lateral speed, and the capsule's own width in seconds.
  const float perLane = c.horizontalSwipeVelocity > 0.0f ? laneWidth_ / c.horizontalSwipeVelocity : 1.0f;
  const float margin = (c.horizontalSwipeVelocity > 0.0f ? radius_ / c.horizontalSwipeVelocity : 0.0f) + 0.05f;
  const int steps = std::abs(to - from);
  const int dir = to > from ? 1 : -1;
  for (int k = 0; k <= steps; ++k) {
    // While the capsule is in the k-th lane of the way; in the last one until it has settled.
    const float inAt = k == 0 ? 0.0f : (static_cast<float>(k) - 0.5f) * perLane - margin;
    const float outAt = (static_cast<float>(k) + 0.5f) * perLane + margin;
    for (const Sighting& s : lanes_[static_cast<size_t>(laneSlot(from + k * dir))].ahead) {
      if (s.top <= feet.y + 0.05f) continue;  // below the capsule
      // A ramp's foot is low enough to step onto from the side; only its raised part is in the way.
      const float nearZ = s.ramp ? s.nearZ + (s.farZ - s.nearZ) * kRampFoot : s.nearZ;
      const float enter = (nearZ - feet.z - radius_) / s.closingSpeed;
      const float leave = (s.farZ - feet.z + radius_) / s.closingSpeed;
      if (enter < outAt && leave > inAt) return false;
    }
  }
  return true;
}

int Autopilot::chooseLane(const CharacterBasicController& c) const {
  const int current = c.IndexX();
  const float z = c.transform().position().z;
  float t[3];
  // Beyond a few seconds every lane is as good: then candies and the middle decide.
  for (int lane = -1; lane <= 1; ++lane) t[laneSlot(lane)] = std::min(firstBlockerTime(lane, z), 4.0f);
  const float here = t[laneSlot(current)];
  const auto& candy = [this](int lane) { return lanes_[static_cast<size_t>(laneSlot(lane))].candyDistance; };

  auto better = [&](int a, int b) {  // a is a better lane to be in than b
    const float ta = t[laneSlot(a)], tb = t[laneSlot(b)];
    if (ta != tb) return ta > tb;
    if ((candy(a) >= 0.0f) != (candy(b) >= 0.0f)) return candy(a) >= 0.0f;
    return std::abs(a) < std::abs(b);  // the middle leaves two ways out
  };

  if (here < laneChangeHorizon) {
    int best = current;
    for (int lane = -1; lane <= 1; ++lane) {
      if (lane == current || t[laneSlot(lane)] <= here || !wayAcrossClear(c, current, lane)) continue;
      if (best == current || better(lane, best)) best = lane;
    }
    return best;
  }

  // Safe where it is: one lane towards candies, or back to the middle, if that is as safe. Only
  // from the road: on a wagon roof the rays pass over the neighbouring wagons' tops.
  if (c.IsJumping() || c.transform().position().y > kOnTheRoad) return current;
  const float safeEnough = std::max(laneChangeHorizon * 2.0f, std::min(here, 3.0f));
  if (candy(current) >= 0.0f) return current;
  for (int lane : {current - 1, current + 1}) {
    if (lane < -1 || lane > 1 || candy(lane) < 0.0f) continue;
    if (t[laneSlot(lane)] >= safeEnough && wayAcrossClear(c, current, lane)) return lane;
  }
  if (current != 0 && t[laneSlot(0)] >= safeEnough && wayAcrossClear(c, current, 0)) return 0;
  return current;
}

bool Autopilot::jumpWindow(const CharacterBasicController& c, float h, float& up, float& down) const {
  const float end = c.yMotionCurveJump.lastKeyTime();
  up = -1.0f;
  down = -1.0f;
  for (float t = 0.0f; t <= end; t += 0.01f) {
    const float height = std::clamp(c.yMotionCurveJump.evaluate(t), 0.0f, 1.0f) * c.shiftPositioYOnEachSwipe;
    if (height < h) continue;
    if (up < 0.0f) up = t;
    down = t;
  }
  return up >= 0.0f;
}

bool Autopilot::verticalMove(const CharacterBasicController& c) {
  const glm::vec3 feet = c.transform().position();
  const float now = tw::Time::time();
  for (const Sighting& s : lanes_[static_cast<size_t>(laneSlot(c.IndexX()))].ahead) {
    if (s.farZ < feet.z - radius_ || s.top <= feet.y + 0.05f) continue;  // passed, or below us
    if (s.need == Need::RunUp) continue;
    if (s.need == Need::Blocker) return false;  // the lane logic deals with it
    const float enter = (s.nearZ - feet.z - radius_) / s.closingSpeed;
    const float leave = (s.farZ - feet.z + radius_) / s.closingSpeed;
    if (s.need == Need::Jump) {
      if (c.IsJumping()) return false;
      float up = 0.0f, down = 0.0f;
      if (!jumpWindow(c, s.top - feet.y + jumpClearance, up, down)) return false;
      // The last moment at which the jump is high enough when the capsule gets there.
      if (enter > up + tw::Time::deltaTime()) return false;
      swipe(0, 1);
      return true;
    }
    // Slide: low at once, for a second; a slide under way that lasts past the barrier will do.
    if (now < slideEndsAt_ && now + leave < slideEndsAt_ - 0.05f) return false;
    if (enter > kSlideLead) return false;
    if (now < slideEndsAt_) return false;  // the earlier slide's timer would stand us up again
    swipe(0, -1);
    slideEndsAt_ = now + kSlideLength;
    return true;
  }
  return false;
}

}  // namespace tarnwick
