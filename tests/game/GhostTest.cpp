// The daily run's ghost: its stored form, the recorder on a real run, and the runner beside a
// later attempt, which must leave that attempt exactly as it would be without it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRecords.h"
#include "src/game/daily/DailyRun.h"
#include "src/game/daily/Ghost.h"
#include "src/game/replay/CrashReplay.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "src/scenes/RunnerTemplate.h"
#include "src/scenes/VehicleTemplates.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// A run of 60 s: lane changes, jumps and a slide, a turn of the root, state changes, and one
// jump along the road bigger than a short step holds.
GhostTrack sampleTrack(int samples = 601) {
  GhostTrack t;
  t.characterTemplate = kRunnerTemplate;
  t.animatorCount = 2;
  const uint8_t run = t.internState("run");
  const uint8_t jump = t.internState("jump");
  for (int k = 0; k < samples; ++k) {
    GhostSample s;
    const float time = k * GhostTrack::kSampleInterval;
    s.position = {3.0f * std::sin(time * 0.7f), std::max(0.0f, 2.1f * std::sin(time * 2.0f)), 40.0f + 11.5f * time};
    if (k == 300) s.position.z += 90.0f;  // a revive's jump ahead
    s.rotation = glm::angleAxis(glm::radians(10.0f * std::sin(time)), glm::vec3(0, 1, 0));
    s.states = {k % 37 < 5 ? jump : run, GhostSample::kNoState, GhostSample::kNoState, GhostSample::kNoState};
    t.samples.push_back(s);
  }
  return t;
}

std::string sampleBlob() { return encodeGhost(sampleTrack(40)); }

TEST(GhostCodec, RoundTripKeepsPlacementsWithinQuantisationAndTheNames) {
  const GhostTrack in = sampleTrack();
  const std::string bytes = encodeGhost(in);
  ASSERT_FALSE(bytes.empty());
  std::optional<GhostTrack> out = decodeGhost(bytes);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->characterTemplate, in.characterTemplate);
  EXPECT_EQ(out->animatorCount, in.animatorCount);
  EXPECT_EQ(out->stateNames, in.stateNames);
  ASSERT_EQ(out->samples.size(), in.samples.size());
  for (size_t k = 0; k < in.samples.size(); ++k) {
    const GhostSample& a = in.samples[k];
    const GhostSample& b = out->samples[k];
    // Half of 1/512 unit on each axis, and z does not drift over the run.
    EXPECT_LE(std::fabs(a.position.x - b.position.x), 0.001f) << k;
    EXPECT_LE(std::fabs(a.position.y - b.position.y), 0.001f) << k;
    EXPECT_LE(std::fabs(a.position.z - b.position.z), 0.001f) << k;
    const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a.rotation, b.rotation)))));
    EXPECT_LT(angle, 0.3f) << k;
    EXPECT_EQ(a.states[0], b.states[0]) << k;
    EXPECT_EQ(b.states[1], GhostSample::kNoState);
  }
  // Encoding what was decoded gives the same bytes: nothing is lost a second time.
  EXPECT_EQ(encodeGhost(*out), bytes);
}

