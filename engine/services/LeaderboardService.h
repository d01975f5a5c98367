#pragma once
// The leaderboard service: configure and activate the client, sign the local player in, report
// 64-bit scores to a leaderboard identifier, and show the service's own leaderboard screen.
// Completions arrive later, on the main thread. A score reported while signed out is dropped
// (its completion answers false); nothing is queued.
//
// The service lives as a component on a persistent object; instance() is the live one.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {

class LeaderboardService : public Component {
 public:
  LeaderboardService();
  static LeaderboardService* instance() { return current_.get(); }

  // The default client configuration: no extra scopes or options.
  virtual void configure() = 0;
  virtual void setDebugLogging(bool on) = 0;
  // Initialises the client with the configuration and makes it the active social service.
  virtual void activate() = 0;
  virtual bool isSignedIn() const = 0;
  virtual void signIn(std::function<void(bool success)> done) = 0;
  // Every leaderboard of the game, none preselected.
  virtual void showLeaderboards() = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) = 0;

 private:
  static inline Ref<LeaderboardService> current_;
};

}  // namespace tw
