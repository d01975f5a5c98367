#pragma once
// The alert as an SDL message box on the desktop, over the game's window. Headless (no window
// system) the alert is a log line instead.

#include <string>

#include "engine/services/NativeDialog.h"

namespace tw {

class DesktopNativeDialog : public NativeDialog {
 public:
  void showAlert(const std::string& title, const std::string& message) override;
  int alertsShown() const { return alerts_; }

 private:
  int alerts_ = 0;
};

}  // namespace tw
