/*
 * Keeps a rolling record of a run and plays its last moments back on the live scene objects.
 * lateUpdate() drives both halves: it calls record() while the game state is RUNNING and once more
 * at the crash, or applyShown() while a replay plays. update() only advances the replay clock and
 * looks for the tap or key that ends it. play() must save placements, the animator state and
 * component switches before the first applyShown() moves anything, because stop() restores from
 * them. Recording halts during playback, so the ring holds still while it is read.
 */
#include "src/game/replay/CrashReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/FollowCamera.h"
#include "src/player/TouchController.h"
#include "src/scenes/SchoolBusTemplate.h"
#include "src/ui/ButtonController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

// --- buffer ----------------------------------------------------------------------------------

void CrashReplayBuffer::clear() {
  // The interned state names stay, so an index handed out earlier still finds its name.
  head_ = count_ = swipeHead_ = swipeCount_ = 0;
}

// Reserves a slot without counting it: until commit() the frame is not visible to frame() or
// newest(). The slot may hold an old frame, so the caller has to set every field it relies on.
CrashReplayBuffer::Frame& CrashReplayBuffer::next() {
  if (count_ == kMaxFrames) {  // full: the oldest goes
    // With head_ 0 and count_ 512, head_ becomes 1 and count_ 511, and the slot returned is (1 +
    // 511) % 512 = 0, the one just given up.
    head_ = (head_ + 1) % kMaxFrames;
    --count_;
  }
  return frames_[static_cast<size_t>((head_ + count_) % kMaxFrames)];
}

void CrashReplayBuffer::commit() { ++count_; }

// Swipes need no separate commit. When the ring is full, the oldest swipe gives way to the new
// one.
void CrashReplayBuffer::addSwipe(double time, SwipeDir dir) {
  if (swipeCount_ == kMaxSwipes) {
    swipeHead_ = (swipeHead_ + 1) % kMaxSwipes;
    --swipeCount_;
  }
  swipes_[static_cast<size_t>((swipeHead_ + swipeCount_) % kMaxSwipes)] = {time, dir};
  ++swipeCount_;
}

// A linear search is enough for at most 32 names, and the index fits int8_t. Once the table is
// full a new name gets -1, which stateName() turns into an empty string and playback then leaves
// the animator alone.
int8_t CrashReplayBuffer::internState(const std::string& name) {
  for (int i = 0; i < stateCount_; ++i)
    if (states_[static_cast<size_t>(i)] == name) return static_cast<int8_t>(i);
  if (stateCount_ == kMaxStates) return -1;
  states_[static_cast<size_t>(stateCount_)] = name;
  return static_cast<int8_t>(stateCount_++);
}

const std::string& CrashReplayBuffer::stateName(int8_t index) const {
  static const std::string kNone;
  return index < 0 || index >= stateCount_ ? kNone : states_[static_cast<size_t>(index)];
}

// Must run after commit(), since the cut-off is measured from the newest frame. With the newest at
// 10.0 and 4 seconds kept, a frame at 5.9 goes and one at 6.0 stays.
void CrashReplayBuffer::trim(double seconds) {
  if (count_ == 0) return;
  const double from = newest().time - seconds;
  while (count_ > 1 && frame(0).time < from) {
    head_ = (head_ + 1) % kMaxFrames;
    --count_;
  }
  // Swipes are cut at the same time as the frames; both carry game clock times, so they compare
  // directly.
  while (swipeCount_ > 0 && swipe(0).time < from) {
    swipeHead_ = (swipeHead_ + 1) % kMaxSwipes;
    --swipeCount_;
  }
}

// --- recording -------------------------------------------------------------------------------

namespace {

ReplayPose poseOf(const tw::Transform& t) { return {t.position(), t.rotation()}; }

void setPose(tw::Transform& t, const ReplayPose& p) { t.setPositionAndRotation(p.position, p.rotation); }

// f = 0 gives a and f = 1 gives b. Positions blend in a straight line, rotations by slerp so the
// turn runs evenly.
ReplayPose mix(const ReplayPose& a, const ReplayPose& b, float f) {
  return {a.position + (b.position - a.position) * f, glm::slerp(a.rotation, b.rotation, f)};
}

// Without a GameManager this reports MAIN_MENU, so nothing is recorded and no crash is noted.
STATE currentState() {
  const GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
}

}  // namespace

