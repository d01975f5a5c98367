#include "engine/services/AdsService.h"

namespace tw {

// The newest SDK instance is the one the game talks to.
AdsService::AdsService() { current_ = this; }

}  // namespace tw
