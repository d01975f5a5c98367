#pragma once
// A TrueType font baked once into an alpha-only atlas (glyphs rasterised at kBakePixels and scaled
// when drawn). Covers ASCII, Latin-1 and a handful of symbols the UI uses (arrows, stars, hearts,
// dashes, quotes, the euro sign); anything else draws as '?'. A font whose file cannot be read
// logs one line and then measures roughly and draws nothing, so text never crashes a screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"

namespace tw {

class Font {
 public:
  // Glyph height the atlas is rasterised at (px).
  static constexpr float kBakePixels = 64.0f;
  // Empty texels kept between glyphs (and round the atlas's edge) in the atlas.
  static constexpr int kAtlasPadding = 16;

  // The UI font (DejaVu Sans, or its bold cut) from the asset dir; loaded on first use.
  // Thread-safe: a second asker waits for the first.
  static std::shared_ptr<Font> get(bool bold = false);
  // Bakes both UI faces on a thread of their own (the app calls it at start, so the first text
  // in a bold face does not bake ~10 ms of atlas in the middle of a run).
  static void prepareInBackground();
  // Any TrueType file; never null (a font that failed to load draws nothing).
  static std::shared_ptr<Font> load(const std::string& path);

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return atlas_ != nullptr; }
  const std::shared_ptr<ImageData>& atlas() const { return atlas_; }

  // Distance between baselines of consecutive lines and the baseline offset from a line's top (px).
  float lineHeight(float pixelSize) const;
  float ascent(float pixelSize) const;
  // Horizontal advance of one code point, kerning excluded (px).
  float advance(char32_t codepoint, float pixelSize) const;

  // Width of the widest line and height of all lines; '\n' starts a new line.
  glm::vec2 measure(std::string_view utf8, float pixelSize) const;
  // Draws text whose first line's top-left corner is at topLeft (canvas pixels, y down). grow
  // widens every glyph's quad (and its uv) by that many px on each side, for effects that
  // sample around the glyph; it must stay within outlineReach.
  void draw(DrawList2D& list, std::string_view utf8, glm::vec2 topLeft, float pixelSize, uint32_t color,
            float grow = 0) const;
  // The atlas's uv per drawn pixel at this size, and the widest outline (px) a one-pass outline
  // can sample without reaching a neighbouring glyph in the atlas.
  glm::vec2 uvPerPixel(float pixelSize) const;
  float outlineReach(float pixelSize) const;
  // Splits text into lines no wider than maxWidth, breaking at spaces (or inside a word too long
  // for a line); explicit '\n' always breaks.
  std::vector<std::string> wrap(std::string_view utf8, float pixelSize, float maxWidth) const;

  // Decodes the code point at byte i and moves i past it; malformed bytes give U+FFFD and
  // advance by one, so every string terminates.
  static char32_t decodeUtf8(std::string_view s, size_t& i);
  static void appendUtf8(std::string& out, char32_t cp);

 private:
  struct Glyph {
    float advance = 0;          // at kBakePixels
    glm::vec2 offset{0};        // quad top-left relative to the pen on the baseline
    glm::vec2 size{0};          // quad size
    glm::vec2 uvMin{0}, uvMax{0};
    int index = 0;              // glyph index in the font, for kerning
    char32_t codepoint = 0;
  };
  bool bake(std::vector<unsigned char> ttf);
  const Glyph& glyph(char32_t cp) const;
  float kerning(const Glyph& a, const Glyph& b) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<ImageData> atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  const Glyph* latin_[256] = {};  // direct lookup for the common range
  Glyph fallback_;
  float ascent_ = 0.8f;       // fractions of the pixel size
  float lineHeight_ = 1.2f;
  // Kerning of pairs below U+0080 in a flat table (NaN: not looked up yet), others hashed.
  mutable std::vector<float> asciiKerning_;
  mutable std::unordered_map<uint64_t, float> kerning_;
};

}  // namespace tw
