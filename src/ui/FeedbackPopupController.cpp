/*
 * Takes what the player typed in the feedback field and writes it under a fresh key in the
 * realtime database. awake() registers for the analytics start-up, whose completion sets the
 * database address and opens the gate that sendFeedbackToCloudDatabase() checks; until then a send
 * only leaves its log line. The log gets the text through escapeForLog(), while the database gets
 * it as typed.
 */
#include "src/ui/FeedbackPopupController.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/services/RealtimeDatabase.h"
#include "src/game/GameManager.h"
#include "src/services/cloudGameAnalytics.h"

namespace tarnwick {

std::string escapeForLog(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so the bytes of multi-byte UTF-8 characters are 0x80 and up and pass through whole;
  // as negative chars they would fall below 0x20 and be escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void FeedbackPopupController::awake() {
  // The analytics start-up answers once per launch; a box made after its answer is set up at once.
  GameManager* gm = GameManager::instance.get();
  cloudGameAnalytics* analytics = gm ? gm->mCloudAnalytics.get() : nullptr;
  if (!analytics) return;
  // The completion can come later than awake(), so it checks a Ref before calling through it
  // instead of capturing a bare this.
  tw::Ref<FeedbackPopupController> self(this);
  analytics->acitionComplete([self] {
    if (self) self->onCloudServicesReady();
  });
}

void FeedbackPopupController::start() {
  if (tw::InputField* field = mInputText.get()) field->characterLimit = kCharacterLimit;
}

void FeedbackPopupController::onCloudServicesReady() {
  hasInitialized = true;
  tw::RealtimeDatabase::shared().setDatabaseUrl(cloudRootURL);
  tw::Log::info("Set database URL ", cloudRootURL);
}

void FeedbackPopupController::onFeedbackTextChanged() {
  if (tw::InputField* field = mInputText.get()) tw::Log::info(escapeForLog(field->text));
}

std::string FeedbackPopupController::nextRecordKey() {
  using namespace std::chrono;
  const uint64_t ms = static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  std::random_device entropy;
  const uint64_t suffix = std::uniform_int_distribution<uint64_t>(0, 999999)(entropy);
  // The suffix fills the six lowest decimal digits: 1700000000000 ms with suffix 42 gives
  // 1700000000000000042, well inside 64 bits.
  uint64_t key = ms * 1000000u + suffix;
  if (key <= lastKey_) key = lastKey_ + 1;  // a clock set back, or two sends in one millisecond
  lastKey_ = key;
  return std::to_string(key);
}

void FeedbackPopupController::sendFeedbackToCloudDatabase() {
  const std::string text = mInputText ? mInputText->text : std::string();
  const std::string logged = escapeForLog(text);
  tw::Log::info("Upload feedback ", logged);
  if (text.empty() || !hasInitialized) return;
  // The field keeps to the limit; text put there some other way is held to it here too.
  if (const int units = tw::InputField::utf16Length(text); units > kCharacterLimit) {
    tw::Log::warning("Feedback not sent: ", units, " units is over the limit of ", kCharacterLimit);
    return;
  }
  tw::RealtimeDatabase::shared().setValue("feedback/" + nextRecordKey(), text);
  tw::Log::info("Upload feedback ", logged);
}

}  // namespace tarnwick
