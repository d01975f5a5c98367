#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/scenes/TrackShapes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "src/player/CameraFraming.h"
#include "src/player/CharacterBasicController.h"
#include "engine/platform/Paths.h"
#include "src/garage/SerializableVehicleSelectItem.h"
#include "src/scenes/RunnerTemplate.h"
#include "src/scenes/VehicleTemplates.h"
#include "src/track/ObstracleController.h"
#include "src/track/ObstracleMotionController.h"
#include "src/track/ObstraclePatternLoader.h"

namespace tarnwick::testing {
namespace {

namespace shapes = track_shapes;

// ---------------------------------------------------------------------------------------------
// What the check knows of each template: how it is passed and how long it is.
enum class Kind { Open, Low, High, Block, Ramp, Roof };
struct TemplateShape {
  Kind kind;
  float length;
};
const std::map<std::string, TemplateShape, std::less<>>& templateShapes() {
  static const std::map<std::string, TemplateShape, std::less<>> table = {
      {std::string(shapes::kBlank), {Kind::Open, 0.0f}},
      {std::string(shapes::kCandyLine), {Kind::Open, 0.0f}},
      {std::string(shapes::kBarrierLow), {Kind::Low, shapes::kBarrierLowLength}},
      {std::string(shapes::kBarrierHigh), {Kind::High, shapes::kBarrierHighLength}},
      {std::string(shapes::kVan), {Kind::Block, shapes::kVanLength}},
      {std::string(shapes::kCar), {Kind::Block, shapes::kCarLength}},
      {std::string(shapes::kWagon), {Kind::Roof, shapes::kWagonLength}},
      {std::string(shapes::kTruckRamp), {Kind::Ramp, shapes::kRampLength}},
  };
  return table;
}
bool knownTemplate(std::string_view name) { return templateShapes().count(name) > 0; }

ObstraclePatternLoader::Result shippedLibrary() { return ObstraclePatternLoader::load(knownTemplate); }

// ---------------------------------------------------------------------------------------------
// The runner as the character template moves it, reduced to what passing an obstacle needs.
// Moves are taken one at a time (the game also allows a jump during a lane change), so a
// pattern passable here is passable in the game.
struct Runner {
  float speed = 0.0f;            // units/s, constant through one pattern
  float radius = 0.45f;          // capsule radius plus skin and a margin
  float laneChangeTime = 0.25f;  // s for one lane
  float jumpTime = 0.9f;         // s from take-off to landing
  float jumpClearFrom = 0.15f;   // s into the jump from which the feet are above a low barrier
  float jumpClearTo = 0.75f;     // s into the jump until which they stay above it
  float slideTime = CharacterBasicController::kSlideTime;  // s with the capsule lowered
  float slideTop = 0.6f;         // top of the lowered capsule, skin included
  float fallSpeed = 5.0f;        // units/s
  float cameraBehind = 8.0f;     // units the camera follows behind
};

bool sameMoves(const Runner& a, const Runner& b) {
  return a.radius == b.radius && a.laneChangeTime == b.laneChangeTime && a.jumpTime == b.jumpTime &&
         a.jumpClearFrom == b.jumpClearFrom && a.jumpClearTo == b.jumpClearTo && a.slideTime == b.slideTime &&
         a.slideTop == b.slideTop && a.fallSpeed == b.fallSpeed;
}

// Reads the moves off a shipped character template (the runner or a vehicle), so the proof
// follows its tuning.
Runner tunedRunner(const std::string& templateName) {
  tw::Engine engine;
  registerRunnerTemplates(engine.templates());
  registerVehicleTemplates(engine.templates());
  tw::GameObject* holder = tw::GameObject::create("holder");
  holder->setActive(false);
  tw::GameObject* copy = engine.templates().instantiate(templateName, &holder->transform());
  Runner run;
  auto* c = copy ? copy->getComponent<CharacterBasicController>() : nullptr;
  auto* capsule = copy ? copy->getComponent<tw::CharacterController>() : nullptr;
  EXPECT_TRUE(c && capsule) << "no character template " << templateName << " to read";
  if (!c || !capsule) return run;
  run.radius = capsule->radius + capsule->skinWidth + 0.1f;
  run.laneChangeTime = c->shiftPositioXOnEachSwipe / c->horizontalSwipeVelocity;
  run.jumpTime = c->yMotionCurveJump.lastKeyTime();
  run.fallSpeed = -c->freeFallGravity.y;
  // The capsule as the variant lowers it for a slide.
  c->start();
  c->onSwipeDownStart();
  run.slideTop = capsule->center.y + capsule->height * 0.5f + capsule->skinWidth;
  c->onSwipeDownEnd(true);
  // The stretch of the jump in which the feet are 5 cm above a low barrier.
  float clear = shapes::kBarrierLowHeight + 0.05f;
  run.jumpClearFrom = run.jumpTime;
  run.jumpClearTo = 0.0f;
  for (float t = 0.0f; t <= run.jumpTime; t += 0.005f) {
    float height = c->shiftPositioYOnEachSwipe * std::clamp(c->yMotionCurveJump.evaluate(t), 0.0f, 1.0f);
    if (height > clear) {
      run.jumpClearFrom = std::min(run.jumpClearFrom, t);
      run.jumpClearTo = std::max(run.jumpClearTo, t);
    }
  }
  EXPECT_LT(run.jumpClearFrom, run.jumpClearTo) << templateName << " cannot jump a low barrier";
  EXPECT_LT(run.slideTop, shapes::kBarrierHighBottom) << templateName << " cannot slide under a high barrier";
  return run;
}

// Every character a run can start with: each entry of the shipped catalogue, with the moves of
// its template. Entries that move alike are proved once.
std::vector<std::pair<std::string, Runner>> tunedCharacters() {
  std::vector<std::pair<std::string, Runner>> out;
  auto catalogue = loadVehicleCatalogue(tw::Paths::assetPath("data/vehicles.json"));
  EXPECT_TRUE(catalogue && !catalogue->vehiclesToUnlockPrefabs.empty()) << "no vehicle catalogue";
  if (!catalogue) return out;
  for (const SerializableVehicleSelectItem& item : catalogue->vehiclesToUnlockPrefabs) {
    Runner run = tunedRunner(item.prefabVehicleOriginal);
    bool seen = false;
    for (const auto& [name, other] : out) seen = seen || sameMoves(run, other);
    if (!seen) out.emplace_back(item.prefabVehicleOriginal, run);
  }
  return out;
}

struct Piece {
  int lane;
  float z0, z1;  // the runner's centre overlaps it while centre + r > z0 and centre - r < z1
  Kind kind;
};

// The pieces of one laid pattern, Z from the pattern's start point. A car is turned into the
// stretch of road it takes up in the runner's own frame: it starts driving once the camera is
// within 30 units, so it meets the runner earlier and passes in less road.
std::vector<Piece> layPieces(const std::vector<SerializedObstracle>& rows, const Runner& run, float& end) {
  std::vector<Piece> out;
  float z = 0.0f;
  for (const SerializedObstracle& row : rows) {
    z += row.positionWRTToPreviousElement;
    float longest = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const SerializableObstracleInfo& e = row.obstracleArray[static_cast<size_t>(k)];
      const TemplateShape& s = templateShapes().find(e.obstraclePrefab)->second;
      longest = std::max(longest, s.length);
      if (s.kind == Kind::Open) continue;
      Piece p{k, z, z + s.length, s.kind};
      if (e.velocityObstracle > 0.0f) {
        float u = e.velocityObstracle, v = run.speed, r = run.radius;
        // The runner's position when the car sets off.
        float startAt = z - ObstracleMotionController::kStartDistance + run.cameraBehind;
        p.z0 = (v * (z - r) + u * startAt) / (v + u) + r;
        p.z1 = (v * (z + s.length + r) + u * startAt) / (v + u) - r;
      }
      out.push_back(p);
    }
    z += longest;
  }
  end = z;
  return out;
}

// Backward search over (position, lane, on a roof): from where can the runner reach the end of
// the pattern on the road, with no move under way? Positions step by kStep.
class PassabilityCheck {
 public:
  static constexpr float kStep = 0.1f;

