/*
 * Makes the newest analytics service the one that instance() returns.
 */
#include "engine/services/AnalyticsService.h"

namespace tw {

AnalyticsService::AnalyticsService() { current_ = this; }

}  // namespace tw
