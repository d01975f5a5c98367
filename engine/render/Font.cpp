/*
 * Bakes a TrueType face once at a fixed pixel size into a single atlas, then measures, wraps and
 * draws UTF-8 text by scaling the baked numbers to the requested size. load() reads the file and
 * hands it to bake(), which fills the glyph tables, metrics and image; the text methods only read
 * those, apart from the kerning caches filled on demand. get() shares one regular and one bold
 * face between all callers. A face that fails to load still yields a Font, which draws nothing but
 * can estimate widths.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

// Static linkage keeps these symbols private to this file, whatever else links libstb.
#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace tw {

// Outlives the baking because kerning pairs are looked up in the font's own tables later, when
// text first needs them.
struct Font::Impl {
  std::vector<unsigned char> data;  // stb reads the font in place, so it lives as long as the font
  stbtt_fontinfo info{};
  float scale = 1;                  // font units to kBakePixels
};

namespace {

// Not among the baked characters, so malformed text shows up as the '?' fallback glyph.
constexpr char32_t kReplacement = 0xFFFD;

// Symbols beyond Latin-1 that labels and buttons use.
const int kExtraCodepoints[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
    0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715,
};

std::shared_ptr<Font> loadUiFont(const char* file) {
  std::string path = Paths::assetPath(std::string("fonts/") + file);
  std::ifstream probe(path, std::ios::binary);
  // The system's copy is tried when the asset is missing. If that is missing too, load() logs it
  // and returns an unusable font.
  if (!probe) path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
  return Font::load(path);
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

namespace {
struct UiFontSlot {
  std::once_flag made;
  std::shared_ptr<Font> font;
};
// Never destroyed, like the sound cache: each face is baked once, by whichever thread asks first.
std::array<UiFontSlot, 2>& uiFonts() {
  // Left allocated on purpose: a detached baking thread may still be using a slot while the
  // process exits.
  static auto* slots = new std::array<UiFontSlot, 2>();
  return *slots;
}
}  // namespace

std::shared_ptr<Font> Font::get(bool bold) {
  UiFontSlot& slot = uiFonts()[bold ? 1 : 0];
  // A caller arriving during the background bake waits here until it is done. A failed load also
  // counts as done, so it is not retried.
  std::call_once(slot.made, [&] { slot.font = loadUiFont(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"); });
  return slot.font;
}

void Font::prepareInBackground() {
  uiFonts();  // made here, before a second thread can race to make it
  std::thread([] {
    get(false);
    get(true);
  }).detach();
}

// Never returns null. Whether the file is unreadable or not a font, the caller gets an object
// without an atlas.
std::shared_ptr<Font> Font::load(const std::string& path) {
  auto font = std::make_shared<Font>();
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data;
  // In one read: byte by byte through a stream iterator took milliseconds for a 700 kB face.
  if (in && in.seekg(0, std::ios::end)) {
    // tellg gives -1 on failure, which the size test below rejects together with empty files.
    const std::streamoff size = in.tellg();
    if (size > 0 && in.seekg(0)) {
      data.resize(static_cast<size_t>(size));
      // A short read discards everything, so that a truncated face is never parsed.
      if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
  }
  if (data.empty()) {
    Log::warning("Font: cannot read ", path, "; text will not be drawn");
  } else if (!font->bake(std::move(data))) {
    Log::warning("Font: ", path, " is not a usable TrueType font; text will not be drawn");
  }
  return font;
}

// Every failure returns before any member is written, so a rejected file leaves the font as it
// was.
bool Font::bake(std::vector<unsigned char> ttf) {
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(ttf);
  // stb is not told the buffer's length, so anything too short for a header is stopped first. The
  // offset is 0 only for a plain single-face file; collections and other data are refused.
  if (impl->data.size() < 12 || stbtt_GetFontOffsetForIndex(impl->data.data(), 0) != 0) return false;
  if (!stbtt_InitFont(&impl->info, impl->data.data(), 0)) return false;
  impl->scale = stbtt_ScaleForPixelHeight(&impl->info, kBakePixels);

  std::vector<int> extra(std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  stbtt_packedchar ascii[95], latin[96];
  std::vector<stbtt_packedchar> symbols(extra.size());
  stbtt_pack_range ranges[3] = {};
  // The ranges cover 32 to 126 and 160 to 255, leaving out the control characters on either side.
  ranges[0] = {kBakePixels, 32, nullptr, 95, ascii, 0, 0};
  ranges[1] = {kBakePixels, 160, nullptr, 96, latin, 0, 0};
  ranges[2] = {kBakePixels, 0, extra.data(), static_cast<int>(extra.size()), symbols.data(), 0, 0};

  // Grow the atlas until every glyph fits.
  const int width = 1024;
  std::vector<unsigned char> coverage;
  int height = 0;
  // Tries heights of 512, 1024, 2048 and 4096, starting from a blank bitmap each time. The first
  // that holds every glyph sets height and ends the loop; if none does, the bake fails.
  for (int h = 512; h <= 4096 && !height; h *= 2) {
    coverage.assign(static_cast<size_t>(width) * h, 0);
    stbtt_pack_context pc;
    // Glyphs sit kAtlasPadding texels from each other and from every edge, so taps shifted
    // round a glyph read nothing but empty texels (stb pads each glyph's left and top).
    if (!stbtt_PackBegin(&pc, coverage.data(), width - kAtlasPadding, h - kAtlasPadding, width, kAtlasPadding,
                         nullptr))
      return false;
    if (stbtt_PackFontRanges(&pc, impl->data.data(), 0, ranges, 3)) height = h;
    stbtt_PackEnd(&pc);
  }
  if (!height) return false;

  auto addGlyphs = [&](const stbtt_packedchar* pc, int count, int first, const int* list) {
    for (int i = 0; i < count; ++i) {
      char32_t cp = static_cast<char32_t>(list ? list[i] : first + i);
      const stbtt_packedchar& p = pc[i];
      Glyph g;
      g.advance = p.xadvance;
      g.offset = {p.xoff, p.yoff};
      g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
      g.uvMin = {static_cast<float>(p.x0) / width, static_cast<float>(p.y0) / height};
      g.uvMax = {static_cast<float>(p.x1) / width, static_cast<float>(p.y1) / height};
      // Index 0 means the face lacks this character; kerning() skips such glyphs.
      g.index = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
      g.codepoint = cp;
      glyphs_[cp] = g;
    }
  };
  addGlyphs(ascii, 95, 32, nullptr);
  addGlyphs(latin, 96, 160, nullptr);
  addGlyphs(symbols.data(), static_cast<int>(extra.size()), 0, extra.data());
  fallback_ = glyphs_['?'];
  // latin_ points into glyphs_, so it is filled only after the last glyph has been added. Codes
  // without an entry, such as control characters, resolve to the fallback.
  for (auto& [cp, g] : glyphs_)
    if (cp < 256) latin_[cp] = &g;
  // NaN marks a pair not looked up yet; zero would not do, as it is the proper answer for many
  // pairs.
  asciiKerning_.assign(128 * 128, std::numeric_limits<float>::quiet_NaN());

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  // Stored per pixel of font size, so callers just multiply by the size they want. Descent is
  // negative below the baseline, which is why subtracting it makes the line taller.
  ascent_ = ascent * impl->scale / kBakePixels;
  lineHeight_ = (ascent - descent + gap) * impl->scale / kBakePixels;

  auto image = std::make_shared<ImageData>();
  image->width = width;
  image->height = height;
  image->alphaOnly = true;
  image->rgba.resize(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    uint8_t* px = &image->rgba[i * 4];
    px[0] = 0;
    px[1] = px[2] = 255;
    px[3] = coverage[i];
  }
  // Red marks the texels inside a glyph's box: a shifted tap counts only where the shifted
  // glyph's quad would have reached (filtered red >= 0.5), as separate passes would draw it.
  auto markBoxes = [&](const stbtt_packedchar* pc, int count) {
    for (int i = 0; i < count; ++i)
      for (int y = pc[i].y0; y < pc[i].y1; ++y)
        for (int x = pc[i].x0; x < pc[i].x1; ++x) image->rgba[(static_cast<size_t>(y) * width + x) * 4] = 255;
  };
  markBoxes(ascii, 95);
  markBoxes(latin, 96);
  markBoxes(symbols.data(), static_cast<int>(extra.size()));
  atlas_ = std::move(image);
  impl_ = std::move(impl);
  return true;
}

const Font::Glyph& Font::glyph(char32_t cp) const {
  if (cp < 256) return latin_[cp] ? *latin_[cp] : fallback_;
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? fallback_ : it->second;
}

float Font::kerning(const Glyph& a, const Glyph& b) const {
  if (!impl_ || !a.index || !b.index) return 0;
  if (a.codepoint < 128 && b.codepoint < 128) {
    // The pair 'A' (65), 'V' (86) is kept at 65 * 128 + 86 = 8406. The reference lets the first
    // lookup write its result straight into the table.
    float& k = asciiKerning_[a.codepoint * 128 + b.codepoint];
    if (std::isnan(k)) k = stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index) * impl_->scale;
    return k;
  }
  // The first glyph takes the high half and the second the low half, so AV and VA stay separate
  // entries.
  uint64_t key = (static_cast<uint64_t>(a.index) << 32) | static_cast<uint32_t>(b.index);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  float k = stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index) * impl_->scale;
  kerning_.emplace(key, k);
  return k;
}

float Font::lineHeight(float pixelSize) const { return lineHeight_ * pixelSize; }
float Font::ascent(float pixelSize) const { return ascent_ * pixelSize; }

float Font::advance(char32_t cp, float pixelSize) const {
  // Without a font, a flat 0.55 of the size per character keeps layout working with plausible
  // widths.
  if (!valid()) return cp == '\n' ? 0 : 0.55f * pixelSize;
  if (cp == '\t') cp = ' ';
  return glyph(cp).advance * pixelSize / kBakePixels;
}

// Follows the same steps as draw(), kerning included, so the box fits what is drawn. A trailing
// newline counts as another line, while an empty string has no height at all.
glm::vec2 Font::measure(std::string_view s, float pixelSize) const {
  if (s.empty()) return {0, 0};
  const float scale = pixelSize / kBakePixels;
  float widest = 0, x = 0;
  int lines = 1;
  const Glyph* prev = nullptr;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = decodeUtf8(s, i);
    if (cp == '\n') {
      widest = std::max(widest, x);
      x = 0;
      ++lines;
      // Kerning must not reach across a line break.
      prev = nullptr;
      continue;
    }
    if (cp == '\r') continue;
    if (!valid()) {
      x += 0.55f * pixelSize;
      continue;
    }
    const Glyph& g = glyph(cp == '\t' ? U' ' : cp);
    if (prev) x += kerning(*prev, g) * scale;
    x += g.advance * scale;
    prev = &g;
  }
  widest = std::max(widest, x);
  return {widest, lines * lineHeight(pixelSize)};
}

glm::vec2 Font::uvPerPixel(float pixelSize) const {
  if (!atlas_ || !(pixelSize > 0)) return glm::vec2(0.0f);
  // Texels per screen pixel divided by the atlas size. At half the bake size one pixel spans 2
  // texels, or 2/1024 of the atlas width.
  return glm::vec2(kBakePixels / pixelSize) / glm::vec2(atlas_->width, atlas_->height);
}

float Font::outlineReach(float pixelSize) const {
  // A tap reaches twice the radius past the glyph (quads grow by one radius, taps one more);
  // bilinear filtering reads half a texel beyond that.
  if (!valid() || !(pixelSize > 0)) return 0;
  // Twice this radius comes to kAtlasPadding - 1 texels, which leaves a full texel for the filter.
  return (static_cast<float>(kAtlasPadding) - 1.0f) * 0.5f * pixelSize / kBakePixels;
}

void Font::draw(DrawList2D& list, std::string_view s, glm::vec2 topLeft, float pixelSize, uint32_t color,
                float grow) const {
  if (!valid() || s.empty() || pixelSize <= 0 || !std::isfinite(pixelSize)) return;
  const std::shared_ptr<const ImageData> texture = atlas_;
  const float scale = pixelSize / kBakePixels;
  // The pen runs along the baseline, one ascent below the top of the line; glyph offsets are
  // relative to it.
  glm::vec2 pen{topLeft.x, topLeft.y + ascent(pixelSize)};
  const Glyph* prev = nullptr;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = decodeUtf8(s, i);
    if (cp == '\n') {
      pen = {topLeft.x, pen.y + lineHeight(pixelSize)};
      prev = nullptr;
      continue;
    }
    if (cp == '\r') continue;
    const Glyph& g = glyph(cp == '\t' ? U' ' : cp);
    if (prev) pen.x += kerning(*prev, g) * scale;
    // Blank glyphs such as the space add no quad and only move the pen.
    if (g.size.x > 0 && g.size.y > 0) {
      glm::vec2 min = pen + g.offset * scale, max = min + g.size * scale;
      if (grow > 0) {
        // Widens the uv rect in proportion, so the glyph keeps its size inside the bigger quad: 20
        // pixels spanning 0.04 uv and grown by 2 gain 0.004 on each side.
        const glm::vec2 uvGrow = (g.uvMax - g.uvMin) / (max - min) * grow;
        list.addImage(texture, min - grow, max + grow, g.uvMin - uvGrow, g.uvMax + uvGrow, color);
      } else {
        list.addImage(texture, min, max, g.uvMin, g.uvMax, color);
      }
    }
    pen.x += g.advance * scale;
    prev = &g;
  }
}

// Collects characters into a word and moves whole words to the line, so runs of blanks shrink to
// one space. Widths are sums of advances without kerning and can differ slightly from measure().
// There is at least one line in the result, even for empty text.
std::vector<std::string> Font::wrap(std::string_view s, float pixelSize, float maxWidth) const {
  std::vector<std::string> lines;
  std::string line, word;
  float lineWidth = 0, wordWidth = 0;
  const float space = advance(' ', pixelSize);
  auto flushWord = [&] {
    if (word.empty()) return;
    // With 60 used, a space of 5 and a word of 40, a limit of 100 is passed at 105 and the word
    // starts a new line.
    if (!line.empty() && lineWidth + space + wordWidth > maxWidth) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is cleared before reuse.
      line.clear();
      lineWidth = 0;
    }
    if (!line.empty()) {
      line += ' ';
      lineWidth += space;
    }
    line += word;
    lineWidth += wordWidth;
    word.clear();
    wordWidth = 0;
  };
  for (size_t i = 0; i < s.size();) {
    size_t start = i;
    char32_t cp = decodeUtf8(s, i);
    if (cp == '\n') {
      flushWord();
      lines.push_back(std::move(line));
      line.clear();
      lineWidth = 0;
    } else if (cp == ' ' || cp == '\t') {
      flushWord();
    } else {
      float w = advance(cp, pixelSize);
      // A word longer than a whole line breaks where it must.
      if (!word.empty() && wordWidth + w > maxWidth && line.empty()) {
        lines.push_back(std::move(word));
        word.clear();
        wordWidth = 0;
      }
      // Copies the source bytes rather than re-encoding the decoded character.
      word.append(s.substr(start, i - start));
      wordWidth += w;
    }
  }
  flushWord();
  lines.push_back(std::move(line));
  return lines;
}

// Needs i inside the string, and moves it on by at least one byte whatever the input, which is
// what ends the callers' loops.
char32_t Font::decodeUtf8(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // Counts the continuation bytes that the lead byte announces. Stray continuation bytes, 0xC0,
  // 0xC1 and anything from 0xF5 up cannot start a character and give -1.
  int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
  // continuation bytes.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      // Skips only the lead byte, so a good character right after a broken sequence is still
      // decoded.
      ++i;
      return kReplacement;
    }
    // E2 82 AC builds up as 0x2, 0x82, 0x20AC, the euro sign.
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Font::appendUtf8(std::string& out, char32_t cp) {
  // Values that UTF-8 cannot carry are replaced first, so the appended bytes are well formed and
  // decodeUtf8 reads them back.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 splits into 3 and 0x29 and is written as C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace tw