  PassabilityCheck(std::vector<Piece> pieces, float patternEnd, const Runner& run, float lead, float tail)
      : pieces_(std::move(pieces)), run_(run), zMin_(-lead) {
    n_ = static_cast<int>(std::ceil((patternEnd + tail - zMin_) / kStep));
    good_.assign(static_cast<size_t>((n_ + 1) * 6), false);
    for (int lane = 0; lane < 3; ++lane) at(n_, lane, 0) = true;
    for (int i = n_ - 1; i >= 0; --i)
      for (int lane = 0; lane < 3; ++lane)
        for (int roof = 0; roof < 2; ++roof) at(i, lane, roof) = anyMoveSucceeds(i, lane, roof == 1);
  }
  bool passableFrom(int lane) const { return good_[index(0, lane, 0)]; }

 private:
  size_t index(int i, int lane, int roof) const { return static_cast<size_t>((i * 3 + lane) * 2 + roof); }
  std::vector<bool>::reference at(int i, int lane, int roof) { return good_[index(i, lane, roof)]; }
  bool good(int i, int lane, bool roof) const { return i <= n_ && good_[index(i, lane, roof ? 1 : 0)]; }
  float zOf(int i) const { return zMin_ + static_cast<float>(i) * kStep; }
  int stepsFor(float seconds) const { return std::max(1, static_cast<int>(std::ceil(run_.speed * seconds / kStep))); }

