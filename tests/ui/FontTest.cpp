/*
 * These tests check text measuring, drawing, UTF-8 decoding and line wrapping against the real
 * font, mostly as ratios or bounds because exact glyph widths depend on the font in use. Each test
 * asks for its font itself, and those that draw fill a local draw list, so no test relies on
 * another having run. Measuring and drawing are both given malformed text, and the last test
 * repeats them on a font whose file is missing.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

using namespace tw;

TEST(Font, MeasuresLinesAndScalesWithPixelSize) {
  auto font = Font::get();
  ASSERT_TRUE(font->valid());
  glm::vec2 one = font->measure("Hello", 32);
  glm::vec2 two = font->measure("Hello", 64);
  EXPECT_GT(one.x, 40.0f);
  EXPECT_NEAR(two.x, one.x * 2, 0.5f);
  glm::vec2 lines = font->measure("Hello\nHello, world", 32);
  EXPECT_NEAR(lines.y, 2 * font->lineHeight(32), 0.01f);
  EXPECT_GT(lines.x, one.x);
  EXPECT_EQ(font->measure("", 32), glm::vec2(0));
  // The bold cut is wider than the regular one.
  EXPECT_GT(Font::get(true)->measure("Hello", 32).x, one.x);
}

TEST(Font, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
  auto font = Font::get();
  DrawList2D list;
  font->draw(list, "Hi there", {10, 20}, 40, 0xFFFFFFFFu);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, font->atlas());
  EXPECT_EQ(list.vertices.size(), 7u * 4);  // the space has no quad
  EXPECT_TRUE(font->atlas()->alphaOnly);
  for (const Vertex2D& v : list.vertices) {
    // The pen starts at x = 10, and the one pixel of slack lets a glyph reach slightly left of it.
    EXPECT_GE(v.pos.x, 9.0f);
    EXPECT_GE(v.pos.y, 20.0f);
    EXPECT_LE(v.pos.y, 20.0f + font->lineHeight(40));
  }
}

TEST(Font, UnknownAndMalformedTextDrawsQuestionMarks) {
  auto font = Font::get();
  const float q = font->measure("?", 30).x;
  // A CJK character, a lone continuation byte and a truncated sequence each show as one '?'.
  for (std::string s : {std::string("\xE4\xB8\xAD"), std::string("\x80"), std::string("\xF0\x9F\x98")}) {
    SCOPED_TRACE(s.size());
    // The first and last strings are both three bytes long, but the valid one is a single
    // character and measures one '?', while each byte of the truncated one counts separately and
    // measures three.
    EXPECT_NEAR(font->measure(s, 30).x, q * static_cast<float>(s == "\xF0\x9F\x98" ? 3 : 1), 0.01f);
    DrawList2D list;
    font->draw(list, s, {0, 0}, 30, 0xFFFFFFFFu);
    EXPECT_FALSE(list.vertices.empty());
  }
}

TEST(Font, DecodesUtf8AndRejectsMalformedSequences) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> want;
  };
  const Case cases[] = {
      {"A\xC3\xA9", {U'A', U'\u00E9'}},
      {"\xE2\x82\xAC", {U'\u20AC'}},
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},          // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
      {"\xE2\x82", {0xFFFD, 0xFFFD}},          // cut short
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The loop has no increment of its own: decodeUtf8 moves i past what it consumed, and must do
    // so on bad bytes too or the loop would not end.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(Font::decodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.want) << c.bytes.size();
  }
  std::string round;
  for (char32_t cp : {U'x', U'\u00E9', U'\u20AC', U'\U0001F600'}) Font::appendUtf8(round, cp);
  EXPECT_EQ(round, "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(Font, WrapsAtSpacesAndBreaksOverlongWords) {
  auto font = Font::get();
  // The extra pixel keeps rounding from splitting a pair that just fits, while a third word still
  // overflows.
  const float width = font->measure("alpha beta", 20).x + 1;
  EXPECT_EQ(font->wrap("alpha beta alpha beta", 20, width),
            (std::vector<std::string>{"alpha beta", "alpha beta"}));
  EXPECT_EQ(font->wrap("one\ntwo", 20, 1000), (std::vector<std::string>{"one", "two"}));
  auto pieces = font->wrap("abcdefghijklmnopqrstuvwxyz", 20, font->measure("abcdefgh", 20).x);
  EXPECT_GT(pieces.size(), 2u);
  for (const auto& p : pieces) EXPECT_LE(font->measure(p, 20).x, font->measure("abcdefgh", 20).x + 0.01f);
}

TEST(Font, MissingFileLogsOnceAndSkipsText) {
  // The capture has to exist before the load, which is when the message is logged.
  LogCapture log;
  auto font = Font::load("/nonexistent/NoSuchFont.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->valid());
  EXPECT_EQ(log.lines().size(), 1u);
  DrawList2D list;
  font->draw(list, "text", {0, 0}, 20, 0xFFFFFFFFu);
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_GT(font->measure("text", 20).x, 0.0f);  // layout still reserves room
}
