#pragma once
// The call into the app's Android dialog plug-in: the static method
// zero.quorbel.com.androidnativedialog.AndroidNativeDialog.showDialog(String title,
// String message, android.app.Activity activity), which shows a modal alert on the activity's
// interface thread. Without a current activity (and on every other platform) nothing is shown.

#include <string>

namespace tarnwick {

class AndroidNativeDialog {
 public:
  static constexpr const char* kPluginClass = "zero.quorbel.com.androidnativedialog.AndroidNativeDialog";
  static constexpr const char* kMethod = "showDialog";
  static constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;Landroid/app/Activity;)V";

  static void showAlert(const std::string& title, const std::string& message);
};

}  // namespace tarnwick