void CrashReplay::start() {
  // Every swipe the run takes, with its time (the listener gets it first).
  if (LevelManager* level = mLevelManager.get())
    if (auto* touch = level->gameObject().getComponent<TouchController>()) {
      tw::Ref<CrashReplay> self(this);
      // The handler holds a Ref and checks it on each call rather than keeping a bare this. The
      // int sent by the event is cast straight to SwipeDir, so its values must follow the order of
      // that enum.
      touch->swiped.subscribe([self](int dir) {
        if (CrashReplay* r = self.get()) r->noteSwipe(static_cast<SwipeDir>(dir));
      });
    }
}

void CrashReplay::awake() {
  // Starting capacities only, so that the per-frame scratch list seldom has to allocate. play()
  // adds every obstacle row to saved_ and resolved_, which can grow beyond these sizes.
  nearScratch_.reserve(512);
  saved_.reserve(CrashReplayBuffer::kMaxItems + 4);
  resolved_.reserve(CrashReplayBuffer::kMaxItems * 4);
}

// Looked up anew on each call instead of being cached, so a character swapped by the spawner is
// picked up. Gives null when a link in the chain is missing, and callers check for that.
tw::GameObject* CrashReplay::characterObject() const {
  LevelManager* level = mLevelManager.get();
  if (!level || !level->mCharacterSpawnController) return nullptr;
  CharacterBasicController* c = level->mCharacterSpawnController->mCharacterBasicController.get();
  return c ? &c->gameObject() : nullptr;
}

tw::Animator* CrashReplay::characterAnimator() const {
  tw::GameObject* c = characterObject();
  return c ? c->getComponentInChildren<tw::Animator>() : nullptr;
}

void CrashReplay::noteSwipe(SwipeDir dir) {
  // Stamped with the same game clock as the frames, so arrowShown() can compare the two. Swipes
  // made outside a run or during a replay are dropped.
  if (currentState() == STATE::RUNNING && !playing_) buffer_->addSwipe(tw::Time::timeAsDouble(), dir);
}

// Fills one slot of the ring: character, camera, animator state, then nearby objects. It returns
// before next() when there is no level or character, so a full ring does not lose a frame for
// nothing.
void CrashReplay::record() {
  LevelManager* level = mLevelManager.get();
  tw::GameObject* character = characterObject();
  if (!level || !character) return;
  const double now = tw::Time::timeAsDouble();

  CrashReplayBuffer::Frame& f = buffer_->next();
  f.time = now;
  f.character = poseOf(character->transform());
  f.camera = poseOf(level->transform());
  // The slot may be a reused one, so the index is reset before the animator is asked; otherwise an
  // old state could remain.
  f.state = -1;
  if (tw::Animator* a = characterAnimator()) f.state = buffer_->internState(a->currentStateName(0));

  // Obstacle rows (their candies ride on them) and the bus, nearest the character first.
  const float z = f.character.position.z;
  nearScratch_.clear();
  if (tw::GameObject* parent = level->mObstracleTransform.get()) {
    const auto& children = parent->transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
      // Signed distance along z, positive ahead of the character. With the character at z = 100,
      // rows strictly between 88 and 145 are kept.
      const float dz = children[i]->position().z - z;
      if (dz > -kReachBehind && dz < kReachAhead && children[i]->gameObject().activeInHierarchy())
        nearScratch_.emplace_back(static_cast<int>(i), std::fabs(dz));
    }
  }
  int n = 0;
  // The search by name runs at most about once per game second, and only while no bus is held.
  // busLookup_ starts at -10, so the first call searches at once.
  if (now - busLookup_ > 1.0 && !bus_) {
    busLookup_ = now;
    bus_ = tw::GameObject::find(kSchoolBusTemplate);
  }
  // The bus takes the first slot, so a crowd of obstacle rows cannot push it out of the frame.
  if (tw::GameObject* bus = bus_.get()) f.items[static_cast<size_t>(n++)] = {bus->instanceId(), poseOf(bus->transform())};
  // 39 places remain with a bus and 40 without. nth_element moves the nearest rows to the front
  // without sorting them, which is enough because playback matches items by id, not by position in
  // the array.
  const int room = CrashReplayBuffer::kMaxItems - n;
  if (static_cast<int>(nearScratch_.size()) > room)
    std::nth_element(nearScratch_.begin(), nearScratch_.begin() + room, nearScratch_.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto& children = level->mObstracleTransform->transform().children();
  for (size_t i = 0; i < nearScratch_.size() && n < CrashReplayBuffer::kMaxItems; ++i) {
    const tw::Transform* t = children[static_cast<size_t>(nearScratch_[i].first)];
    f.items[static_cast<size_t>(n++)] = {t->gameObject().instanceId(), poseOf(*t)};
  }
  // Entries past itemCount may be left over from an older frame, so readers must stop at this
  // count.
  f.itemCount = static_cast<uint8_t>(n);
  buffer_->commit();
  buffer_->trim(kKeepSeconds);
  lastRecorded_ = now;
}

