/*
 * Checks that the child can be seen: first that the lanes and his body fit the frame at several
 * window shapes, then that things in front of him fade, then both over long runs played by the
 * bot. The framing checks go through project, which turns world points into screen coordinates. In
 * the long runs watchRun steps the game and calls watchFrame after each step, which adds its
 * findings to a Watch for the test to judge. Screen size and scene options are global, so they are
 * set before a scene is built and put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "support/CharacterScene.h"
#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CameraFraming.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/ViewFade.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/SchoolBusTemplate.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/SchoolBusController.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;
using tarnwick::testing::GameHarness;
namespace shapes = tarnwick::track_shapes;

namespace {

struct Window {
  int width, height;
};
// Width over height runs from about 0.43 (1080x2520) to 1.78 (1920x1080). 540x960 and 1080x1920
// have the same shape, 0.5625, at two pixel sizes.
const std::vector<Window> kWindows = {{1080, 2520}, {540, 960}, {1080, 1920}, {1200, 1200}, {1920, 1080}};

// A point's place on screen: x and y from -1 to 1 when in view.
glm::vec3 project(const tw::Camera& camera, const glm::vec3& p) {
  const glm::vec4 clip = camera.viewProjection(tw::Screen::aspect()) * glm::vec4(p, 1.0f);
  // With w at or below zero the point is level with or behind the camera, and the divide could
  // mirror it into view. 99 lies far outside -1 to 1, so the callers count such a point as out of
  // view.
  if (clip.w <= 0.0f) return glm::vec3(99.0f);
  return glm::vec3(clip) / clip.w;
}

class CameraFrame : public ::testing::Test {
 protected:
  // The screen size outlives a test, so it is reset here, which runs even when an assertion has
  // ended the test early.
  void TearDown() override { tw::Screen::setSize(tw::Screen::kDefaultWidth, tw::Screen::kDefaultHeight); }
};

TEST_F(CameraFrame, AllThreeLanesFitAtTheChildsDepthFromTallPortraitToWideLandscape) {
  // The camera as framed behind a child in each lane, the road's lane edges at his depth and
  // his whole height in view, also when the follow lags by the most a two-lane change gives.
  constexpr float kLaneEdge = 4.5f, kLag = 3.7f, kChildHalf = 0.35f, kChildHeight = 1.8f;
  for (const Window& w : kWindows) {
    tw::Screen::setSize(w.width, w.height);
    GameHarness h;
    tw::GameObject* go = tw::GameObject::create("camera");
    auto& camera = go->addComponent<tw::Camera>();
    go->addComponent<CameraFraming>();
    const Framing f = CameraFraming::forAspect(tw::Screen::aspect());
    EXPECT_NEAR(camera.fieldOfView, f.fieldOfView, 1e-4f);
    for (float x : {-kLaneEdge, kLaneEdge}) {
      const glm::vec3 s = project(camera, {x, 0.0f, 0.0f});
      EXPECT_LE(std::abs(s.x), 1.0f) << w.width << "x" << w.height << " lane edge " << x;
    }
    for (float lag : {-kLag, kLag})
      for (float y : {0.0f, kChildHeight}) {
        // Takes his outer side, the one nearer the screen edge: a lag of 3.7 gives x = 3.7 + 0.35
        // = 4.05, and -3.7 gives -4.05, each at the feet and at the head.
        const glm::vec3 s = project(camera, {lag + (lag > 0 ? kChildHalf : -kChildHalf), y, 0.0f});
        EXPECT_LE(std::abs(s.x), 1.0f) << w.width << "x" << w.height << " lag " << lag;
        EXPECT_LE(std::abs(s.y), 1.0f) << w.width << "x" << w.height << " height " << y;
      }
  }
}

TEST_F(CameraFrame, WhatHidesTheChildFadesButWhatHeIsAboutToMeetStaysSolid) {
  CharacterScene s;
  registerTrackTemplates(s.engine().templates());
  s.gm().mCurrentGameState = STATE::PAUSED;  // everything holds still; the fades still run
  s.step();
  const glm::vec3 child = s.runner().transform().position();
  const glm::vec3 eye = tw::Camera::main()->transform().position();
  auto place = [&](std::string_view name, glm::vec3 at) {
    tw::GameObject* o = s.engine().templates().instantiate(name, at, glm::quat(1, 0, 0, 0));
    return o->getComponent<ViewFade>();
  };
  // The child runs towards +z with the camera behind him. A van ahead and one beside him must stay
  // solid, while a van behind him, a candy close to the eye and the bus must fade.
  ViewFade* ahead = place(shapes::kVan, child + glm::vec3(0.0f, 0.0f, 2.0f));
  ViewFade* between = place(shapes::kVan, child + glm::vec3(0.0f, 0.0f, -shapes::kVanLength - 1.0f));  // just passed
  ViewFade* beside = place(shapes::kVan, child + glm::vec3(6.0f, 0.0f, -2.0f));
  ViewFade* nearCamera = place(kCandyTemplate, eye + glm::vec3(1.0f, -1.0f, 0.5f));
  SchoolBusController* bus = placeSchoolBus(child.z - 3.0f, 3.0f);
  bus->transform().setPosition({child.x, bus->transform().position().y, child.z - 3.0f});
  ViewFade* around = bus->getComponent<ViewFade>();
  // Half a second lets the fades run to their end; the checks below expect the final opacity, not
  // a value on the way.
  s.advance(0.5f);
  EXPECT_EQ(ahead->alpha(), 1.0f);
  EXPECT_EQ(beside->alpha(), 1.0f);
  for (ViewFade* f : {between, nearCamera, around}) {
    EXPECT_FLOAT_EQ(f->alpha(), f->fadedAlpha) << f->gameObject().name();
    const tw::MeshRenderer* r = f->gameObject().getComponentInChildren<tw::MeshRenderer>();
    EXPECT_TRUE(r->material->transparent);
    EXPECT_FLOAT_EQ(r->material->baseColor.a, f->fadedAlpha);
  }
  // Out of the way again, it comes back on its own material.
  const auto shared = ahead->gameObject().getComponentInChildren<tw::MeshRenderer>()->material;
  between->transform().setPosition(child + glm::vec3(-6.0f, 0.0f, 4.0f));
  s.advance(0.5f);
  EXPECT_EQ(between->alpha(), 1.0f);
  EXPECT_FALSE(between->gameObject().getComponentInChildren<tw::MeshRenderer>()->material->transparent);
  EXPECT_EQ(ahead->gameObject().getComponentInChildren<tw::MeshRenderer>()->material, shared);
}

// What a long run showed, frame by frame.
struct Watch {
  int frames = 0;
  int outOfView = 0;
  int hidden = 0;
  int clearedByFade = 0;  // frames in which something faded stood in the sight lines
  std::string firstFault;
  // Keeps the first message alone, since one fault can repeat over many frames and the earliest
  // tells where it began.
  void fault(const std::string& what) {
    if (firstFault.empty()) firstFault = what;
  }
};

// Follows the chain from the tagged camera afresh at each call, because watchRun reloads the scene
// and a kept pointer would go stale. A gap at any link gives null, and watchFrame then skips the
// frame without counting it.
CharacterBasicController* liveChild() {
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  LevelManager* level = cam ? cam->getComponent<LevelManager>() : nullptr;
  CharacterSpawnController* spawn = level ? level->mCharacterSpawnController.get() : nullptr;
  return spawn ? spawn->getCharacterBasicController() : nullptr;
}

void watchFrame(Watch& w, bool checkRoad) {
  tw::Camera* camera = tw::Camera::main();
  CharacterBasicController* child = liveChild();
  if (!camera || !child || !child->mCharacterController) return;
  ++w.frames;
  const tw::Bounds b = child->mCharacterController->bounds();
  const glm::vec3 eye = camera->transform().position();
  const std::string when = tw::concat(" at frame ", tw::Time::frameCount(), " child ", b.center);

  // Fully in view: every corner of his bounds.
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose max or min for x, y and z: i = 5 (binary 101) is max x, min y,
    // max z.
    const glm::vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
    const glm::vec3 s = project(*camera, corner);
    if (std::abs(s.x) > 1.0f || std::abs(s.y) > 1.0f) {
      ++w.outOfView;
      w.fault(tw::concat("out of view: corner at screen ", s, when));
      break;
    }
  }

  // Unobstructed: no solid triangle on a sight line from the camera to him.
  bool hidden = false, faded = false;
  for (tw::MeshRenderer* r : tw::RenderRegistry<tw::MeshRenderer>::all()) {
    if (!r->visible || !r->mesh) continue;
    tw::GameObject& o = r->gameObject();
    // His own meshes stand at the end of the sight lines and would otherwise count as hiding him.
    if (o.getComponentInParent<CharacterBasicController>() == child) continue;
    // The road and its street are checked now and then: they are large, and lie beneath him.
    if (!checkRoad && o.transform().root()->gameObject().layer() == kLayerRoad) continue;
    // A candy or power-up touching him is being picked up this frame, not hiding him.
    if (o.getComponentInParent<ViewFade>() && o.getComponentInParent<ViewFade>()->gameObject().layer() == kLayerPickup) {
      // Boxes that overlap or just touch on all three axes count as contact; a pickup farther off
      // is tested like other objects.
      const tw::Bounds pb = r->worldBounds();
      if (glm::all(glm::lessThanEqual(b.min(), pb.max())) && glm::all(glm::lessThanEqual(pb.min(), b.max()))) continue;
    }
    // Blended and at half opacity or less counts as clear; a fade still above 0.5 is treated as
    // solid.
    const bool seeThrough = r->material && r->material->transparent && r->material->baseColor.a <= 0.5f;
    for (const glm::vec3& p : ViewFade::sightPoints(b, 0.0f)) {
      if (!ViewFade::segmentHitsRenderer(*r, eye, p)) continue;
      if (seeThrough) {
        faded = true;
        continue;
      }
      if (!hidden) {
        const ViewFade* fade = o.getComponentInParent<ViewFade>();
        w.fault(tw::concat("hidden by ", fade ? fade->gameObject().name() : o.transform().root()->gameObject().name(), "/",
                           o.name(), " (opacity ", fade ? fade->alpha() : 1.0f, ") at ", fade ? fade->transform().position() : glm::vec3(0.0f),
                           " camera ", eye, when));
      }
      hidden = true;
      // Leaves the loop over sight points, not the one over renderers, so a faded object later in
      // the list is still noticed. One frame can count both as hidden and as cleared by a fade.
      break;
    }
  }
  w.hidden += hidden ? 1 : 0;
  w.clearedByFade += faded ? 1 : 0;
}

// The whole game as the app opens it, the bot playing, restarted after every game over.
Watch watchRun(uint32_t seed, Window window, float seconds) {
  tw::Screen::setSize(window.width, window.height);
  GameHarness h(seed);
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  Watch w;
  const int frames = static_cast<int>(seconds / h.frameStep());
  int overFor = 0;
  for (int i = 0; i < frames; ++i) {
    // Loads on the first pass, then again once 121 frames in a row have ended in GAME_OVER; a
    // frame in another state sets the count back to zero. The bot is created after the load, one
    // for each new scene.
    if (i == 0 || overFor > 120) {
      h.loadScene(1);
      tw::GameObject::create("autopilot")->addComponent<Autopilot>();
      overFor = 0;
    }
    h.step();
    watchFrame(w, i % 60 == 0);
    const GameManager* gm = GameManager::instance.get();
    overFor = gm && gm->mCurrentGameState == STATE::GAME_OVER ? overFor + 1 : 0;
  }
  gameSceneOptions() = saved;
  return w;
}

TEST_F(CameraFrame, ALongRunKeepsTheChildInViewAndUnobstructedEveryFrame) {
  struct Case {
    uint32_t seed;
    Window window;
    float seconds;
  };
  const std::vector<Case> cases = {{4, {540, 960}, 300.0f}, {5, {1080, 2520}, 90.0f}, {6, {1920, 1080}, 90.0f}};
  for (const Case& c : cases) {
    const Watch w = watchRun(c.seed, c.window, c.seconds);
    const std::string where = tw::concat(c.window.width, "x", c.window.height, ": ", w.firstFault);
    // Guards against an empty pass: if the child were never found, no fault would be counted
    // either. A 90 s run needs more than 4500 examined frames.
    EXPECT_GT(w.frames, static_cast<int>(c.seconds * 50.0f)) << where;
    EXPECT_EQ(w.outOfView, 0) << where;
    EXPECT_EQ(w.hidden, 0) << where;
    // Things did stand in the way (the bus at the least) and were faded clear.
    EXPECT_GT(w.clearedByFade, 0) << where;
  }
}

}  // namespace
