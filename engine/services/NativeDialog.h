#pragma once
// The operating system's own alert dialog: a title, a message and a button to close it. Nothing
// is returned and the dismissal is not reported. On Android a backend calls the app's dialog
// plug-in (a static Java method taking title, message and the current activity) and returns
// silently when there is no activity.

#include <memory>
#include <string>

namespace tw {

class NativeDialog {
 public:
  virtual ~NativeDialog() = default;

  // The platform's dialog; the desktop one until another backend is installed.
  static NativeDialog& shared();
  static void setShared(std::unique_ptr<NativeDialog> dialog);

  virtual void showAlert(const std::string& title, const std::string& message) = 0;
};

}  // namespace tw