void CrashReplay::lateUpdate() {
  if (playing_) {
    // The shown moment is applied on each frame of the replay, including while it holds at the
    // end. Returning here also keeps replayed placements out of the recording.
    applyShown();
    return;
  }
  const STATE state = currentState();
  const double now = tw::Time::timeAsDouble();
  if (state == STATE::RUNNING) {
    if (!wasRunning_) {
      // A new stretch of running (the start, or after a revive): the old crash is not replayed.
      hasCrash_ = false;
    }
    // A gap of 1/128 s over the 4 s kept comes to 512 frames, the size of the ring. At 240 frames
    // per second a gap is about 0.0042 s, so every second frame is recorded.
    if (now - lastRecorded_ >= kMinFrameGap) record();
    wasRunning_ = true;
  } else if (wasRunning_ && state == STATE::GAME_OVER) {
    // The crash frame: kept whatever the gap, so the replay ends on it.
    record();
    hasCrash_ = buffer_->frameCount() > 0;
    crashTime_ = now;
    if (hasCrash_) {
      const ReplayPose& c = buffer_->newest().character;
      // The offset is turned with the character: 1 unit up and 0.6 forward. Unrotated at (2, 0,
      // 50), the marker goes to (2, 1, 50.6).
      impactPoint_ = c.position + c.rotation * glm::vec3(0.0f, 1.0f, 0.6f);
    }
    wasRunning_ = false;
  } else {
    // Any other state ends the stretch too. A crash is therefore noted only when GAME_OVER
    // directly follows RUNNING, and returning to RUNNING from elsewhere clears the earlier crash.
    wasRunning_ = false;
  }
}

// --- playback --------------------------------------------------------------------------------

double CrashReplay::shownTime() const {
  // Maps real seconds to recorded game time. For a crash at 20.0 the replay opens at 17.0, shows
  // 18.0 after 2 real seconds and reaches 20.0 after 6.
  const double shown = crashTime_ - kShowSeconds + static_cast<double>(playbackTime_) * kPlaybackSpeed;
  return std::min(shown, crashTime_);
}

bool CrashReplay::arrowShown(SwipeDir* dir) const {
  if (!playing_) return false;
  const double t = shownTime();
  // Searched from the newest back, so when two swipes fall within the window the later one is
  // drawn. Swipes still ahead of the shown time are passed over. The 0.45 game seconds last 0.9
  // real seconds at half speed; dir is left untouched when nothing is found.
  for (int i = buffer_->swipeCount() - 1; i >= 0; --i) {
    const CrashReplayBuffer::Swipe& s = buffer_->swipe(i);
    if (s.time <= t && t - s.time < kArrowSeconds) {
      if (dir) *dir = s.dir;
      return true;
    }
  }
  return false;
}

