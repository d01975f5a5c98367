/*
 * Shows alerts through SDL and holds the dialog that the whole game shares.
 */
#include "engine/services/DesktopNativeDialog.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace tw {

namespace {
// A function-local static is built on first use, whatever the order of other static objects.
std::unique_ptr<NativeDialog>& slot() {
  static std::unique_ptr<NativeDialog> dialog;
  return dialog;
}
}  // namespace

NativeDialog& NativeDialog::shared() {
  if (!slot()) slot() = std::make_unique<DesktopNativeDialog>();
  return *slot();
}

// Destroys the previous dialog, so references from shared() must not be kept across this call.
// Passing null brings the desktop dialog back on the next shared().
void NativeDialog::setShared(std::unique_ptr<NativeDialog> dialog) { slot() = std::move(dialog); }

void DesktopNativeDialog::showAlert(const std::string& title, const std::string& message) {
  // Counted before the headless exits, so alerts that are merely logged count too.
  ++alerts_;
  Log::info("Alert: ", title, ": ", message);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy") return;
  // Modal over the game's window, as the phone's alert would be.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window) != 0)
    Log::warning("Alert: cannot show a message box: ", SDL_GetError());
}

}  // namespace tw
