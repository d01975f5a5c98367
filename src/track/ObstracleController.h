#pragma once
// Keeps the road ahead of the camera filled with obstacles. Whenever the laid road ends less
// than renderObstracleInAdvance ahead of the camera it draws one pattern from the library, lays
// all its rows at a random gap after the previous pattern, sometimes drops a power-up into the
// gap, and hands the created objects to the candy placement. At most one pattern per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RandomStream.h"
#include "engine/math/AnimationCurve.h"
#include "src/track/SerializedObstracle.h"

namespace tarnwick {

class LevelManager;
class CandyController;

class ObstracleController : public tw::Component {
 public:
  // The objects laid for one pattern: one row per pattern row, columns left, middle, right.
  using ObstracleTable = std::vector<std::array<tw::GameObject*, 3>>;

  SerializedObstracleArrrayOFObstracleArray mSerializedObstracleArrrayOFObstracleArray;
  float minimumLinearDistanceBetweenObstracle = 5.0f;   // units: smallest gap between patterns
  float maximumLinearDistanceBetweenObstracle = 10.0f;  // units: largest gap
  // u in [0, 1] -> weight between the smallest and largest gap.
  tw::AnimationCurve mObstracleDistaneWeightCurve = tw::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
  float startRenderingObstracleFrom = 10.0f;  // units ahead of the camera's starting Z
  tw::Ref<tw::GameObject> obstracleTransform;  // parent of every obstacle and power-up
  float renderObstracleInAdvance = 100.0f;     // units of look-ahead
  float obstracleXPositionShift = 1.8f;        // units between lane centres
  int32_t forceLoadObstracleAtIndex = -1;      // not -1: lay this pattern every time
  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<CandyController> mCandyController;
  std::vector<std::string> powerPrefabs;  // magnet, hammer, boost pickups
  float distanceBetweenPowers = 50.0f;    // units the camera passes the last power-up by first

  // Set: every draw (pattern, gap, shuffles, power-up lane and pick) comes from this stream
  // instead of tw::Random; the candy placement is given the same one.
  std::shared_ptr<tw::RandomStream> trackRandom;
  // The power-up spacing reads the camera where the pattern fell due (the laid road's end less
  // the look-ahead) instead of the live camera, which stands up to a frame's travel further on.
  bool followLaidRoad = false;
  // Set: before each draw, the number of open patterns for the road run at which the pattern
  // fell due (the camera's travel, counted from where laying began); -1 leaves
  // ArrayIndexUnlocked as it is.
  std::function<int32_t(float road)> unlockedAtRoad;

  int32_t ArrayIndexUnlocked() const { return arrayIndexUnlocked; }
  void ArrayIndexUnlocked(int32_t count) { arrayIndexUnlocked = count; }
  float LastZPosRendered() const { return lastZPosRendered; }
  float LastPowerRendered() const { return lastPowerRendered; }

  // Authoring step: each row's length is the longest recycler length of its entries' templates.
  void setMaxLengthOfObstracleInEachRow();
  // "[i, j, k]    " for every entry naming that template; "null" lists entries naming none.
  std::string getObjectPositionFromArray(std::string_view name) const;
  // The entries of the first row holding that template, or null.
  const std::vector<SerializableObstracleInfo>* getElementsAtCurrentRowFromArray(std::string_view element) const;

  // The two lane steps of a shuffled row, public so they can be checked on their own.
  // Draws from stream, or from tw::Random when it is null.
  static void interchangeLanes(SerializedObstracle& row, tw::RandomStream* stream = nullptr);
  static void keepPlayerLaneFilled(SerializedObstracle& row, int playerColumn);

  // Length along the road of a template's recycler (units); 0 without one.
  static float recycleLengthOfTemplate(std::string_view templateName);

  void awake() override;
  void update() override;
  void renderObstracle();
  void renderPower(float z);

 private:
  int playerColumn();
  float drawValue(float min, float max);
  int drawIndex(int count);
  float firstLaidZ_ = 0.0f;  // where laying began

  float lastPowerRendered = 0.0f;  // Z of the last power-up
  float lastZPosRendered = 0.0f;   // Z at which the laid road ends
  int32_t arrayIndexUnlocked = 0;  // patterns, from index 0, that the draw chooses among
  bool reportedBadIndex_ = false;
};

}  // namespace tarnwick
