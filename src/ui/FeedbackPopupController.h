#pragma once
// The main menu's feedback box: a message of up to 500 UTF-16 units, written anonymously (no
// user, device, time or version) into the realtime database at "feedback"/<key>. The database
// client is usable once the analytics start-up has found the cloud services available; the box
// learns it through the start-up's completion, or at once when that report has already come.
//
// The send and close buttons are the main menu's; its send handler calls
// sendFeedbackToCloudDatabase() after hiding the box and marking the app as rated.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"

namespace tarnwick {

class FeedbackPopupController : public tw::Component {
 public:
  static constexpr int kCharacterLimit = 500;  // UTF-16 units, as the platforms' fields count

  tw::Ref<tw::InputField> mInputText;
  std::string cloudRootURL;  // the feedback database's address (configuration)

  bool isInitialized() const { return hasInitialized; }
  // The analytics start-up's completion: point the database client at cloudRootURL.
  void onCloudServicesReady();

  void sendFeedbackToCloudDatabase();
  void onFeedbackTextChanged();
  void onFeedbackEndEditing() {}

  void awake() override;
  void start() override;

  // A record key no other message takes: milliseconds since the epoch followed by six digits
  // from the system's entropy source (never the game's seeded generator), rising within a
  // launch. Decimal, as the keys have always been.
  std::string nextRecordKey();

 private:
  bool hasInitialized = false;
  uint64_t lastKey_ = 0;
};

// The player's text for a quoted log line: the words as typed, with line breaks, tabs and
// other control characters (and the backslash) written as escapes, so one message is one line.
std::string escapeForLog(const std::string& text);

}  // namespace tarnwick