TEST(GhostCodec, RefusesMalformedDataWithALogLine) {
  const std::string good = sampleBlob();
  ASSERT_TRUE(decodeGhost(good));
  // Offsets in the blob of sampleTrack: magic 0-3, version 4, rate 5, name length 6 ("runner" 7-12),
  // animators 13, states 14, "run" 15-18, "jump" 19-23, count 24-25, then the first sample:
  // flags 26, its z step as i16 27-28, the two animators' states 29-30.
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", "", "truncated header"},
      {"wrong magic", with(0, "PNG!"), "wrong magic"},
      {"newer version", with(4, "\x02"), "unknown version 2"},
      {"other sample rate", with(5, "\x1e"), "unknown sample rate 30"},
      {"name longer than the data", good.substr(0, 6) + "\x30" + "runner", "truncated header"},
      {"name with a space", with(7, " "), "bad character name"},
      {"five animators", with(13, "\x05"), "too many animators 5"},
      {"state index past the table", with(29, "\x07"), "state out of range 7"},
      {"no samples", with(24, std::string("\0\0", 2)), "absurd sample count 0"},
      {"absurd count", with(24, "\xff\xff"), "absurd sample count 65535"},
      {"more samples than bytes", with(24, std::string("\xe8\x03", 2)), "truncated samples"},
      {"unknown flag", with(26, "\x40"), "unknown sample flags 64"},
      {"not a rotation", with(26, std::string("\x09\x00\x50\xff\xff\xff\x3f", 7)), "not a rotation"},
      {"a byte too many", good + "x", "bytes after the last sample 1"},
  };
  for (const Case& c : cases) {
    tw::LogCapture log;
    EXPECT_FALSE(decodeGhost(c.bytes)) << c.what;
    EXPECT_TRUE(log.containsSubstring(std::string("Ghost refused: ") + c.reason)) << c.what << ": " << (log.texts().empty() ? "" : log.texts().back());
  }
  // Cut anywhere, it is refused, never read past its end.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(decodeGhost(std::string_view(good).substr(0, n))) << n;
}

TEST(GhostCodec, WillNotStoreATrackItCannotReadBack) {
  GhostTrack nan = sampleTrack(10);
  nan.samples[4].position.x = std::nanf("");
  GhostTrack tooLong = sampleTrack(GhostTrack::kMaxSamples + 1);
  GhostTrack empty = sampleTrack(0);
  // Past 32768 units a float no longer holds every stored step: it would not read back.
  GhostTrack far = sampleTrack(10);
  far.samples[9].position.z = 40000.0f;
  for (const GhostTrack* t : {&nan, &tooLong, &empty, &far}) {
    tw::LogCapture log;
    EXPECT_TRUE(encodeGhost(*t).empty());
    EXPECT_TRUE(log.containsSubstring("Ghost not stored: "));
  }
}

// The largest ghost the format can hold: ten minutes in which every part of every sample changes,
// with the longest names. The day's records must keep it, or a long best run loses its ghost.
TEST(GhostCodec, TheLargestGhostFitsTheDaysRecords) {
  GhostTrack worst;
  worst.characterTemplate = std::string(GhostTrack::kMaxNameLength, 'c');
  worst.animatorCount = GhostTrack::kMaxAnimators;
  for (int i = 0; i < GhostTrack::kMaxStates; ++i)
    worst.stateNames.push_back(std::string(GhostTrack::kMaxNameLength - 2, 's') + std::to_string(10 + i));
  float z = 0;
  for (int k = 0; k < GhostTrack::kMaxSamples; ++k) {
    GhostSample s;
    z += k % 2 ? 3.0f : 0.5f;  // the step changes by more than a byte holds every sample
    s.position = {k % 2 ? -2.5f : 2.5f, k % 2 ? 1.5f : 0.0f, z};
    s.rotation = glm::angleAxis(0.01f * static_cast<float>(k), glm::normalize(glm::vec3(1, 2, 3)));
    for (size_t a = 0; a < s.states.size(); ++a) s.states[a] = static_cast<uint8_t>((k + static_cast<int>(a)) % 2 ? a : a + 4);
    worst.samples.push_back(s);
  }
  const std::string bytes = encodeGhost(worst);
  ASSERT_FALSE(bytes.empty());
  EXPECT_GT(bytes.size(), 16u * 1024u);
  EXPECT_LE(bytes.size(), DailyRecords::kMaxGhostBytes);
  tarnwick::testing::GameHarness h;
  DailyRecords records;
  const DailyDate d = *DailyDate::parse("2026-12-24");
  EXPECT_TRUE(records.offerAttempt(d, 100, bytes));
  EXPECT_EQ(records.ghost(d), bytes);
}

