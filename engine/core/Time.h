#pragma once
// The game clock. Scaled time follows timeScale (0 stops it); unscaled time does not.

#include <cstdint>

namespace tw {

class Time {
 public:
  static float deltaTime() { return deltaTime_; }
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  static int64_t frameCount() { return frameCount_; }

  // Longest step the game clock takes in one frame (s); a long stall does not teleport the game.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Engine use: advance by one frame of real time dt (seconds).
  static void advance(float unscaledDt);
  static void reset();

 private:
  static inline float deltaTime_ = 0.0f;
  static inline double time_ = 0.0;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline double unscaledTime_ = 0.0;
  static inline float timeScale_ = 1.0f;
  static inline int64_t frameCount_ = 0;
};

}  // namespace tw
