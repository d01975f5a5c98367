#pragma once
// The local leaderboard's sign-in dialog: a profile name (offered from the last sign-in) with
// Sign in and Cancel. The buttons answer the service.

namespace tw {

class GameObject;
class LocalLeaderboardService;

class SignInDialog {
 public:
  static GameObject* open(LocalLeaderboardService& service);
};

}  // namespace tw
