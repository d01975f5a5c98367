/*
 * Clamps each side separately: 0 by 600 becomes 1 by 600.
 */
#include "engine/platform/Screen.h"

namespace tw {

void Screen::setSize(int w, int h) {
  width_ = w < 1 ? 1 : w;
  height_ = h < 1 ? 1 : h;
}

}  // namespace tw
