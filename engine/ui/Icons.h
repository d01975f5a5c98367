#pragma once
// Simple vector icons drawn with DrawList2D primitives, fitted into a square centred in a rect.

#include <cstdint>

#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace tw {

enum class Icon {
  None, Play, Pause, Home, Star, Heart, Trophy, Gear, Cart, Share, Close,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Lock, Check, Candy,
  Music, Sound, Video, Leaderboard, Plus,
};

void drawIcon(DrawList2D& list, Icon icon, const UiRect& rect, uint32_t color);

}  // namespace tw
