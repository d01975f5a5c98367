#pragma once
// Screen capture to PNG. The renderer registers how to read its frame back; headless runs have
// none, so a capture there reports failure with a log line instead of writing an empty file.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

class Screenshot {
 public:
  using Reader = std::function<bool(RgbImage&)>;

  // The renderer installs its frame read-back; null removes it.
  static void setReader(Reader reader);
  static bool available();
  // Reads the last drawn frame; false (and an empty image) when there is none.
  static bool read(RgbImage& out);
  // Reads the frame and writes it as a 24-bit RGB PNG (atomically: temp file, then rename).
  static bool capture(const std::string& path);
  static bool writePng(const std::string& path, const RgbImage& image);

 private:
  static inline Reader reader_;
};

}  // namespace tw
