/*
 * Tests a daily run from its records to its track. The first tests drive a day's stored best and
 * ghost directly; the next plays two attempts through the game scene and checks what reaches the
 * records, the leaderboard and the game-over card. Most track tests let the bot play headless
 * runs, gather what was laid from the log and the scene, and compare runs by the length of their
 * common start. The scene options and the shared config are global, so they are put back once a
 * run or test is done.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/GameHarness.h"
#include "support/HeadlessHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomStream.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Screen.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/ui/Text.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/ScoreController.h"
#include "src/services/GameConfig.h"
#include "src/services/LeaderBoardManager.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRecords.h"
#include "src/game/daily/DailyRun.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/RunnerTemplate.h"
#include "src/track/ObstracleCandyController.h"

using namespace tarnwick;

namespace {

DailyDate day(const char* text) { return *DailyDate::parse(text); }

// ---- The day's records ----

TEST(DailyRecords, KeepsEachDaysBestWithItsGhostAndLeavesTheHighScoreAlone) {
  HeadlessHarness h;
  h.store().setInt("highscore", 50);
  // DailyRecords is handed no store and works on the harness's, so the harness has to exist first.
  DailyRecords records;
  const DailyDate d1 = day("2026-12-24"), d2 = day("2026-12-25");
  // Every byte value survives the store, NUL and high bytes included.
  std::string ghost;
  for (int b = 0; b < 256; ++b) ghost += static_cast<char>(b);

  EXPECT_EQ(records.bestScore(d1), 0);
  EXPECT_FALSE(records.ghost(d1));
  EXPECT_FALSE(records.offerAttempt(d1, 0, "x")) << "nothing is no best";
  EXPECT_TRUE(records.offerAttempt(d1, 120, ghost));
  EXPECT_FALSE(records.offerAttempt(d1, 120, "tie")) << "a tie does not replace the best";
  EXPECT_FALSE(records.offerAttempt(d1, 80, "worse"));
  EXPECT_EQ(records.bestScore(d1), 120);
  ASSERT_TRUE(records.ghost(d1));
  EXPECT_EQ(*records.ghost(d1), ghost);
  EXPECT_EQ(records.bestScore(d2), 0) << "days are apart";

  EXPECT_TRUE(records.offerAttempt(d1, 300, "better"));
  EXPECT_EQ(*records.ghost(d1), "better");
  // The normal best and the leaderboard's source stay as they were, even below the day's best.
  EXPECT_EQ(h.store().getInt("highscore"), 50);
  // The ghost is stored as base64 text, which lets arbitrary bytes pass through a store of
  // strings.
  EXPECT_EQ(h.store().getString(DailyRecords::ghostKey(d1)), tw::base64Encode("better"));
}

TEST(DailyRecords, AGhostTooLargeIsDroppedButTheScoreCounts) {
  HeadlessHarness h;
  DailyRecords records;
  const DailyDate d = day("2026-12-24");
  ASSERT_TRUE(records.offerAttempt(d, 100, "small"));
  // One byte over the limit. The score is taken all the same, so the result is true, while the
  // later ghost of exactly the limit is kept.
  EXPECT_TRUE(records.offerAttempt(d, 200, std::string(DailyRecords::kMaxGhostBytes + 1, 'g')));
  EXPECT_EQ(records.bestScore(d), 200);
  EXPECT_FALSE(records.ghost(d)) << "the old ghost belongs to a beaten score";
  EXPECT_TRUE(records.offerAttempt(d, 300, std::string(DailyRecords::kMaxGhostBytes, 'g')));
  EXPECT_EQ(records.ghost(d)->size(), DailyRecords::kMaxGhostBytes);
}

TEST(DailyRecords, StoredDamageReadsAsNoGhost) {
  HeadlessHarness h;
  DailyRecords records;
  const DailyDate d = day("2026-12-24");
  // Four ways to break base64: characters outside the alphabet, a length that is no multiple of
  // four, padding in the middle, and nothing but padding.
  for (const char* bad : {"@@@@", "abc", "ab=c", "===="}) {
    h.store().setString(DailyRecords::ghostKey(d), bad);
    EXPECT_FALSE(records.ghost(d)) << bad;
  }
  // Made of valid base64 characters in whole groups of four, so it is the length that counts. With
  // a limit of 9 bytes the longest ghost written would take 12 characters, and this string would
  // have (9 / 3 + 2) * 4 = 20.
  h.store().setString(DailyRecords::ghostKey(d), std::string((DailyRecords::kMaxGhostBytes / 3 + 2) * 4, 'A'));
  EXPECT_FALSE(records.ghost(d)) << "longer than anything we write";
  h.store().setString(DailyRecords::ghostKey(d), tw::base64Encode(std::string(DailyRecords::kMaxGhostBytes + 2, 'g')));
  EXPECT_FALSE(records.ghost(d)) << "decodes to more than a ghost may hold";
  h.store().setInt(DailyRecords::bestKey(d), -5);
  EXPECT_EQ(records.bestScore(d), 0);
}

TEST(DailyRecords, OnlyTheMostRecentDaysAreKept) {
  HeadlessHarness h;
  DailyRecords records;
  std::vector<DailyDate> days;
  for (int i = 1; i <= 9; ++i) days.push_back(day(("2026-12-0" + std::to_string(i)).c_str()));
  // Played out of order: the oldest by date go, not the first played.
  for (int i : {4, 0, 8, 1, 2, 3, 5, 6, 7}) ASSERT_TRUE(records.offerAttempt(days[i], 10 + i, "g")) << i;

  // After the first seven offers, indices 0 to 5 and 8 are stored. Offering index 6 pushes out 0,
  // and index 7 pushes out 1, which leaves 2 to 8, returned in order of date.
  std::vector<DailyDate> kept = records.keptDays();
  ASSERT_EQ(kept.size(), DailyRecords::kKeptDays);
  EXPECT_EQ(kept.front(), days[2]);
  EXPECT_EQ(kept.back(), days[8]);
  for (int i : {0, 1}) {
    EXPECT_FALSE(h.store().hasKey(DailyRecords::bestKey(days[i]))) << i;
    EXPECT_FALSE(h.store().hasKey(DailyRecords::ghostKey(days[i]))) << i;
  }
  EXPECT_EQ(records.bestScore(days[8]), 18);
  // A day older than every kept one is not stored only to be dropped.
  EXPECT_FALSE(records.offerAttempt(days[0], 999, "g"));
  EXPECT_FALSE(h.store().hasKey(DailyRecords::bestKey(days[0])));
}

// ---- A daily run's end ----

// Ends the live run the way a crash without a revive does, after `runFor` seconds of running.
int endRun(tarnwick::testing::GameHarness& h, float runFor) {
  h.advance(runFor);
  LevelManager& level = *tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  // With the revive marked as used, onGameOver leads to the game-over card instead of a revive
  // offer.
  level.getGameStat().hasRevived = true;
  level.onGameOver();
  // Gives the game over time to play out, so that the attempt has been offered and the card filled
  // in when the callers look.
  h.advance(1.5f);
  return level.getGameStat().score;
}

TEST(DailyRunEnd, TheAttemptIsOfferedAtGameOverAndNeitherHighScoreNorLeaderboardMoves) {
  tarnwick::testing::GameHarness h;
  h.registerGame();
  GameConfig config;
  config.leaderboard_tarnwick = "CgkItarnwickHS01";
  GameConfig::setShared(config);
  GameManager& gm = h.gameManager();
  gm.vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs.push_back({kRunnerTemplate, kRunnerMenuTemplate, 0, 0.0f, true});
  auto& board = gm.gameObject().addComponent<tw::LocalLeaderboardService>();
  board.drawOverlays = false;
  board.scriptedSignIn = tw::ScriptedSignIn{true, "Ada"};
  gm.mLeaderBoardManager = &gm.gameObject().addComponent<LeaderBoardManager>();
  gm.mLeaderBoardManager->showLeaderboard();
  h.advance(1.0f);
  // Without a signed-in player the empty leaderboard checked later would prove little, since a
  // score might simply have had nowhere to go.
  ASSERT_TRUE(board.isSignedIn());

  const DailyDate d = day("2026-12-24");
  // Set before the load, because the run is already a daily one when loadScene returns. It stays
  // set, so the second load plays the same day.
  gm.dailyRunDate = d;
  const tarnwick::GameSceneOptions saved = tarnwick::gameSceneOptions();
  tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{true, true, false};
  h.loadScene(1);
  // After the first frame, when the ghost recorder has put its own hook in.
  h.step();
  // The length is passed because the text holds a NUL: 5 + 1 + 5 = 11 bytes, where the plain
  // constructor would stop after the first five.
  DailyRun::active()->recordedGhost = [] { return std::string("first\0ghost", 11); };
  const int first = endRun(h, 2.0f);
  ASSERT_GT(first, 0);
  DailyRecords records;
  EXPECT_EQ(records.bestScore(d), first);
  EXPECT_EQ(records.ghost(d), std::string("first\0ghost", 11));
  EXPECT_EQ(h.store().getInt("highscore"), 0);
  EXPECT_TRUE(board.topScores(config.leaderboard_tarnwick, 10).empty());
  auto* popup = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>()->mGameOverPopupController.get();
  EXPECT_EQ(popup->newBestText->text, "New day's best!");
  EXPECT_TRUE(popup->newBestMark->activeSelf());

  // Play again: the same day, racing the first attempt's ghost; a shorter run keeps the record.
  h.loadScene(1);
  ASSERT_NE(DailyRun::active(), nullptr);
  EXPECT_EQ(DailyRun::active()->bestGhostAtStart(), std::string("first\0ghost", 11));
  EXPECT_EQ(DailyRun::active()->bestScoreAtStart(), first);
  h.step();
  DailyRun::active()->recordedGhost = [] { return std::string("second"); };
  // A quarter of the first run's time, so that the score comes out lower; the assertion after it
  // makes sure of that.
  const int second = endRun(h, 0.5f);
  ASSERT_LT(second, first);
  EXPECT_EQ(records.bestScore(d), first);
  EXPECT_EQ(records.ghost(d), std::string("first\0ghost", 11));
  popup = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>()->mGameOverPopupController.get();
  EXPECT_EQ(popup->newBestText->text, "Day's best " + ScoreController::twoDigits(first));

  tarnwick::gameSceneOptions() = saved;
  GameConfig::setShared({});
}

// ---- The day's track ----

struct Laid {
  std::vector<std::string> track;  // patterns, power-ups and candy spacing, as the generator logs them
  std::vector<std::tuple<std::string, int, int>> candies;  // formations revealed: obstacle, x and z in cm
  int highScore = 0;
  std::string dailyBestKey;
};

// A headless launch straight into a run (as --daily does when `daily` is set), the bot playing.
Laid playRun(std::optional<DailyDate> daily, float step, uint32_t seed, float seconds, int width = 540, int height = 960) {
  HeadlessHarness h{HeadlessHarness::Options{step, seed, false}};
  // The window's shape frames the camera, which then starts further back or nearer.
  tw::Screen::setSize(width, height);
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  options.daily = daily;
  tarnwick::registerGame(h.engine(), options);
  const tarnwick::GameSceneOptions saved = tarnwick::gameSceneOptions();
  tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
  h.loadScene(1);

  Laid laid;
  std::set<uint64_t> seen;  // instance ids: a freed formation's address comes back
  const int frames = static_cast<int>(seconds / step);
  for (int f = 0; f < frames; ++f) {
    h.step();
    tw::GameObject* obstacles = tw::GameObject::find("obstracles");
    if (!obstacles) continue;
    for (tw::Transform* child : obstacles->transform().children()) {
      auto* formation = child->gameObject().getComponent<ObstracleCandyController>();
      if (!formation || formation->candyArray.empty() || seen.count(formation->instanceId())) continue;
      tw::GameObject* first = formation->candyArray.front().get();
      // A formation whose first candy is still inactive is not marked as seen, so later frames
      // look at it again until it is revealed, and then it is noted once.
      if (!first || !first->activeSelf()) continue;
      seen.insert(formation->instanceId());
      // Rounded to whole centimetres so that positions can be compared exactly: x = 1.2 gives 120
      // even if the float is a hair off.
      const glm::vec3 p = child->position();
      laid.candies.emplace_back(child->gameObject().name(), static_cast<int>(std::lround(p.x * 100.0f)),
                                static_cast<int>(std::lround(p.z * 100.0f)));
    }
  }
  tarnwick::gameSceneOptions() = saved;
  tw::Screen::setSize(540, 960);
  for (const std::string& line : h.log().texts())
    if (line.starts_with("Render new obstracle ") || line.starts_with("Render power ") || line.starts_with("show candy "))
      laid.track.push_back(line);
  laid.highScore = h.store().getInt("highscore");
  return laid;
}

// Length of the common start, which is also the index of the first difference: {a, b, c} and {a,
// b, d, e} give 2. If one list is the start of the other, the shorter length comes back.
template <class T>
size_t commonPrefix(const std::vector<T>& a, const std::vector<T>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Long enough to open more patterns twice (every 240 units of road) and lay dozens.
constexpr float kRunSeconds = 75.0f;

TEST(DailyTrack, OneDayLaysOneTrackAtAnyFrameStepSeedAndScreen) {
  const DailyDate d = day("2026-12-24");
  // The seed differs in all four runs, and the frame step or the screen shape changes as well, so
  // anything that leaks from them into the track shows up as an early difference.
  const Laid at60 = playRun(d, 1.0f / 60.0f, 1, kRunSeconds);
  const Laid at30 = playRun(d, 1.0f / 30.0f, 2, kRunSeconds);
  const Laid at90 = playRun(d, 1.0f / 90.0f, 3, kRunSeconds);
  const Laid landscape = playRun(d, 1.0f / 60.0f, 4, kRunSeconds, 960, 540);

  auto patterns = [](const Laid& l) {
    int n = 0;
    for (const std::string& line : l.track) n += line.starts_with("Render new obstracle ");
    return n;
  };
  ASSERT_GE(patterns(at60), 15);
  // The log line carries the size of the open set: 30 at the start and five more for each 240
  // units of road, so 40 is reached after 480 units.
  auto opened = [](const Laid& l) {
    for (const std::string& line : l.track)
      if (line.starts_with("Render new obstracle  unlocked: 40")) return true;
    return false;
  };
  EXPECT_TRUE(opened(at60)) << "the run should reach the second widening of the pattern set";
  EXPECT_GE(at60.candies.size(), 5u);

  for (const Laid* other : {&at30, &at90, &landscape}) {
    // Runs with different steps need not end at exactly the same spot, so they are compared over
    // the shorter list. The floor of 9/10 keeps a run that laid too little from passing: with 50
    // entries in at60 the other needs at least 45.
    const size_t n = std::min(at60.track.size(), other->track.size());
    ASSERT_GE(n, at60.track.size() * 9 / 10);
    // The message is built only on failure. The common start is then shorter than n, so the index
    // lies inside at60.track.
    EXPECT_EQ(commonPrefix(at60.track, other->track), n)
        << "parts at: " << at60.track[commonPrefix(at60.track, other->track)];
    const size_t c = std::min(at60.candies.size(), other->candies.size());
    EXPECT_EQ(commonPrefix(at60.candies, other->candies), c);
  }
}

TEST(DailyTrack, AnotherDayLaysAnotherTrackAndTheNormalRunStaysItsOwn) {
  const Laid christmasEve = playRun(day("2026-12-24"), 1.0f / 60.0f, 1, 30.0f);
  const Laid christmas = playRun(day("2026-12-25"), 1.0f / 60.0f, 1, 30.0f);
  EXPECT_LT(commonPrefix(christmasEve.track, christmas.track), 3u);

  // The normal run still draws from the seeded global generator: its own seed, its own track.
  const Laid normal = playRun(std::nullopt, 1.0f / 60.0f, 1, 30.0f);
  const Laid normalAgain = playRun(std::nullopt, 1.0f / 60.0f, 1, 30.0f);
  const Laid normalOtherSeed = playRun(std::nullopt, 1.0f / 60.0f, 5, 30.0f);
  EXPECT_EQ(normal.track, normalAgain.track);
  // Up to two equal entries at the start are put down to chance; a third would count as a shared
  // track.
  EXPECT_LT(commonPrefix(normal.track, normalOtherSeed.track), 3u);
  EXPECT_LT(commonPrefix(normal.track, christmasEve.track), 3u);
  EXPECT_GT(normal.highScore, 0);
  EXPECT_EQ(christmasEve.highScore, 0) << "a daily run leaves the high score alone";
}

// The child stands still for a minute of game time (as it does while a revive offer waits),
// then runs on: a daily run opens patterns by road run, so the wait changes nothing; the normal
// run opens them by time.
std::vector<int> openCountsAfterAWait(std::optional<DailyDate> daily) {
  HeadlessHarness h{HeadlessHarness::Options{1.0f / 60.0f, 3, false}};
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  options.daily = daily;
  tarnwick::registerGame(h.engine(), options);
  const tarnwick::GameSceneOptions saved = tarnwick::gameSceneOptions();
  tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
  h.loadScene(1);
  h.advance(10.0f);
  LevelManager* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  CharacterBasicController* child = level->mCharacterSpawnController->getCharacterBasicController();
  // Stops the child while the game goes on, so time passes without road being run.
  child->setEnabled(false);
  h.advance(65.0f);
  h.log().clear();
  child->setEnabled(true);
  h.advance(8.0f);
  tarnwick::gameSceneOptions() = saved;
  std::vector<int> open;
  // The prefix is 32 characters long, so substr(32) starts at the number, and stoi stops at the
  // first character that is not a digit.
  for (const std::string& line : h.log().texts())
    if (line.starts_with("Render new obstracle  unlocked: ")) open.push_back(std::stoi(line.substr(32)));
  return open;
}

TEST(DailyTrack, WaitingDoesNotOpenPatternsInADailyRun) {
  const std::vector<int> daily = openCountsAfterAWait(day("2026-12-24"));
  const std::vector<int> normal = openCountsAfterAWait(std::nullopt);
  // An empty list would let the loop below pass with nothing checked, and front() on an empty
  // vector is undefined.
  ASSERT_FALSE(daily.empty());
  ASSERT_FALSE(normal.empty());
  // Ten seconds of running is under the 240 units of road that open the next five.
  for (int n : daily) EXPECT_EQ(n, 30);
  EXPECT_GT(normal.front(), 30);
}

TEST(DailyTrack, TheStreamDependsOnlyOnItsSeed) {
  // a and b share a seed and must agree draw for draw. The stream for the following day makes the
  // same calls in the same order, so its values line up with those of a.
  tw::RandomStream a(dailyTrackSeed(day("2026-12-24"))), b(dailyTrackSeed(day("2026-12-24")));
  tw::RandomStream next(dailyTrackSeed(day("2026-12-25")));
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(0, 60);
    ASSERT_EQ(x, b.range(0, 60));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 60);
    same += x == next.range(0, 60);
    const float v = a.range(-1.0f, 1.0f);
    ASSERT_EQ(v, b.range(-1.0f, 1.0f));
    ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    next.range(-1.0f, 1.0f);
  }
  // Two unrelated streams agree about 1000 / 60 = 17 times by chance, so 60 leaves wide room.
  EXPECT_LT(same, 60) << "neighbouring days should not share draws";
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
