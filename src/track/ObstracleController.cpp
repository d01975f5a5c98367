/*
 * Turns pattern data into placed obstacles as the camera advances. update compares the end of the
 * laid road with the camera and calls renderObstracle, which picks a pattern, draws a gap,
 * shuffles lanes, places the copies and passes them to the candy controller. lastZPosRendered and
 * lastPowerRendered, set in awake, carry the position from one pattern to the next. Random choices
 * come from trackRandom when it is set, so adding, removing or reordering a draw changes the road
 * that a given stream produces. The remaining methods prepare row lengths and search the library.
 */
#include "src/track/ObstracleController.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/CandyController.h"
#include "src/track/ObstracleMotionController.h"
#include "src/track/RecycleMesh.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

// Without a main camera the controller's own Z is the starting point. Power-up spacing starts from
// the same Z as the road, so with the defaults the camera must travel more than 10 + 50 = 60 units
// before the first power-up.
void ObstracleController::awake() {
  float camZ = TrackCamera::main() ? TrackCamera::z() : transform().position().z;
  lastZPosRendered = camZ + startRenderingObstracleFrom;
  lastPowerRendered = camZ + startRenderingObstracleFrom;
  firstLaidZ_ = lastZPosRendered;
}

void ObstracleController::update() {
  if (lastZPosRendered - TrackCamera::z() < renderObstracleInAdvance) renderObstracle();
}

float ObstracleController::drawValue(float min, float max) {
  return trackRandom ? trackRandom->range(min, max) : tw::Random::range(min, max);
}

// Callers use the result as an index, so they rely on the range leaving out count itself.
int ObstracleController::drawIndex(int count) {
  return trackRandom ? trackRandom->range(0, count) : tw::Random::range(0, count);
}

int ObstracleController::playerColumn() {
  // The middle lane stands in while no character exists (before spawn, in tests).
  if (!mLevelManager || !mLevelManager->mCharacterSpawnController) return 1;
  CharacterBasicController* character = mLevelManager->mCharacterSpawnController->mCharacterBasicController.get();
  if (!character) return 1;
  // IndexX counts lanes from -1 to 1, while the row arrays count from 0 to 2.
  return std::clamp(character->IndexX() + 1, 0, 2);
}

// Draws without replacement from a copy, since lanes is overwritten on the way. Three lanes cost
// two draws and the last lane takes what remains; a row with fewer than two entries costs none.
void ObstracleController::interchangeLanes(SerializedObstracle& row, tw::RandomStream* stream) {
  std::vector<SerializableObstracleInfo>& lanes = row.obstracleArray;
  if (lanes.size() < 2) return;
  std::vector<SerializableObstracleInfo> pool = lanes;
  for (size_t i = 0; i + 1 < lanes.size(); ++i) {
    const int count = static_cast<int>(pool.size());
    int pick = stream ? stream->range(0, count) : tw::Random::range(0, count);
    lanes[i] = pool[static_cast<size_t>(pick)];
    pool.erase(pool.begin() + pick);
  }
  lanes.back() = pool.front();
}

// Makes sure a shuffle does not leave the player's lane blank while another lane is filled. With
// the player in column 1, the row A, blank, B becomes blank, A, B and then blank, B, A. A row of
// blanks stays as it is.
void ObstracleController::keepPlayerLaneFilled(SerializedObstracle& row, int playerColumn) {
  std::vector<SerializableObstracleInfo>& lanes = row.obstracleArray;
  if (playerColumn < 0 || playerColumn >= static_cast<int>(lanes.size())) return;
  size_t c = static_cast<size_t>(playerColumn);
  if (!lanes[c].isBlank()) return;
  // Every non-blank entry met passes through the player's lane; the last one stays there.
  for (size_t i = 0; i < lanes.size(); ++i)
    if (i != c && !lanes[i].isBlank()) std::swap(lanes[c], lanes[i]);
}