// The game scene with a plain road (no obstacles), the run RUNNING from the first frame.
class PlainRun {
 public:
  PlainRun() {
    h.store().setInt("tutorial_shown", 30);
    h.registerGame();
    saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{true, false, false};
    h.loadScene(1);
    h.step();
    level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  }
  ~PlainRun() {
    gameSceneOptions() = saved;
    tw::Time::setTimeScale(1.0f);
  }
  GameHarness h;
  GameSceneOptions saved;
  LevelManager* level = nullptr;
};

TEST(GhostRunner, StandsWhereTheTrackWasAtTheRunTimeAndTouchesNothing) {
  PlainRun r;
  // Lane to lane every sample, so a placement between samples is plainly interpolated.
  GhostTrack t;
  t.characterTemplate = kRunnerTemplate;
  for (int k = 0; k < 21; ++k) {
    GhostSample s;
    s.position = {k % 2 ? 3.0f : -3.0f, 0.0f, 2.0f * static_cast<float>(k)};
    t.samples.push_back(s);
  }
  GhostRunner* runner = addGhostRunner(*r.level, encodeGhost(t));
  ASSERT_TRUE(runner);
  tw::GameObject* ghost = runner->ghostObject();
  ASSERT_TRUE(ghost);

  // Nothing of the copy that could touch the run is left, and nothing finds it as the player.
  r.h.step();
  EXPECT_TRUE(ghost->getComponentsInChildren<tw::Collider>(true).empty());
  EXPECT_TRUE(ghost->getComponentsInChildren<CharacterBasicController>(true).empty());
  EXPECT_EQ(tw::GameObject::findWithTag("character"), &r.level->mCharacterSpawnController->mCharacterBasicController->gameObject());
  std::vector<tw::MeshRenderer*> renderers = ghost->getComponentsInChildren<tw::MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  for (tw::MeshRenderer* m : renderers) EXPECT_TRUE(m->material && m->material->transparent);

  // 0.25 s of run time: a quarter of the way from sample 2 to sample 3 is past.
  const double target = 0.25;
  while (runner->runTime() + 1e-9 < target) r.h.step();
  const double at = runner->runTime();
  const double f = at * 10.0 - 2.0;
  EXPECT_NEAR(ghost->transform().position().x, -3.0 + 6.0 * f, 1e-2);
  EXPECT_NEAR(ghost->transform().position().z, 2.0 * at * 10.0, 1e-2);
  EXPECT_TRUE(runner->visible());

  // Paused, the run clock stands and so does the ghost.
  const glm::vec3 before = ghost->transform().position();
  r.level->onPauseGame();
  r.h.step(30);
  EXPECT_DOUBLE_EQ(runner->runTime(), at);  // not a frame of it counted
  EXPECT_EQ(ghost->transform().position(), before);
  r.level->onResumeGame();

  // Past the end of the recording it fades out where it crashed, over a mark.
  r.h.advance(t.duration() - static_cast<float>(runner->runTime()) + 0.2f);
  EXPECT_TRUE(runner->crashMark() && runner->crashMark()->activeSelf());
  EXPECT_LT(runner->presence(), 1.0f);
  EXPECT_NEAR(ghost->transform().position().z, t.samples.back().position.z, 1e-3);
  r.h.advance(GhostRunner::kFadeOutSeconds);
  EXPECT_FALSE(runner->visible());
}

TEST(GhostRunner, EveryCharacterMakesAGhostThatOnlyDraws) {
  PlainRun r;
  for (const char* name : {kRunnerTemplate, kOneWheelTemplate, kScooterTemplate, kSkateboardTemplate, kAeroplaneTemplate,
                           kCarTemplate}) {
    GhostTrack t = sampleTrack(20);
    t.characterTemplate = name;
    GhostRunner* runner = addGhostRunner(*r.level, encodeGhost(t));
    ASSERT_TRUE(runner) << name;
    r.h.step(3);
    tw::GameObject* ghost = runner->ghostObject();
    EXPECT_TRUE(ghost->getComponentsInChildren<tw::Collider>(true).empty()) << name;
    EXPECT_TRUE(ghost->getComponentsInChildren<tw::AudioSource>(true).empty()) << name;
    EXPECT_TRUE(ghost->getComponentsInChildren<tw::ParticleSystem>(true).empty()) << name;
    EXPECT_FALSE(ghost->getComponentsInChildren<tw::Animator>(true).empty()) << name;
    EXPECT_TRUE(runner->visible()) << name;
    tw::GameObject::destroy(runner);
    r.h.step(2);
    EXPECT_FALSE(tw::GameObject::find("daily_ghost")) << name << ": the ghost goes with its runner";
  }
}

