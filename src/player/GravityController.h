#pragma once
// Present on the character templates; it has no behaviour.

#include "engine/core/Component.h"

namespace tarnwick {

class GravityController : public tw::Component {};

}  // namespace tarnwick
