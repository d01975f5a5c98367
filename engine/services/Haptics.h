#pragma once
// Device vibration: the platform's default short vibration.

#include <memory>

namespace tw {

class Haptics {
 public:
  virtual ~Haptics() = default;

  // The device's vibrator; SDL haptics until another backend is installed.
  static Haptics& shared();
  static void setShared(std::unique_ptr<Haptics> haptics);

  // false when the device has nothing to vibrate with (a log line says so).
  virtual bool vibrate() = 0;
};

}  // namespace tw