TEST(GhostRunner, StandsAsideWhileTheCrashReplayPlays) {
  PlainRun r;
  GhostRunner* runner = addGhostRunner(*r.level, encodeGhost(sampleTrack(200)));
  ASSERT_TRUE(runner);
  r.h.advance(2.0f);
  r.level->onGameOver();
  r.h.step();
  auto* replay = r.level->gameObject().getComponent<CrashReplay>();
  ASSERT_TRUE(replay && replay->hasCrash());
  EXPECT_TRUE(runner->visible());
  replay->play();
  r.h.step(10);
  EXPECT_FALSE(runner->visible());
  replay->stop();
  r.h.step();
  EXPECT_TRUE(runner->visible());
}

TEST(GhostRunner, AnUnknownCharacterShowsNoGhost) {
  PlainRun r;
  GhostTrack t = sampleTrack(5);
  t.characterTemplate = "no_such_vehicle";
  tw::LogCapture log;
  EXPECT_EQ(addGhostRunner(*r.level, encodeGhost(t)), nullptr);
  EXPECT_TRUE(log.containsSubstring("Ghost: no character \"no_such_vehicle\""));
  EXPECT_EQ(addGhostRunner(*r.level, "garbage"), nullptr);
  r.h.step(5);
}

// A run of the real track with the bot playing, from the start sequence on, optionally with a
// recorder and a ghost; what the run did is returned.
struct PlayedRun {
  int score = 0;
  int candies = 0;
  glm::vec3 child{0.0f};
  std::vector<std::string> patterns;  // every row the generator laid, in order
  std::string ghost;                  // the recording, when one was made
  float ghostGap = -1.0f;             // largest distance seen between child and ghost
  bool ghostSeen = false;
};

PlayedRun playRun(uint32_t seed, float seconds, bool record, const std::string& ghost) {
  GameHarness h{seed};
  h.store().setInt("tutorial_shown", 30);
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  registerGame(h.engine(), options);
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  h.loadScene(1);
  h.step();
  auto* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  GhostRecorder* recorder = record ? &addGhostRecorder(*level) : nullptr;
  GhostRunner* runner = ghost.empty() ? nullptr : addGhostRunner(*level, ghost);
  if (!ghost.empty()) {
    EXPECT_TRUE(runner);
  }
  PlayedRun out;
  const int frames = static_cast<int>(seconds / h.frameStep());
  for (int i = 0; i < frames; ++i) {
    h.step();
    CharacterBasicController* c = level->mCharacterSpawnController->getCharacterBasicController();
    if (runner && c && runner->visible() && runner->presence() >= 1.0f &&
        GameManager::instance->mCurrentGameState == STATE::RUNNING) {
      out.ghostSeen = true;
      out.ghostGap = std::max(out.ghostGap, glm::distance(c->transform().position(), runner->ghostObject()->transform().position()));
    }
  }
  gameSceneOptions() = saved;
  out.score = level->getGameStat().score;
  out.candies = level->getGameStat().candyCount;
  out.child = level->mCharacterSpawnController->getCharacterBasicController()->transform().position();
  for (const std::string& line : h.log().texts())
    if (line.rfind("Render new obstracle", 0) == 0) out.patterns.push_back(line);
  if (recorder) out.ghost = encodeGhost(recorder->finished());
  tw::Time::setTimeScale(1.0f);
  return out;
}

