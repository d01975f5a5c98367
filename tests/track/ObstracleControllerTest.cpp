/*
 * Checks how the generator picks patterns and lays them as objects along the road ahead of the
 * camera. A test builds a small library of rows, hangs a generator on the fixture's camera,
 * adjusts its fields and then steps frames. Results are read back in two ways: from the objects
 * under the parent, which give names and positions, and from the log, which gives pattern indices
 * and power-ups. Two tests need no generator and call the static lane functions on single rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "TrackFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "src/track/CandyController.h"
#include "src/track/ObstracleController.h"
#include "engine/core/RandomStream.h"

namespace tarnwick::testing {
namespace {

const std::string B = kObstracleBlankName;

// Holds one generator at a time: makeGenerator replaces parent, and laid reads whatever parent
// points to, so a test that builds several must collect its results before the next one.
class GeneratorTest : public TrackFixture {
 protected:
  // A generator on the camera, built the way the scene builds it: fields first, then awake.
  ObstracleController& makeGenerator(std::vector<SerializedObstracleArray> patterns, float cameraZ = 0.0f) {
    setCameraZ(cameraZ);
    tw::Engine::BuildScope scope;
    parent = tw::GameObject::create("obstracles");
    auto& g = camera->addComponent<ObstracleController>();
    g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray = std::move(patterns);
    g.obstracleTransform = parent;
    // With a shift of 3 the three lanes lie at x = -3, 0 and 3, the values the tests compare
    // against.
    g.obstracleXPositionShift = 3.0f;
    // The count is read from the member because the argument has been moved from. All patterns
    // start unlocked; a test wanting fewer sets the number again.
    g.ArrayIndexUnlocked(static_cast<int>(g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.size()));
    return g;
  }
  static SerializedObstracleArray pattern(std::vector<SerializedObstracle> rows, std::string name = "p") {
    return {std::move(name), std::move(rows)};
  }
  // Blanks and power-ups hang under the same parent, so one row of three lanes adds three entries
  // even when two of them are blank.
  std::vector<tw::GameObject*> laid() const {
    std::vector<tw::GameObject*> out;
    for (tw::Transform* t : parent->transform().children()) out.push_back(&t->gameObject());
    return out;
  }
  // The pattern indices of every "Render new obstracle" line, in order.
  std::vector<int> laidIndices() const {
    // The 18 skipped characters are the length of " obstracle index: ", spaces included, so a line
    // ending in "index: 0" gives 0. The whole log is read, so lines from an earlier generator
    // count unless the log was cleared.
    std::vector<int> out;
    for (const auto& line : log.texts()) {
      auto at = line.find(" obstracle index: ");
      if (line.rfind("Render new obstracle  unlocked: ", 0) == 0 && at != std::string::npos)
        out.push_back(std::stoi(line.substr(at + 18)));
    }
    return out;
  }

  tw::GameObject* parent = nullptr;
};

TEST(ObstracleLaneSteps, PlayerLaneNeverStaysEmptyInAShuffledRow) {
  struct Case {
    std::vector<std::string> lanes;
    int playerColumn;
    std::vector<std::string> want;
  };
  // The wanted rows follow from swapping the player's lane with each other filled lane in turn,
  // without stopping at the first. In the first case block and blank swap to give blank, block,
  // barrier; then block and barrier swap to give blank, barrier, block. A lane filled from the
  // start is left alone.
  const std::vector<Case> cases = {
      {{"block", B, "barrier"}, 1, {B, "barrier", "block"}},  // two exchanges: the last one stays
      {{B, B, B}, 1, {B, B, B}},                               // nothing to bring in
      {{B, "block", B}, 0, {"block", B, B}},
      {{"block", B, B}, 2, {B, B, "block"}},
      {{"block", "barrier", B}, 1, {"block", "barrier", B}},  // the player's lane is already filled
      {{B, "block", "barrier"}, 0, {"barrier", B, "block"}},
  };
  for (const Case& c : cases) {
    SerializedObstracle row = makeRow(c.lanes, 0.0f, true);
    ObstracleController::keepPlayerLaneFilled(row, c.playerColumn);
    EXPECT_EQ(laneNames(row), c.want) << "player column " << c.playerColumn;
  }
}

TEST(ObstracleLaneSteps, InterchangeIsAPermutationAndReachesEveryOrder) {
  tw::Engine engine;
  // A fixed seed makes the 300 draws the same on each run, so finding all 3! = 6 orders does not
  // hang on luck.
  tw::Random::seed(3);
  std::set<std::vector<std::string>> seen;
  for (int i = 0; i < 300; ++i) {
    SerializedObstracle row = makeRow({"a", "b", "c"}, 0.0f, true);
    ObstracleController::interchangeLanes(row);
    std::vector<std::string> names = laneNames(row);
    // Sorting a copy shows that no entry was lost or doubled, whatever order came out.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"}));
    seen.insert(names);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(GeneratorTest, RowsArePlacedByGapLengthAndLaneWithTheTemplatesOwnHeight) {
  SerializedObstracle first = makeRow({"block", B, "tall"}, 2.0f);
  SerializedObstracle second = makeRow({B, "barrier", B}, 3.0f);
  auto& g = makeGenerator({pattern({first, second})});
  // Must come before the step: it measures the templates, and the second row is placed behind the
  // length of the first.
  g.setMaxLengthOfObstracleInEachRow();
  // The road is laid up to 10 at the start, just short of 10.5, so one pattern is due; after it
  // the end is at 26 and no other follows.
  g.renderObstracleInAdvance = 10.5f;  // one pattern only
  // Equal limits leave the random gap a single value, so exact positions can be expected.
  g.minimumLinearDistanceBetweenObstracle = g.maximumLinearDistanceBetweenObstracle = 6.0f;
  step();
  // Start 10 ahead of the camera, gap 6, row gap 2: the first row at 18, 4 long; then 3 more.
  std::map<std::string, std::vector<glm::vec3>> at;
  for (tw::GameObject* o : laid()) at[o->name()].push_back(o->transform().position());
  ASSERT_EQ(at["block"].size(), 1u);
  EXPECT_EQ(at["block"][0], glm::vec3(-3.0f, 0.0f, 18.0f));
  EXPECT_EQ(at["tall"][0], glm::vec3(3.0f, 2.0f, 18.0f));
  EXPECT_EQ(at["barrier"][0], glm::vec3(0.0f, 0.0f, 25.0f));
  EXPECT_EQ(at[B].size(), 3u);  // blanks are created like anything else
  // The second row starts at 18 + 4 + 3 = 25 and its barrier is 1 long, which puts the end at 26.
  EXPECT_FLOAT_EQ(g.LastZPosRendered(), 26.0f);
  EXPECT_TRUE(log.contains("Render new obstracle  unlocked: 1 distance: 6 obstracle index: 0"));
}

TEST_F(GeneratorTest, FirstPatternStartsBetween15And20AndTheLookAheadFillsOnePerFrame) {
  std::vector<SerializedObstracleArray> patterns;
  for (int i = 0; i < 3; ++i) patterns.push_back(pattern({makeRow({"barrier", B, B}, 1.0f)}));
  auto& g = makeGenerator(patterns);
  g.setMaxLengthOfObstracleInEachRow();
  float before = g.LastZPosRendered();
  EXPECT_FLOAT_EQ(before, 10.0f);
  step();
  // Three objects are one row of one pattern, so the first frame laid a single pattern although
  // much of the look-ahead was still empty.
  ASSERT_EQ(laid().size(), 3u);
  float firstRowZ = laid()[0]->transform().position().z;  // start point + the row's gap of 1
  EXPECT_GE(firstRowZ - 1.0f, 15.0f);
  EXPECT_LE(firstRowZ - 1.0f, 20.0f);
  int frames = 1;
  // The assertion inside also ends the loop if a frame lays nothing, which would otherwise never
  // reach 100.
  while (g.LastZPosRendered() < 100.0f) {
    size_t had = laidIndices().size();
    step();
    ++frames;
    ASSERT_EQ(laidIndices().size(), had + 1) << "exactly one pattern per frame";
  }
  size_t patternsLaid = laidIndices().size();
  step(5);
  EXPECT_EQ(laidIndices().size(), patternsLaid) << "nothing more while the look-ahead is full";
  // A pattern takes at most 10 of gap, 1 of row gap and 1 of barrier, so the 90 units from 10 to
  // 100 need at least 8 frames.
  EXPECT_GT(frames, 5);
}

TEST_F(GeneratorTest, ForcedIndexAndUnlockedCountChooseThePattern) {
  std::vector<SerializedObstracleArray> patterns;
  for (int i = 0; i < 4; ++i) patterns.push_back(pattern({makeRow({"barrier", B, B})}));
  struct Case {
    int forced;
    int unlocked;
    std::set<int> allowed;
  };
  // A forced index wins even when it is not unlocked, as 2 with one pattern unlocked shows; -1
  // leaves the choice to the draw. An unlocked count of 0 still yields pattern 0.
  for (const Case& c : std::vector<Case>{{2, 1, {2}}, {-1, 1, {0}}, {-1, 0, {0}}, {-1, 2, {0, 1}}}) {
    log.clear();
    auto& g = makeGenerator(patterns, 0.0f);
    g.forceLoadObstracleAtIndex = c.forced;
    g.ArrayIndexUnlocked(c.unlocked);
    step(20);
    std::vector<int> got = laidIndices();
    ASSERT_FALSE(got.empty());
    for (int i : got) EXPECT_TRUE(c.allowed.count(i)) << "forced " << c.forced << " unlocked " << c.unlocked << " laid " << i;
    // Parent and generator both go before the next round, which puts a new generator on the same
    // camera. One left behind would write its own indices into the log.
    tw::GameObject::destroy(parent);
    tw::GameObject::destroy(&g);
    step();
  }
}

TEST_F(GeneratorTest, EmptyPatternAdvancesByTheGapAloneAndStillAsksForCandies) {
  auto& g = makeGenerator({pattern({})});
  auto& candies = camera->addComponent<CandyController>();
  g.mCandyController = &candies;
  g.minimumLinearDistanceBetweenObstracle = g.maximumLinearDistanceBetweenObstracle = 7.0f;
  g.renderObstracleInAdvance = 10.5f;
  float next = candies.NextCandyRenderedZPos();
  step();
  EXPECT_TRUE(laid().empty());
  // The start of 10 plus the gap of 7, with nothing added for rows.
  EXPECT_FLOAT_EQ(g.LastZPosRendered(), 17.0f);
  EXPECT_FLOAT_EQ(candies.NextCandyRenderedZPos(), next);
}

// The same lanes in a shuffled row would have the barrier moved into the middle; without the
// shuffle flag the row is laid as written.
TEST_F(GeneratorTest, UnshuffledRowKeepsABlankInThePlayersLane) {
  auto& g = makeGenerator({pattern({makeRow({"block", B, "barrier"})})});
  g.renderObstracleInAdvance = 10.5f;
  step();
  std::map<float, std::string> byX;
  for (tw::GameObject* o : laid()) byX[o->transform().position().x] = o->name();
  EXPECT_EQ(byX[0.0f], B);  // the middle lane, where the (absent) character stands
}

TEST_F(GeneratorTest, ADrawOutsideTheLibraryLaysNothingInsteadOfReadingPastIt) {
  auto& g = makeGenerator({});
  step(3);
  EXPECT_TRUE(laid().empty());
  // Three frames advance by at least the smallest gap of 5 each, so the end passes 25; the 0.01
  // allows for float rounding. The generator keeps moving on although it has nothing to lay.
  EXPECT_GT(g.LastZPosRendered(), 10.0f + 3 * 5.0f - 0.01f);
  EXPECT_EQ(log.count("Obstracle pattern 0 does not exist in a library of 0; laying empty patterns instead"), 1);
}

TEST_F(GeneratorTest, MovingObstacleGetsTheEntrysSpeed) {
  SerializedObstracle r = makeRow({B, "mover", B});
  r.obstracleArray[1].velocityObstracle = 5.0f;
  auto& g = makeGenerator({pattern({r})});
  g.renderObstracleInAdvance = 10.5f;
  step();
  // The count keeps the test from passing when no laid object has a motion controller at all.
  int movers = 0;
  for (tw::GameObject* o : laid())
    if (auto* m = o->getComponent<ObstracleMotionController>()) {
      EXPECT_FLOAT_EQ(m->Velocity(), 5.0f);
      ++movers;
    }
  EXPECT_EQ(movers, 1);
}

TEST_F(GeneratorTest, LaidObstaclesAreSolidWhereTheyLieFromTheFrameTheyAreLaid) {
  engine.templates().add("solid", [](tw::GameObject& root) {
    root.addComponent<RecycleMesh>().meshSizeAlongLength = 1.0f;
    auto& box = root.addComponent<tw::BoxCollider>();
    box.center = {0.0f, 0.5f, 0.5f};
  });
  auto& g = makeGenerator({pattern({makeRow({B, "solid", B})})});
  g.setMaxLengthOfObstracleInEachRow();
  g.minimumLinearDistanceBetweenObstracle = g.maximumLinearDistanceBetweenObstracle = 6.0f;
  // Called directly, not through a step, so the rays below see the colliders as they are right
  // after laying.
  g.renderObstracle();  // as in the middle of a frame's updates, before any collision step
  // The pattern starts at 10 + 6 = 16 and the box centre is 0.5 further, so this ray meets it at
  // 16.5. The second ray, at 0.5, would hit a collider left at the origin.
  EXPECT_TRUE(tw::Physics::raycast({0.0f, 5.0f, 16.5f}, {0.0f, -1.0f, 0.0f}, 10.0f));
  EXPECT_FALSE(tw::Physics::raycast({0.0f, 5.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 10.0f)) << "a copy woke where it was built";
}

TEST_F(GeneratorTest, PowerUpsNeedTheCameraToPassTheLastOne) {
  engine.templates().add("magnet", [](tw::GameObject& root) { root.setTag("magnet"); });
  std::vector<SerializedObstracleArray> patterns{pattern({makeRow({"barrier", B, B})})};
  auto& g = makeGenerator(patterns);
  g.powerPrefabs = {"magnet"};
  // A still camera: however many patterns are laid, no power-up.
  g.renderObstracleInAdvance = 2000.0f;
  step(60);
  EXPECT_FALSE(log.containsSubstring("Render power "));

  // Moving: the first comes once the camera is more than 60 past its start, in the middle of
  // the gap before a pattern, in one of the lanes.
  g.renderObstracleInAdvance = 100.0f;
  float firstPowerCameraZ = -1.0f;
  std::vector<float> powerZ;
  for (float z = 0.0f; z < 600.0f; z += 2.0f) {
    setCameraZ(z);
    // Comparing the count before and after the step tells in which frame a power-up came, so its
    // position is read before a later one replaces it.
    int before = log.count("Render power magnet");
    step();
    if (log.count("Render power magnet") > before) {
      if (firstPowerCameraZ < 0.0f) firstPowerCameraZ = z;
      powerZ.push_back(g.LastPowerRendered());
    }
  }
  EXPECT_GT(firstPowerCameraZ, 60.0f);
  ASSERT_GE(powerZ.size(), 2u);
  for (size_t i = 1; i < powerZ.size(); ++i) EXPECT_GT(powerZ[i] - powerZ[i - 1], 50.0f);
  for (tw::GameObject* o : laid())
    if (o->name() == "magnet") {
      float x = o->transform().position().x;
      EXPECT_TRUE(x == -3.0f || x == 0.0f || x == 3.0f) << x;
    }
}

// A generator with a stream of its own, following the laid road: the camera reaching the same
// road in fine or coarse steps (frame rates), with tw::Random drawn from in between or not, lays
// the same patterns, shuffles, gaps and power-ups.
TEST_F(GeneratorTest, AStreamOfItsOwnLaysOneTrackWhateverTheCamerasStep) {
  engine.templates().add("magnet", [](tw::GameObject&) {});
  engine.templates().add("hammer", [](tw::GameObject&) {});
  // Drives one whole run and returns it as text: the log lines in order, then name, x and z of
  // each laid object. Two runs are equal when all of that matches.
  auto track = [&](float cameraStep, bool followLaidRoad, uint32_t globalSeed) {
    tw::Random::seed(globalSeed);
    std::vector<SerializedObstracleArray> patterns{
        pattern({makeRow({"barrier", B, "block"}, 1.0f, true), makeRow({"tall", B, B}, 2.0f, true)}, "a"),
        pattern({makeRow({"block", "block", B}, 0.5f, true)}, "b"),
        pattern({makeRow({"barrier", B, B}, 3.0f)}, "c")};
    auto& g = makeGenerator(patterns);
    g.powerPrefabs = {"magnet", "hammer"};
    // Each run gets a new stream with the same seed, so it starts from the same draw.
    g.trackRandom = std::make_shared<tw::RandomStream>(99);
    g.followLaidRoad = followLaidRoad;
    log.clear();
    for (float z = 0.0f; z < 900.0f; z += cameraStep) {
      setCameraZ(z);
      // Small steps make this call far more often, about 6,900 times at 0.13 against some 310 at
      // 2.9, so a generator drawing from the global source would drift apart between runs.
      tw::Random::value();  // others drawing from the global generator
      step();
    }
    std::vector<std::string> laidTrack;
    for (const std::string& line : log.texts())
      if (line.starts_with("Render ")) laidTrack.push_back(line);
    for (tw::GameObject* o : laid())
      laidTrack.push_back(tw::concat(o->name(), " ", o->transform().position().x, " ", o->transform().position().z));
    // The camera is shared by the runs, so this generator must be gone before the next one is
    // added to it.
    tw::GameObject::destroy(&g);
    tw::GameObject::destroy(parent);
    step();
    return laidTrack;
  };
  const std::vector<std::string> fine = track(0.13f, true, 1);
  // Without enough power-ups in the run, the comparisons below would say nothing about where they
  // are placed.
  ASSERT_GT(std::count_if(fine.begin(), fine.end(), [](const std::string& l) { return l.starts_with("Render power "); }), 5);
  EXPECT_EQ(track(2.9f, true, 2), fine);
  EXPECT_EQ(track(0.71f, true, 3), fine);
  // Reading the live camera instead, a coarse step places power-ups elsewhere.
  EXPECT_NE(track(2.9f, false, 2), fine);
}

TEST_F(GeneratorTest, AuthoringStepMeasuresRowsAndIsRepeatable) {
  std::vector<SerializedObstracleArray> patterns{
      pattern({makeRow({"block", "barrier", B}), makeRow({"no_recycle", "no_recycle", "no_recycle"})}),
      pattern({makeRow({B, B, B})})};
  patterns[0].mObstracleArray[1].obstracleArray[2].obstraclePrefab.clear();  // an entry without a template
  auto& g = makeGenerator(patterns);
  // The second pass would show lengths that add up instead of being set anew. The first row is as
  // long as its longest entry: block 4, barrier 1, so 4. Templates without a measured length and
  // the empty name count as 0.
  for (int pass = 0; pass < 2; ++pass) {
    g.setMaxLengthOfObstracleInEachRow();
    const auto& lib = g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray;
    EXPECT_FLOAT_EQ(lib[0].mObstracleArray[0].elementsMaxLengthAlongZ, 4.0f);
    EXPECT_FLOAT_EQ(lib[0].mObstracleArray[0].obstracleArray[1].lengthObstracle, 1.0f);
    EXPECT_FLOAT_EQ(lib[0].mObstracleArray[1].elementsMaxLengthAlongZ, 0.0f);
    EXPECT_FLOAT_EQ(lib[1].mObstracleArray[0].elementsMaxLengthAlongZ, 0.0f);
  }
}

TEST_F(GeneratorTest, DiagnosticQueriesFindTemplatesByNameAndRow) {
  std::vector<SerializedObstracleArray> patterns{pattern({makeRow({"block", B, B}), makeRow({B, "block", "barrier"})}),
                                                 pattern({makeRow({"barrier", "block", B})})};
  auto& g = makeGenerator(patterns);
  // Each hit reads pattern, row and lane, all from 0, followed by four spaces, in library order.
  EXPECT_EQ(g.getObjectPositionFromArray("block"), "[0, 0, 0]    [0, 1, 1]    [1, 0, 1]    ");
  EXPECT_EQ(g.getObjectPositionFromArray("null"), "");
  EXPECT_EQ(g.getObjectPositionFromArray("nothing"), "");
  const auto* row = g.getElementsAtCurrentRowFromArray("barrier");
  ASSERT_NE(row, nullptr);
  // Compares addresses: the query returns the first matching row inside the library, not a copy,
  // so the pointer holds as long as the library's vectors are not resized.
  EXPECT_EQ(row, &g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray[0].mObstracleArray[1].obstracleArray);
  EXPECT_EQ(g.getElementsAtCurrentRowFromArray("nothing"), nullptr);

  // Clearing a name turns the entry into what the query "null" looks for, here pattern 1, row 0,
  // lane 2.
  g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray[1].mObstracleArray[0].obstracleArray[2]
      .obstraclePrefab.clear();
  EXPECT_EQ(g.getObjectPositionFromArray("null"), "[1, 0, 2]    ");
}

}  // namespace
}  // namespace tarnwick::testing
