/*
 * Keeps a label registered while it is enabled, with slot_ linking add to remove.
 */
#include "engine/render/WorldText.h"

#include "engine/render/RenderRegistry.h"

namespace tw {

// May follow onDisable, so remove can run twice on one slot_.
WorldText::~WorldText() { RenderRegistry<WorldText>::remove(slot_); }
void WorldText::onEnable() { RenderRegistry<WorldText>::add(this, slot_); }
void WorldText::onDisable() { RenderRegistry<WorldText>::remove(slot_); }

}  // namespace tw
