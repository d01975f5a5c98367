#pragma once
// The drawable size of the game's screen in pixels. The window keeps it current; headless runs
// and tests keep the portrait default or set their own.

namespace tw {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width() { return width_; }
  static int height() { return height_; }
  // Sizes below one pixel are clamped to one, so aspect ratios never divide by zero.
  static void setSize(int w, int h);
  static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace tw