TEST(GhostRunner, NeverChangesTheRunItRacesAndFollowsTheRecordedPath) {
  // The ghost of this very run races it: it is where the child is at every moment, the closest a
  // ghost can come to getting in the way.
  const PlayedRun first = playRun(5, 40.0f, true, {});
  ASSERT_FALSE(first.ghost.empty());
  EXPECT_GT(first.score, 100);
  EXPECT_GT(first.patterns.size(), 3u);
  const PlayedRun again = playRun(5, 40.0f, false, first.ghost);
  EXPECT_EQ(again.score, first.score);
  EXPECT_EQ(again.candies, first.candies);
  EXPECT_EQ(again.patterns, first.patterns);
  EXPECT_EQ(again.child, first.child);
  ASSERT_TRUE(again.ghostSeen);
  // Between samples the ghost cuts the corners of lane changes and jumps a little.
  EXPECT_LT(again.ghostGap, 0.5f);

  // The ghost of another day's run goes its own way, through this track's candies and rows.
  const PlayedRun elsewhere = playRun(9, 40.0f, true, {});
  ASSERT_NE(elsewhere.patterns, first.patterns);
  const PlayedRun raced = playRun(5, 40.0f, false, elsewhere.ghost);
  EXPECT_EQ(raced.score, first.score);
  EXPECT_EQ(raced.candies, first.candies);
  EXPECT_EQ(raced.patterns, first.patterns);
  EXPECT_EQ(raced.child, first.child);
  EXPECT_TRUE(raced.ghostSeen);
}

TEST(GhostRecorder, CountsOnlyRunningTimeAndEndsAtTheCrash) {
  PlainRun r;
  GhostRecorder& rec = addGhostRecorder(*r.level);
  r.h.advance(1.0f);
  r.level->onPauseGame();
  r.h.step(60);
  r.level->onResumeGame();
  r.h.advance(1.0f);
  // Two seconds of running, whatever stood between: 21 samples from run time 0 to 2.
  EXPECT_NEAR(rec.runTime(), 2.0, 2.0 * r.h.frameStep());
  EXPECT_NEAR(static_cast<int>(rec.track().samples.size()), 21, 1);
  EXPECT_EQ(rec.track().characterTemplate, kRunnerTemplate);
  EXPECT_GT(rec.track().animatorCount, 0);
  r.level->onGameOver();
  r.h.step();
  const tw::Transform& child = r.level->mCharacterSpawnController->getCharacterBasicController()->transform();
  const GhostTrack done = rec.finished();
  EXPECT_EQ(done.samples.size(), rec.track().samples.size() + 1);
  EXPECT_NEAR(glm::distance(done.samples.back().position, child.position()), 0.0f, 1e-4f);
  // The samples follow the child along the road, 1/10 s apart.
  for (size_t k = 1; k < rec.track().samples.size(); ++k)
    EXPECT_GT(rec.track().samples[k].position.z, rec.track().samples[k - 1].position.z);
}

