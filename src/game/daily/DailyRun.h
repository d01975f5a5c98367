#pragma once
// The daily run, on the game scene's main camera: when GameManager names a day, the run lays
// that day's track and keeps its score among the day's records instead of the high score.
//
// The obstacle generator and the candy placement then draw every number from one stream seeded
// by the day, which nothing else draws from; their frame-dependent choices (the power-up spacing,
// which patterns are open) follow the laid road, not the live camera or the clock. So one day
// lays one track at any frame rate, however long the player lingers on a popup.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RandomStream.h"
#include "src/game/daily/DailyDate.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

namespace tarnwick {

class LevelManager;

class DailyRun : public tw::Component {
 public:
  tw::Ref<LevelManager> mLevelManager;
  // The HUD's tag naming the day (shown only in a daily run).
  tw::Ref<tw::GameObject> titleTag;
  tw::Ref<tw::Text> titleText;

  // The daily run of the live game scene; null in a normal run and outside the game scene.
  static DailyRun* active();

  bool isDaily() const { return date_.has_value(); }
  // The day; meaningful only when isDaily().
  const DailyDate& date() const { return *date_; }
  // "Daily run 2026-12-24": what the player sees in the run.
  std::string title() const;

  // The day's best and its ghost as they stood when this run began: a run raced against the
  // ghost keeps racing the same one even after it beats it.
  int bestScoreAtStart() const { return bestAtStart_; }
  const std::optional<std::string>& bestGhostAtStart() const { return ghostAtStart_; }

  // Whoever records the attempt (the ghost recorder) sets this; its bytes are offered with the
  // score when the run ends. Unset: the attempt is offered without a ghost.
  std::function<std::string()> recordedGhost;

  // Called once by LevelManager as the game-over popup opens: offers (day, score, recorded
  // ghost) to the day's records. True when the attempt became the day's best. Later calls do
  // nothing and return the first answer.
  bool offerFinishedAttempt(int score);
  bool offered() const { return offered_; }
  // The day's best after this run's offer (the start value before it).
  int dayBest() const { return dayBest_; }

  // The stream the generator and the candy placement share in this run (null in a normal run).
  const std::shared_ptr<tw::RandomStream>& trackRandom() const { return trackRandom_; }

  void awake() override;

 private:
  std::optional<DailyDate> date_;
  std::shared_ptr<tw::RandomStream> trackRandom_;
  int bestAtStart_ = 0;
  int dayBest_ = 0;
  std::optional<std::string> ghostAtStart_;
  bool offered_ = false;
  bool kept_ = false;
};

}  // namespace tarnwick