  // Pieces in the lane that the runner touches with its centre anywhere in [from, to].
  template <class F>
  bool noneTouched(int lane, float from, float to, F allowed) const {
    for (const Piece& p : pieces_)
      if (p.lane == lane && to + run_.radius > p.z0 && from - run_.radius < p.z1 && !allowed(p)) return false;
    return true;
  }
  bool supportedOnRoof(int lane, float z) const {
    for (const Piece& p : pieces_)
      if (p.lane == lane && (p.kind == Kind::Roof || p.kind == Kind::Ramp) && z + run_.radius >= p.z0 && z <= p.z1 + 0.05f)
        return true;
    return false;
  }
  bool roofAllAlong(int lane, float from, float to) const {
    for (float z = from; z <= to; z += kStep) {
      bool roof = false;
      for (const Piece& p : pieces_)
        if (p.lane == lane && p.kind == Kind::Roof && z >= p.z0 && z <= p.z1) roof = true;
      if (!roof) return false;
    }
    return true;
  }

  bool anyMoveSucceeds(int i, int lane, bool roof) const {
    float z = zOf(i);
    if (roof) {
      if (!supportedOnRoof(lane, z)) {
        // Off the end of a roof: a straight fall, which must land on open road.
        int j = i + stepsFor(shapes::kWagonHeight / run_.fallSpeed);
        float zEnd = zOf(j);
        auto leftBehind = [&](const Piece& p) { return (p.kind == Kind::Roof || p.kind == Kind::Ramp) && p.z1 <= z + 0.05f; };
        return j <= n_ && noneTouched(lane, z, zEnd, leftBehind) && good(j, lane, false);
      }
      if (good(i + 1, lane, true)) return true;
      int j = i + stepsFor(run_.laneChangeTime);
      for (int to : {lane - 1, lane + 1})
        if (to >= 0 && to < 3 && roofAllAlong(lane, z, zOf(j)) && roofAllAlong(to, z, zOf(j)) && good(j, to, true))
          return true;
      return false;
    }
    // Run on: a ramp's foot is the one thing the runner may run into, and it lifts it up.
    {
      bool ramp = false;
      bool ok = noneTouched(lane, z, zOf(i + 1), [&](const Piece& p) {
        if (p.kind != Kind::Ramp) return false;
        ramp = ramp || z + run_.radius >= p.z0;
        return true;
      });
      if (ok && good(i + 1, lane, ramp)) return true;
    }
    // Jump: only low barriers, and only while the feet are above them.
    {
      int j = i + stepsFor(run_.jumpTime);
      float clearFrom = z + run_.speed * run_.jumpClearFrom, clearTo = z + run_.speed * run_.jumpClearTo;
      bool ok = noneTouched(lane, z, zOf(j), [&](const Piece& p) {
        return p.kind == Kind::Low && p.z0 - run_.radius >= clearFrom && p.z1 + run_.radius <= clearTo;
      });
      if (ok && good(j, lane, false)) return true;
    }
    // Slide: only high barriers, wholly passed before the capsule stands up again.
    {
      int j = i + stepsFor(run_.slideTime);
      float until = z + run_.speed * run_.slideTime;
      bool ok = noneTouched(lane, z, zOf(j), [&](const Piece& p) {
        return p.kind == Kind::High && run_.slideTop < shapes::kBarrierHighBottom && p.z0 - run_.radius >= z &&
               p.z1 + run_.radius <= until;
      });
      if (ok && good(j, lane, false)) return true;
    }
    // Lane change: both lanes clear while the capsule crosses.
    {
      int j = i + stepsFor(run_.laneChangeTime);
      auto nothing = [](const Piece&) { return false; };
      for (int to : {lane - 1, lane + 1})
        if (to >= 0 && to < 3 && noneTouched(lane, z, zOf(j), nothing) && noneTouched(to, z, zOf(j), nothing) &&
            good(j, to, false))
          return true;
    }
    return false;
  }

