#pragma once
// The record of one run: score, candies, banner and revive flags, and the candy streak.

#include <cstdint>

namespace tarnwick {

class GameStats {
 public:
  int32_t score = 0;                       // current score of the run
  int32_t candyCount = 0;                  // candies earned in this run, bonuses included
  bool hasShownHighScore = false;          // the new-best banner has been shown in this run
  bool hasRevived = false;                 // this run has used its revive
  float lastCandyCollectTime = 0.0f;       // game seconds at the start of the current streak
  int32_t consecutiveCandyCollectCount = 0;  // candies counted in the current streak

  // Adds to the stored balance first and then to the run, so a candy is never earned without
  // reaching the balance the moment it is earned.
  void updateCandyCount(int32_t incrementBy);
};

}  // namespace tarnwick