// Attempts at one day's run in one launch: each loads the game scene afresh, runs through the
// start sequence and `seconds` of running with the hammer (straight on, through whatever comes),
// then crashes for good and reaches the game-over popup, where the day's records are offered it.
class DailyAttempts {
 public:
  DailyAttempts() {
    h.store().setInt("tutorial_shown", 30);
    tw::LaunchOptions options = h.launchOptions();
    options.daily = date;
    registerGame(h.engine(), options);
    saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{};
  }
  ~DailyAttempts() {
    gameSceneOptions() = saved;
    tw::Time::setTimeScale(1.0f);
  }
  struct Attempt {
    int score = 0;
    bool raced = false;                // a ghost ran beside it
    float ghostGap = -1.0f;            // largest distance between child and ghost while both ran
    float ghostTravel = 0.0f;          // how far along the road the ghost went
  };
  Attempt attempt(float seconds) {
    h.loadScene(1);
    h.step();
    auto* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    auto* ghost = level->gameObject().getComponent<DailyGhost>();
    EXPECT_TRUE(DailyRun::active() && ghost && ghost->recorder());
    Attempt out;
    GhostRunner* runner = ghost ? ghost->runner() : nullptr;
    out.raced = runner != nullptr;
    float firstZ = 0.0f;
    bool seen = false;
    EXPECT_TRUE(h.stepUntil([] { return GameManager::instance->mCurrentGameState == STATE::RUNNING; }, 60 * 10));
    const int frames = static_cast<int>(seconds / h.frameStep());
    for (int i = 0; i < frames; ++i) {
      CharacterBasicController* c = level->mCharacterSpawnController->getCharacterBasicController();
      c->characterCurrentPower = CharacterBasicController::POWER::HAMMER;
      h.step();
      if (runner && runner->visible() && runner->runTime() < runner->track().duration()) {
        const glm::vec3 g = runner->ghostObject()->transform().position();
        if (!seen) firstZ = g.z;
        seen = true;
        out.ghostTravel = g.z - firstZ;
        if (runner->presence() >= 1.0f) out.ghostGap = std::max(out.ghostGap, glm::distance(g, c->transform().position()));
      }
    }
    level->getGameStat().hasRevived = true;  // no revive: this crash ends the attempt
    level->onGameOver();
    h.advance(LevelManager::kGameOverDelayAfterRevive + 0.2f);
    EXPECT_TRUE(level->mDailyRun->offered());
    out.score = level->getGameStat().score;
    return out;
  }
  std::optional<std::string> storedGhost() const { return DailyRecords().ghost(date); }

  GameHarness h;
  DailyDate date = *DailyDate::parse("2026-12-24");
  GameSceneOptions saved;
};

TEST(DailyGhost, ASecondAttemptRacesTheFirstAndOnlyABetterOneReplacesIt) {
  DailyAttempts day;
  const DailyAttempts::Attempt first = day.attempt(8.0f);
  EXPECT_FALSE(first.raced) << "the day's first attempt has nobody to race";
  EXPECT_EQ(DailyRecords().bestScore(day.date), first.score);
  const std::optional<std::string> firstGhost = day.storedGhost();
  ASSERT_TRUE(firstGhost);
  const std::optional<GhostTrack> firstTrack = decodeGhost(*firstGhost);
  ASSERT_TRUE(firstTrack);
  EXPECT_NEAR(firstTrack->duration(), 8.0f, 0.25f);

  // Same day, same track, same straight run: the ghost goes where the first child went, beside
  // this one all the way, and this shorter attempt leaves the day's best and ghost alone.
  const DailyAttempts::Attempt worse = day.attempt(4.0f);
  EXPECT_TRUE(worse.raced);
  EXPECT_GT(worse.ghostTravel, 30.0f);
  EXPECT_GE(worse.ghostGap, 0.0f);
  EXPECT_LT(worse.ghostGap, 0.5f);
  EXPECT_LT(worse.score, first.score);
  EXPECT_EQ(day.storedGhost(), firstGhost);
  EXPECT_EQ(DailyRecords().bestScore(day.date), first.score);

  // A longer one beats it: its own recording becomes the day's ghost.
  const DailyAttempts::Attempt better = day.attempt(12.0f);
  EXPECT_TRUE(better.raced);
  EXPECT_GT(better.score, first.score);
  EXPECT_EQ(DailyRecords().bestScore(day.date), better.score);
  const std::optional<std::string> betterGhost = day.storedGhost();
  ASSERT_TRUE(betterGhost && *betterGhost != *firstGhost);
  const std::optional<GhostTrack> betterTrack = decodeGhost(*betterGhost);
  ASSERT_TRUE(betterTrack);
  EXPECT_NEAR(betterTrack->duration(), 12.0f, 0.25f);
}

TEST(DailyGhost, ANormalRunNeitherRecordsNorRaces) {
  PlainRun r;
  auto* ghost = r.level->gameObject().getComponent<DailyGhost>();
  ASSERT_TRUE(ghost);
  r.h.step(5);
  EXPECT_FALSE(ghost->recorder());
  EXPECT_FALSE(ghost->runner());
  EXPECT_FALSE(r.level->gameObject().getComponent<GhostRecorder>());
}

}  // namespace