void ObstracleController::renderObstracle() {
  auto& patterns = mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray;
  // Where the camera stood when this pattern fell due; it has moved on by up to a frame's travel.
  const float dueCamZ = lastZPosRendered - renderObstracleInAdvance;
  if (unlockedAtRoad) {
    // Counted from the first row rather than the camera's start, which sits further back on a
    // narrower screen: one road for every window shape.
    const float road = dueCamZ - firstLaidZ_;
    if (int32_t open = unlockedAtRoad(road); open >= 0 && open != arrayIndexUnlocked) {
      arrayIndexUnlocked = open;
      tw::Log::info("Increase obstracle variety at road ", road);
    }
  }
  // A forced index skips the draw, so the stream then advances one step less per pattern.
  int index = forceLoadObstracleAtIndex != -1 ? forceLoadObstracleAtIndex : drawIndex(arrayIndexUnlocked);

  // The clamp holds the gap between its two limits even where the curve overshoots. With the
  // default limits a weight of 0.4 gives 5 + 5 * 0.4 = 7 units.
  float w = tw::clamp01(mObstracleDistaneWeightCurve.evaluate(drawValue(0.0f, 1.0f)));
  float gap = minimumLinearDistanceBetweenObstracle +
              (maximumLinearDistanceBetweenObstracle - minimumLinearDistanceBetweenObstracle) * w;
  float startZ = lastZPosRendered;
  // When update makes the call the camera is already past dueCamZ, so the minimum is dueCamZ; a
  // direct call made earlier uses the live camera.
  float camZ = followLaidRoad ? std::min(TrackCamera::z(), dueCamZ) : TrackCamera::z();

  // Placed halfway into the gap, before the first row. Its draws come ahead of the lane shuffles
  // in the stream.
  if (camZ - lastPowerRendered > distanceBetweenPowers) renderPower(startZ + gap * 0.5f);

  // Read once, so all rows of the pattern are arranged around the same player lane.
  int c = playerColumn();

  // A draw outside the library (an empty library, a forced index past its end) lays an empty
  // pattern rather than reading past the list: the road still advances by the gap.
  std::vector<SerializedObstracle> noRows;
  bool valid = index >= 0 && index < static_cast<int>(patterns.size());
  if (!valid && !reportedBadIndex_) {
    tw::Log::error("Obstracle pattern ", index, " does not exist in a library of ", patterns.size(),
                   "; laying empty patterns instead");
    reportedBadIndex_ = true;
  }
  std::vector<SerializedObstracle>& rows = valid ? patterns[static_cast<size_t>(index)].mObstracleArray : noRows;

  // Cells for blank lanes and for templates that fail to build stay null, which keeps the table's
  // rows in step with the pattern's.
  ObstracleTable table(rows.size(), {nullptr, nullptr, nullptr});
  // The copies wake together once placed: a collider that woke where the template is built
  // would stand at the origin for the rest of this frame.
  std::optional<tw::Engine::BuildScope> placing(std::in_place);
  tw::Transform* parent = obstracleTransform ? &obstracleTransform->transform() : nullptr;
  const tw::Templates& templates = tw::Engine::instance().templates();
  float z = startZ + gap;
  for (size_t r = 0; r < rows.size(); ++r) {
    // A reference into the library: a shuffle is kept, and the next time this pattern is laid it
    // starts from that arrangement.
    SerializedObstracle& row = rows[r];
    if (row.interchangeLaneForElements) {
      interchangeLanes(row, trackRandom.get());
      keepPlayerLaneFilled(row, c);
    }
    z += row.positionWRTToPreviousElement;
    for (size_t k = 0; k < 3 && k < row.obstracleArray.size(); ++k) {
      const SerializableObstracleInfo& entry = row.obstracleArray[k];
      if (entry.obstraclePrefab.empty()) continue;
      tw::GameObject* copy = templates.instantiate(entry.obstraclePrefab, parent);
      if (!copy) continue;
      tw::Transform& t = copy->transform();
      // Columns 0, 1 and 2 map to -1.8, 0 and 1.8 with the default shift. The template keeps its
      // own height.
      t.setLocalPosition({obstracleXPositionShift * (static_cast<float>(k) - 1.0f), t.localPosition().y, z});
      // Has to come before the copy's start, which decides from the velocity whether the obstacle
      // flashes.
      if (auto* motion = copy->getComponent<ObstracleMotionController>()) motion->Velocity(entry.velocityObstracle);
      table[r][k] = copy;
    }
    // Moves past the longest obstacle of the row. From startZ 10 with a gap of 7, a row offset of
    // 2 and a length of 6, the obstacles stand at 19 and the next row counts from 25. The length
    // has to be filled in beforehand by setMaxLengthOfObstracleInEachRow.
    z += row.elementsMaxLengthAlongZ;
  }
  lastZPosRendered = z;
  // Ends the build scope here so the copies are awake before showCandy receives them.
  placing.reset();

  if (mCandyController) mCandyController->showCandy(table);
  tw::Log::info("Render new obstracle  unlocked: ", arrayIndexUnlocked, " distance: ", gap,
                " obstracle index: ", index);
}