void CrashReplay::play() {
  LevelManager* level = mLevelManager.get();
  // Does nothing when a replay is already running, so the saved placements cannot be overwritten
  // with replayed ones.
  if (playing_ || !hasCrash_ || !level || buffer_->frameCount() == 0) return;
  playing_ = true;
  playbackTime_ = 0.0f;
  // Holds the number of the opening frame; update() ignores input in that frame.
  touchesAtStart_ = static_cast<int>(tw::Time::frameCount());
  tw::Log::info("Crash replay started: ", buffer_->frameCount(), " frames");

  // Everything the replay moves, as it is now, to put back at the end.
  saved_.clear();
  saved_.push_back({tw::Ref<tw::GameObject>(&level->gameObject()), poseOf(level->transform())});
  if (tw::GameObject* c = characterObject()) saved_.push_back({tw::Ref<tw::GameObject>(c), poseOf(c->transform())});
  resolved_.clear();
  // Each object is listed twice: by instanceId, so recorded items can be found again, and with its
  // present pose, so stop() can put it back. The Ref lets either list skip an object that has
  // since gone.
  auto resolve = [this](tw::GameObject* go) {
    resolved_.emplace_back(go->instanceId(), tw::Ref<tw::GameObject>(go));
    saved_.push_back({tw::Ref<tw::GameObject>(go), poseOf(go->transform())});
  };
  if (tw::GameObject* bus = bus_.get()) resolve(bus);
  if (tw::GameObject* parent = level->mObstracleTransform.get())
    for (tw::Transform* t : parent->transform().children()) resolve(&t->gameObject());

  // The child passes back through what it met: its capsule sits the replay out, so no candy or
  // power-up is taken twice.
  animatorState_.clear();
  if (tw::Animator* a = characterAnimator()) animatorState_ = a->currentStateName(0);
  if (tw::GameObject* c = characterObject()) {
    capsule_ = c->getComponent<tw::CharacterController>();
    // The earlier setting is remembered so that stop() does not switch on a capsule that was
    // already off.
    capsuleWasEnabled_ = capsule_ && capsule_->enabled();
    if (capsule_) capsule_->setEnabled(false);
  }
  // FollowCamera sits on the same object that placeCamera() moves, so it is switched off to keep
  // the two from competing for the transform.
  follow_ = level->gameObject().getComponent<FollowCamera>();
  followWasEnabled_ = follow_ && follow_->enabled();
  if (follow_) follow_->setEnabled(false);

  // The popup stands still behind the replay: its canvas stops stepping, and the countdown's
  // speed is held at 0 in case anything steps it regardless.
  if (ButtonController* b = level->mButtonController.get())
    if (tw::Animator* revive = b->mRevivePopupAnimator.get()) {
      countdownSpeed_ = revive->getFloat(ButtonController::kProgressBarSpeed);
      revive->setFloat(ButtonController::kProgressBarSpeed, 0.0f);
    }
  if (popupCanvas) popupCanvas->setActive(false);
  if (replayCanvas) replayCanvas->setActive(true);
  if (impactMarker3d) {
    impactMarker3d->transform().setPosition(impactPoint_);
    impactMarker3d->setActive(false);
  }
  // Shows the opening moment right away instead of waiting for the next lateUpdate().
  applyShown();
}

bool CrashReplay::holdsKeys() const { return playing_ || endedAtFrame_ == tw::Time::frameCount(); }

void CrashReplay::stop() {
  if (!playing_) return;
  playing_ = false;
  // Lets holdsKeys() stay true for the rest of this frame after playing_ has been cleared.
  endedAtFrame_ = tw::Time::frameCount();
  // Placements go back before the capsule and the follow camera are switched on, so both resume
  // from where the objects stood before the replay.
  for (const Saved& s : saved_)
    if (tw::GameObject* go = s.object.get()) setPose(go->transform(), s.pose);
  saved_.clear();
  resolved_.clear();
  // Only the state's name was saved, so the animator is told to play that state again on layer 0.
  if (tw::Animator* a = characterAnimator(); a && !animatorState_.empty()) a->play(animatorState_, 0);
  if (capsule_ && capsuleWasEnabled_) capsule_->setEnabled(true);
  if (follow_ && followWasEnabled_) follow_->setEnabled(true);
  if (LevelManager* level = mLevelManager.get())
    if (ButtonController* b = level->mButtonController.get())
      if (tw::Animator* revive = b->mRevivePopupAnimator.get())
        revive->setFloat(ButtonController::kProgressBarSpeed, countdownSpeed_);
  if (replayCanvas) replayCanvas->setActive(false);
  if (impactMarker3d) impactMarker3d->setActive(false);
  if (popupCanvas) popupCanvas->setActive(true);
  tw::Log::info("Crash replay ended");
}

