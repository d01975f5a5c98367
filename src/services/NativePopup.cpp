/*
 * The route is fixed at compile time, so a build holds one of the two calls and chooses nothing at
 * run time.
 */
#include "src/services/NativePopup.h"

#include "engine/services/NativeDialog.h"
#include "src/services/AndroidNativeDialog.h"

namespace tarnwick {

void NativePopup::showAlert(const std::string& title, const std::string& message) {
#if defined(__ANDROID__)
  AndroidNativeDialog::showAlert(title, message);
#else
  tw::NativeDialog::shared().showAlert(title, message);
#endif
}

}  // namespace tarnwick
