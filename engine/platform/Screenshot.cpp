/*
 * Pulls a frame through the installed reader, checks that its size and byte count agree, and saves
 * it as a PNG. A capture is a read followed by writePng, and either step stops it by returning
 * false.
 */
#include "engine/platform/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FOPEN_WARNINGS
#include <stb/stb_image_write.h>

namespace tw {

void Screenshot::setReader(Reader reader) { reader_ = std::move(reader); }
bool Screenshot::available() { return static_cast<bool>(reader_); }

bool Screenshot::read(RgbImage& out) {
  out = RgbImage{};
  if (!reader_) return false;
  if (!reader_(out)) return false;
  // A 2 by 2 frame must carry exactly 12 bytes. Widening to size_t before multiplying keeps large
  // sizes from overflowing int.
  return out.width > 0 && out.height > 0 && out.rgb.size() == size_t(out.width) * size_t(out.height) * 3;
}

bool Screenshot::capture(const std::string& path) {
  RgbImage image;
  if (!read(image)) {
    Log::warning("Screenshot: no frame to capture for ", path);
    return false;
  }
  return writePng(path, image);
}

bool Screenshot::writePng(const std::string& path, const RgbImage& image) {
  // Checked again because callers can pass an image that never went through read.
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) {
    Log::warning("Screenshot: refusing to write an empty or malformed image to ", path);
    return false;
  }
  // A half-written PNG must never replace a good one: write beside it, then rename.
  std::string temp = path + ".tmp";
  if (!stbi_write_png(temp.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
    Log::warning("Screenshot: could not write ", path);
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  // The temp file is in the target's own directory, so the rename stays within one file system.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::warning("Screenshot: could not move the image into place at ", path, ": ", ec.message());
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace tw