void CrashReplay::update() {
  if (!playing_) return;
  // Real time: the game clock may stand still behind a popup.
  playbackTime_ = std::min(playbackTime_ + tw::Time::unscaledDeltaTime(), kEndHoldAt);
  if (static_cast<int>(tw::Time::frameCount()) == touchesAtStart_) return;  // the tap that opened it
  bool tapped = false;
  for (const tw::TouchEvent& e : tw::Input::touchEvents()) tapped |= e.phase == tw::TouchPhase::Began;
  using tw::Input;
  tapped |= Input::getKeyDown(tw::Key::Escape) || Input::getKeyDown(tw::Key::Return) ||
            Input::getKeyDown(tw::Key::Space) || Input::getPadButtonDown(tw::PadButton::A) ||
            Input::getPadButtonDown(tw::PadButton::B);
  if (tapped) stop();
}

// Poses the scene for shownTime() by blending the two recorded frames around it, then updates
// camera, arrow, marker and clock. It depends only on the buffer and the replay clock, so calling
// it twice for the same time does no harm.
void CrashReplay::applyShown() {
  const int count = buffer_->frameCount();
  if (count == 0) return;
  const double t = shownTime();
  // The two frames around the shown time (the last one at and after the crash).
  int i = count - 1;
  while (i > 0 && buffer_->frame(i - 1).time >= t) --i;
  // b is the first frame at or after the shown time and a the one before it. At the oldest frame
  // both are the same, and f becomes 1.
  const CrashReplayBuffer::Frame& b = buffer_->frame(i);
  const CrashReplayBuffer::Frame& a = i > 0 ? buffer_->frame(i - 1) : b;
  // With a at 10.00, b at 10.02 and 10.015 shown, f is 0.75. The test on the times also prevents a
  // division by zero.
  const float f = b.time > a.time ? static_cast<float>(std::clamp((t - a.time) / (b.time - a.time), 0.0, 1.0)) : 1.0f;

  ReplayPose character = mix(a.character, b.character, f);
  if (tw::GameObject* c = characterObject()) setPose(c->transform(), character);
  if (tw::Animator* anim = characterAnimator()) {
    // State names cannot be blended, so the nearer frame decides. An empty name or one this
    // animator lacks leaves the current animation running.
    const std::string& state = buffer_->stateName(f < 0.5f ? a.state : b.state);
    if (!state.empty() && anim->hasState(state)) anim->play(state, 0);
  }
  // An object found in both frames is blended; one that only b holds has just come within reach
  // and takes b's pose as it is. Objects missing from b are not moved in this step.
  for (int k = 0; k < b.itemCount; ++k) {
    const CrashReplayBuffer::Item& item = b.items[static_cast<size_t>(k)];
    ReplayPose pose = item.pose;
    for (int j = 0; j < a.itemCount; ++j)
      if (a.items[static_cast<size_t>(j)].id == item.id) pose = mix(a.items[static_cast<size_t>(j)].pose, item.pose, f);
    for (auto& [id, ref] : resolved_)
      if (id == item.id) {
        if (tw::GameObject* go = ref.get()) setPose(go->transform(), pose);
        break;
      }
  }
  placeCamera(character);

  // The arrow of a swipe from the moment it was made; the impact marked as the crash comes.
  SwipeDir dir = SwipeDir::Right;
  const bool showArrow = arrowShown(&dir);
  if (arrow) {
    arrow->gameObject().setActive(showArrow);
    // Indexed by SwipeDir, so the order here must stay Right, Left, Up, Down.
    static constexpr tw::Icon kIcons[] = {tw::Icon::ArrowRight, tw::Icon::ArrowLeft, tw::Icon::ArrowUp, tw::Icon::ArrowDown};
    arrow->icon = kIcons[static_cast<int>(dir)];
  }
  // Game seconds left until the crash, not below zero because shownTime() is capped there. The
  // marker appears for the last 0.5 of them, a full real second at half speed, and its scale
  // swings between 0.75 and 1.25.
  const double before = crashTime_ - t;
  if (impactMarker3d) {
    impactMarker3d->setActive(before < 0.5);
    const float pulse = 1.0f + 0.25f * std::sin(playbackTime_ * 9.0f);
    impactMarker3d->transform().setLocalScale(glm::vec3(pulse));
  }
  if (clockText) {
    char text[32];
    // The time left is shown as a negative number: 1.5 s before the crash reads "-1.5 s".
    std::snprintf(text, sizeof text, "%.1f s", -before);
    clockText->text = before <= 0.0 ? std::string("Crash!") : std::string(text);
  }
}