  std::vector<Piece> pieces_;
  Runner run_;
  float zMin_;
  int n_ = 0;
  std::vector<bool> good_;
};

// Every way a pattern can be laid: a shuffled row takes any order of its entries, then the
// blank-swap walk for wherever the character stood when it was laid.
std::vector<std::vector<SerializedObstracle>> everyLayout(const SerializedObstracleArray& pattern) {
  std::vector<std::vector<SerializedObstracle>> layouts{{}};
  for (const SerializedObstracle& row : pattern.mObstracleArray) {
    std::vector<SerializedObstracle> variants;
    std::set<std::vector<std::string>> seen;
    auto add = [&](const SerializedObstracle& r) {
      std::vector<std::string> key;
      for (const auto& e : r.obstracleArray) key.push_back(e.obstraclePrefab + "@" + std::to_string(e.velocityObstracle));
      if (seen.insert(key).second) variants.push_back(r);
    };
    if (!row.interchangeLaneForElements) {
      add(row);
    } else {
      std::vector<int> order{0, 1, 2};
      do {
        for (int c = 0; c < 3; ++c) {
          SerializedObstracle r = row;
          for (int k = 0; k < 3; ++k) r.obstracleArray[static_cast<size_t>(k)] = row.obstracleArray[static_cast<size_t>(order[static_cast<size_t>(k)])];
          ObstracleController::keepPlayerLaneFilled(r, c);
          add(r);
        }
      } while (std::next_permutation(order.begin(), order.end()));
    }
    std::vector<std::vector<SerializedObstracle>> next;
    for (const auto& l : layouts)
      for (const auto& v : variants) {
        next.push_back(l);
        next.back().push_back(v);
      }
    layouts = std::move(next);
  }
  return layouts;
}

// The gap between patterns is shared: the runner finishes one pattern's last move (a jump at top
// speed lands well past the barrier) within kTail of its end and may start the next pattern's
// first move kLead before its start. The game scene's smallest gap must cover both.
constexpr float kTail = 8.5f;
constexpr float kLead = 3.5f;
constexpr float kSceneMinimumGap = 12.0f;
static_assert(kTail + kLead <= kSceneMinimumGap);

TEST(PatternLibrary, ShippedLibraryLoadsCleanAndRampsUpFromEasy) {
  ObstraclePatternLoader::Result lib = shippedLibrary();
  EXPECT_TRUE(lib.errors.empty()) << lib.errors.front();
  const auto& patterns = lib.library.mSerializedObstracleArray;
  ASSERT_GE(patterns.size(), 45u);

  // The variety the issue asks for, somewhere in the library.
  bool shuffled = false, fixed = false, rampOntoRoof = false, car = false, jump = false, slide = false, block = false;
  for (const auto& p : patterns)
    for (size_t r = 0; r < p.mObstracleArray.size(); ++r) {
      const SerializedObstracle& row = p.mObstracleArray[r];
      (row.interchangeLaneForElements ? shuffled : fixed) = true;
      for (size_t k = 0; k < 3; ++k) {
        const auto& e = row.obstracleArray[k];
        car = car || e.velocityObstracle > 0.0f;
        jump = jump || e.obstraclePrefab == shapes::kBarrierLow;
        slide = slide || e.obstraclePrefab == shapes::kBarrierHigh;
        block = block || e.obstraclePrefab == shapes::kVan;
        if (e.obstraclePrefab == shapes::kTruckRamp && r + 1 < p.mObstracleArray.size() &&
            p.mObstracleArray[r + 1].obstracleArray[k].obstraclePrefab == shapes::kWagon &&
            p.mObstracleArray[r + 1].positionWRTToPreviousElement == 0.0f)
          rampOntoRoof = true;
      }
    }
  EXPECT_TRUE(shuffled && fixed && rampOntoRoof && car && jump && slide && block);

  // Easy first: the opening thirty are short, the later ones longer on average.
  auto rowsIn = [&](size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i) n += patterns[i].mObstracleArray.size();
    return static_cast<float>(n) / static_cast<float>(to - from);
  };
  EXPECT_LT(rowsIn(0, 15), rowsIn(30, patterns.size()));
}