void ObstracleController::renderPower(float z) {
  // Drawn before the check for an empty list, so this draw is taken from the stream either way.
  // Rounding gives the middle lane half of the range and each outer lane a quarter.
  int lane = tw::roundToInt(drawValue(-1.0f, 1.0f));
  if (powerPrefabs.empty()) return;
  const std::string& name = powerPrefabs[static_cast<size_t>(drawIndex(static_cast<int>(powerPrefabs.size())))];
  tw::Transform* parent = obstracleTransform ? &obstracleTransform->transform() : nullptr;
  tw::Engine::BuildScope placing;  // wakes once in place, as the obstacles do
  tw::GameObject* copy = tw::Engine::instance().templates().instantiate(name, parent);
  if (!copy) return;
  glm::vec3 p = copy->transform().position();
  copy->transform().setPosition({obstracleXPositionShift * static_cast<float>(lane), p.y, z});
  // Reached only when a copy was placed; after an early return the old value stands and the next
  // pattern tries again.
  lastPowerRendered = z;
  tw::Log::info("Render power ", copy->name());
}

float ObstracleController::recycleLengthOfTemplate(std::string_view templateName) {
  // Build one copy under an inactive holder, read its recycler and throw both away: the copy
  // never runs a frame.
  tw::GameObject* holder = tw::GameObject::create("template_probe");
  // Must precede the instantiate call, so that the copy is built under a parent that is already
  // inactive.
  holder->setActive(false);
  tw::GameObject* copy = tw::Engine::instance().templates().instantiate(templateName, &holder->transform());
  RecycleMesh* recycle = copy ? copy->getComponent<RecycleMesh>() : nullptr;
  float length = recycle ? recycle->meshSizeAlongLength : 0.0f;
  tw::GameObject::destroy(holder);
  return length;
}

// Each template is probed once and its length reused from the map. A row with lengths 4 and 6 and
// one blank gets 6; a row of blanks gets 0.
void ObstracleController::setMaxLengthOfObstracleInEachRow() {
  std::unordered_map<std::string, float> lengths;
  for (SerializedObstracleArray& pattern : mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray) {
    for (SerializedObstracle& row : pattern.mObstracleArray) {
      float longest = 0.0f;
      for (SerializableObstracleInfo& entry : row.obstracleArray) {
        if (entry.obstraclePrefab.empty()) continue;
        auto it = lengths.find(entry.obstraclePrefab);
        if (it == lengths.end())
          it = lengths.emplace(entry.obstraclePrefab, recycleLengthOfTemplate(entry.obstraclePrefab)).first;
        entry.lengthObstracle = it->second;
        longest = std::max(longest, it->second);
      }
      row.elementsMaxLengthAlongZ = longest;
    }
  }
}

// Indices are pattern, row and lane, so "[0, 2, 1]" is the middle lane of the third row in the
// first pattern. An empty name matches nothing, because blank entries are listed only for "null".
std::string ObstracleController::getObjectPositionFromArray(std::string_view name) const {
  std::string text;
  bool wantEmpty = name == "null";
  const auto& patterns = mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray;
  for (size_t i = 0; i < patterns.size(); ++i) {
    const auto& rows = patterns[i].mObstracleArray;
    for (size_t j = 0; j < rows.size(); ++j) {
      const auto& lanes = rows[j].obstracleArray;
      for (size_t k = 0; k < lanes.size(); ++k) {
        const std::string& prefab = lanes[k].obstraclePrefab;
        bool match = wantEmpty ? prefab.empty() : (!prefab.empty() && prefab == name);
        if (!match) continue;
        text += tw::concat("[", i, ", ", j, ", ", k, "]    ");
        if (!wantEmpty) tw::Log::info(prefab);
      }
    }
  }
  tw::Log::info(text);
  return text;
}

// The pointer leads into the library itself, so it lasts only until the library's lists are
// changed, and a later shuffle reorders what it shows. An empty name returns null instead of
// matching a blank entry.
const std::vector<SerializableObstracleInfo>* ObstracleController::getElementsAtCurrentRowFromArray(
    std::string_view element) const {
  if (element.empty()) return nullptr;
  for (const auto& pattern : mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray)
    for (const auto& row : pattern.mObstracleArray)
      for (const auto& entry : row.obstracleArray)
        if (entry.obstraclePrefab == element) return &row.obstracleArray;
  return nullptr;
}

}  // namespace tarnwick