void CrashReplay::placeCamera(const ReplayPose& character) {
  LevelManager* level = mLevelManager.get();
  if (!level) return;
  // Raised, beside the road on the left (the bus keeps to the right lane), a little behind: the lanes, the child's jumps and the
  // obstacle ahead all read from the side.
  const glm::vec3 target = character.position + glm::vec3(0.0f, 0.8f, 3.0f);
  // Offsets follow the world axes, not the character's rotation, so a turning child does not swing
  // the view. For a character at (0, 0, 100) the eye is at (-8, 9, 95.5) and looks at (0, 0.8,
  // 103).
  const glm::vec3 eye = character.position + glm::vec3(-8.0f, 9.0f, -4.5f);
  level->transform().setPositionAndRotation(eye, glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
}

// --- building --------------------------------------------------------------------------------

CrashReplay& buildCrashReplay(LevelManager& level, tw::GameObject* popupCanvas) {
  namespace colour = theme::colour;
  namespace type = theme::type;
  auto& replay = level.gameObject().addComponent<CrashReplay>();
  // Has to be set before start() runs, because the swipe subscription is made through it.
  replay.mLevelManager = &level;
  replay.popupCanvas = popupCanvas;

  // Five above the popups' sort order, so the replay draws over them.
  tw::GameObject* canvas = theme::canvas("crash_replay_canvas", theme::metric::kPopupSortOrder + 5);
  // A clear sheet over the whole screen takes the tap that ends the replay, so nothing under it does.
  tw::GameObject* sheet = tw::ui::node("replay_sheet", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  sheet->getComponent<tw::RectTransform>()->stretch();
  sheet->addComponent<tw::Image>().color = glm::vec4(0.0f);
  theme::ribbon(canvas, "Replay", {0.5f, 0.0f}, {0.0f, 170.0f}, 620.0f);
  replay.clockText = &theme::text(canvas, "", {0.5f, 0.0f}, {0.0f, 330.0f}, {600.0f, 110.0f}, type::kTitle, colour::kWhite,
                                  tw::TextAlignment::Center, true, true);
  tw::GameObject* arrowNode = tw::ui::node("replay_arrow", canvas, {0.5f, 0.0f}, {0.0f, 520.0f}, {260.0f, 260.0f});
  auto& arrow = arrowNode->addComponent<tw::Image>();
  arrow.icon = tw::Icon::ArrowUp;
  arrow.color = colour::kBusYellow;
  // Lets a tap on the arrow through to the sheet beneath it.
  arrow.raycastTarget = false;
  arrowNode->setActive(false);
  replay.arrow = &arrow;
  theme::text(canvas, "Half speed - tap to go back", {0.5f, 1.0f}, {0.0f, -200.0f}, {900.0f, 80.0f}, type::kBody,
              colour::kWhite, tw::TextAlignment::Center, true, true);
  // Built hidden; play() and stop() switch it from here on.
  canvas->setActive(false);
  replay.replayCanvas = canvas;

  // The point of impact: a red ball that pulses in the world where the child hit.
  tw::GameObject* mark = tw::GameObject::create("crash_impact_mark");
  // Unlit keeps the red the same in any light, and the alpha of 0.55 leaves what is behind the
  // ball visible.
  auto material = std::make_shared<tw::Material>();
  material->baseColor = glm::vec4(0.95f, 0.15f, 0.12f, 0.55f);
  material->unlit = true;
  material->transparent = true;
  mark->addComponent<tw::MeshRenderer>(tw::Mesh::sphere(0.45f, 10, 16), material);
  mark->setActive(false);
  replay.impactMarker3d = mark;
  return replay;
}

}  // namespace tarnwick