// How far behind the child the camera follows, as it is framed for windows from tall portrait to
// wide landscape: the oncoming cars set off when the camera, not the child, comes within reach.
std::vector<float> cameraDistances() {
  std::vector<float> out;
  for (float aspect : {9.0f / 21.0f, 9.0f / 16.0f, 3.0f / 4.0f, 1.0f, 16.0f / 9.0f})
    out.push_back(-CameraFraming::forAspect(aspect).offset.z);
  return out;
}

TEST(PatternLibrary, EveryPatternIsPassableAtEverySpeedFromEveryLane) {
  ObstraclePatternLoader::Result lib = shippedLibrary();
  ASSERT_TRUE(lib.errors.empty());
  const auto& patterns = lib.library.mSerializedObstracleArray;
  const auto characters = tunedCharacters();
  ASSERT_FALSE(characters.empty());
  for (const auto& [character, tuned] : characters)
  // From the first patterns at the starting speed to the top speed with a boost on it.
  for (float speed = 6.0f; speed <= 14.0f + 1e-3f; speed += 0.5f) {
    for (float behind : cameraDistances()) {
      Runner run = tuned;
      run.speed = speed;
      run.cameraBehind = behind;
      for (size_t i = 0; i < patterns.size(); ++i) {
        for (const auto& layout : everyLayout(patterns[i])) {
          float end = 0.0f;
          std::vector<Piece> pieces = layPieces(layout, run, end);
          PassabilityCheck check(pieces, end, run, kLead, kTail);
          for (int lane = 0; lane < 3; ++lane) {
            if (check.passableFrom(lane)) continue;
            std::string rows;
            for (const auto& r : layout) {
              rows += "[";
              for (const auto& e : r.obstracleArray) {
                rows += ' ';
                // Names without their "obstracle_" prefix.
                rows.append(e.obstraclePrefab, std::min<size_t>(10, e.obstraclePrefab.size()), std::string::npos);
              }
              rows += " ]";
            }
            ADD_FAILURE() << character << ": pattern " << i << " \"" << patterns[i].name << "\" at " << speed << " units/s from lane "
                          << lane << " (camera " << behind << " behind): " << rows;
            goto nextPattern;
          }
        }
      nextPattern:;
      }
    }
  }
}

TEST(PatternLibrary, CarsHaveOpenRoadAheadOfThemInTheirPattern) {
  // A car drives through whatever stands in its lane before it; keep that lane open.
  ObstraclePatternLoader::Result lib = shippedLibrary();
  for (const auto& p : lib.library.mSerializedObstracleArray)
    for (size_t r = 0; r < p.mObstracleArray.size(); ++r)
      for (size_t k = 0; k < 3; ++k) {
        if (p.mObstracleArray[r].obstracleArray[k].velocityObstracle <= 0.0f) continue;
        for (size_t e = 0; e < r; ++e)
          EXPECT_FALSE(!p.mObstracleArray[e].interchangeLaneForElements &&
                       !p.mObstracleArray[e].obstracleArray[k].isBlank())
              << p.name;
        EXPECT_GE(p.mObstracleArray[r].positionWRTToPreviousElement, 14.0f) << p.name;
      }
}

TEST(PatternLoader, BadPatternsAreLeftOutWithALineNamingThemAndKeepTheirSlot) {
  struct Case {
    const char* row;
    const char* why;
  };
  const std::vector<Case> cases = {
      {R"({"obstracleArray": ["a", "b"]})", "row 1: 2 lane entries instead of 3"},
      {R"({"obstracleArray": ["a", "", "b"]})", "row 1: lane 1 names no template"},
      {R"({"obstracleArray": ["a", "nope", "b"]})", "row 1: lane 1 names the unknown template \"nope\""},
      {R"({"positionWRTToPreviousElement": -1, "obstracleArray": ["a", "a", "a"]})",
       "row 1: negative or non-finite positionWRTToPreviousElement"},
      {R"({"obstracleArray": ["a", {"obstraclePrefab": "b", "velocityObstracle": -3}, "a"]})",
       "row 1: lane 1 has a negative or non-finite velocityObstracle"},
      {R"({"positionWRTToPreviousElement": "far", "obstracleArray": ["a", "a", "a"]})",
       "positionWRTToPreviousElement is not a number"},
      {R"({"obstracleArray": 3})", "a row has no obstracleArray"},
  };
  auto exists = [](std::string_view n) { return n == "a" || n == "b"; };
  for (const Case& c : cases) {
    std::string json = std::string(R"({"mSerializedObstracleArray": [{"name": "good", "mObstracleArray": []},)") +
                       R"({"name": "bad", "mObstracleArray": [{"obstracleArray": ["a", "a", "a"]}, )" + c.row + "]}," +
                       R"({"name": "later", "mObstracleArray": [{"obstracleArray": ["a", "b", "a"]}]}]})";
    ObstraclePatternLoader::Result r = ObstraclePatternLoader::parse(json, exists);
    // The refused pattern's slot stays, empty, so the one after it keeps index 2.
    const auto& patterns = r.library.mSerializedObstracleArray;
    ASSERT_EQ(patterns.size(), 3u) << c.row;
    EXPECT_EQ(patterns[0].name, "good");
    EXPECT_TRUE(patterns[1].mObstracleArray.empty()) << c.row;
    EXPECT_EQ(patterns[2].name, "later");
    EXPECT_EQ(patterns[2].mObstracleArray.size(), 1u);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], std::string("Obstracle patterns: pattern 1 \"bad\" left out: ") + c.why);
  }
}

