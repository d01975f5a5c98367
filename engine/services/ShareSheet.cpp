/*
 * Keeps the app's single share sheet, creating the local one when none is set, and names share
 * results for the log. setShared destroys the previous sheet.
 */
#include "engine/services/ShareSheet.h"

#include "engine/services/LocalShareSheet.h"

namespace tw {

namespace {
std::unique_ptr<ShareSheet>& slot() {
  static std::unique_ptr<ShareSheet> sheet;
  return sheet;
}
}  // namespace

ShareSheet& ShareSheet::shared() {
  if (!slot()) slot() = std::make_unique<LocalShareSheet>();
  return *slot();
}

void ShareSheet::setShared(std::unique_ptr<ShareSheet> sheet) { slot() = std::move(sheet); }

std::string_view toString(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    case ShareResult::Unknown: return "Unknown";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

}  // namespace tw
