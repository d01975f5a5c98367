/*
 * Turns the object's height above its ground into one factor that sizes and fades the disc, and
 * keeps the component registered while it is enabled.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

BlobShadow::~BlobShadow() { RenderRegistry<BlobShadow>::remove(slot_); }
void BlobShadow::onEnable() { RenderRegistry<BlobShadow>::add(this, slot_); }
void BlobShadow::onDisable() { RenderRegistry<BlobShadow>::remove(slot_); }

float BlobShadow::heightFactor() const {
  if (fadeHeight <= 0.0f) return 1.0f;
  float h = transform().position().y - groundHeight;
  return 1.0f - std::clamp(h / fadeHeight, 0.0f, 1.0f);
}

// At half of fadeHeight the factor is 0.5, so a radius of 0.5 gives 0.4.
float BlobShadow::currentRadius() const { return radius * (0.6f + 0.4f * heightFactor()); }
float BlobShadow::currentOpacity() const { return std::clamp(opacity, 0.0f, 1.0f) * heightFactor(); }

}  // namespace tw