TEST(PatternLoader, APatternOfThousandsOfRowsIsLeftOutBeforeItIsBuilt) {
  // 10,000 to 30,000 rows froze the game for 20 s a frame; one row over the cap is refused,
  // in the file and in a pattern built in code alike.
  const auto library = [](size_t rows) {
    std::string json = R"({"mSerializedObstracleArray": [{"name": "long", "mObstracleArray": [)";
    for (size_t r = 0; r < rows; ++r) json += std::string(r ? "," : "") + R"({"obstracleArray": ["a", "a", "a"]})";
    return json + "]}]}";
  };
  EXPECT_EQ(ObstraclePatternLoader::parse(library(ObstraclePatternLoader::kMaxRows)).library.mSerializedObstracleArray.size(), 1u);
  for (size_t rows : {ObstraclePatternLoader::kMaxRows + 1, size_t{30000}}) {
    ObstraclePatternLoader::Result r = ObstraclePatternLoader::parse(library(rows));
    ASSERT_EQ(r.library.mSerializedObstracleArray.size(), 1u);
    EXPECT_TRUE(r.library.mSerializedObstracleArray[0].mObstracleArray.empty());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], tw::concat("Obstracle patterns: pattern 0 \"long\" left out: ", rows,
                                      " rows, more than the 64 a pattern may have"));
  }
  SerializedObstracleArray built;
  built.mObstracleArray.resize(ObstraclePatternLoader::kMaxRows + 1);
  EXPECT_EQ(ObstraclePatternLoader::check(built), "65 rows, more than the 64 a pattern may have");
  // Nesting no pattern has is refused by the JSON reader itself.
  EXPECT_EQ(ObstraclePatternLoader::parse(std::string(100000, '[')).errors.size(), 1u);
}

TEST(PatternLoader, UnreadableTextGivesAnEmptyLibrary) {
  for (const char* text : {"", "{", "[]", R"({"mSerializedObstracleArray": 4})", "\xff\xfe"}) {
    ObstraclePatternLoader::Result r = ObstraclePatternLoader::parse(text);
    EXPECT_TRUE(r.library.mSerializedObstracleArray.empty());
    EXPECT_EQ(r.errors.size(), 1u) << text;
  }
  ObstraclePatternLoader::Result missing = ObstraclePatternLoader::loadFile("/nonexistent/patterns.json");
  EXPECT_EQ(missing.errors.size(), 1u);
}

TEST(PatternLoader, EntriesReadNamesSpeedsAndShuffleFlags) {
  ObstraclePatternLoader::Result r = ObstraclePatternLoader::parse(
      R"({"mSerializedObstracleArray": [{"name": "p", "mObstracleArray": [
          {"positionWRTToPreviousElement": 2.5, "interchangeLaneForElements": true,
           "obstracleArray": ["a", {"obstraclePrefab": "car", "velocityObstracle": 6}, "obstracle_blank"]}]}]})");
  ASSERT_TRUE(r.errors.empty());
  const SerializedObstracle& row = r.library.mSerializedObstracleArray.at(0).mObstracleArray.at(0);
  EXPECT_FLOAT_EQ(row.positionWRTToPreviousElement, 2.5f);
  EXPECT_TRUE(row.interchangeLaneForElements);
  EXPECT_EQ(row.obstracleArray[1].obstraclePrefab, "car");
  EXPECT_FLOAT_EQ(row.obstracleArray[1].velocityObstracle, 6.0f);
  EXPECT_TRUE(row.obstracleArray[2].isBlank());
}

}  // namespace
}  // namespace tarnwick::testing
