#pragma once
// The game's way to show a message in the operating system's own alert (the result of
// restoring purchases). On Android it goes to the app's dialog plug-in; everywhere else to the
// platform's native dialog, so the message is seen wherever restore runs.

#include <string>

namespace tarnwick {

class NativePopup {
 public:
  // Both texts pass unchanged. Nothing is returned and the dismissal is not reported.
  static void showAlert(const std::string& title, const std::string& message);
};

}  // namespace tarnwick
