/*
 * Draws the built-in icons as plain shapes into a draw list, with no textures. drawIcon fits a
 * square into the given rect and sets up a Pen, whose helpers take coordinates from 0 to 1 and
 * turn them into draw list positions. Lengths such as radii and line widths are scaled by the same
 * side, so an icon keeps its proportions at any size. All parts of an icon share one colour, so
 * its form comes from outlines and gaps alone.
 */
#include "engine/ui/Icons.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps icon space (a unit square, y down) into the rect, optionally turned about its centre.
struct Pen {
  DrawList2D& list;
  glm::vec2 origin;
  float side;
  uint32_t color;
  float turn = 0;  // radians

  // Turns about the centre (0.5, 0.5), clockwise on screen for positive angles because y points
  // down. With a quarter turn (0.86, 0.5) becomes (0.5, 0.86): a tip on the right ends up at the
  // bottom.
  glm::vec2 at(float x, float y) const {
    float dx = x - 0.5f, dy = y - 0.5f;
    float c = std::cos(turn), s = std::sin(turn);
    return origin + glm::vec2(0.5f + dx * c - dy * s, 0.5f + dx * s + dy * c) * side;
  }
  void tri(float ax, float ay, float bx, float by, float cx, float cy) const {
    list.addTriangle(at(ax, ay), at(bx, by), at(cx, cy), color);
  }
  // Made of two triangles so that all four corners follow the turn.
  void quad(float x0, float y0, float x1, float y1) const {
    tri(x0, y0, x1, y0, x1, y1);
    tri(x0, y0, x1, y1, x0, y1);
  }
  // Only the two given corners go through the turn, not the shape itself, so use this with an
  // unturned pen.
  void rounded(float x0, float y0, float x1, float y1, float r) const {
    list.addRoundedRect(at(x0, y0), at(x1, y1), r * side, color);
  }
  void circle(float x, float y, float r) const { list.addCircle(at(x, y), r * side, color, 24); }
  void ring(float x, float y, float r, float t) const { list.addRing(at(x, y), r * side, t * side, color, 28); }
  void line(float ax, float ay, float bx, float by, float t) const {
    list.addLine(at(ax, ay), at(bx, by), t * side, color);
    // Round the joints so polylines read as one stroke.
    list.addCircle(at(ax, ay), t * side * 0.5f, color, 10);
    list.addCircle(at(bx, by), t * side * 0.5f, color, 10);
  }
  void star(float cx, float cy, float outer, float inner) const {
    glm::vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
      // Starts at the top and steps 36 degrees, with even points on the outer radius and odd ones
      // on the inner.
      float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      float r = (i % 2 == 0) ? outer : inner;
      pts[i] = at(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    glm::vec2 c = at(cx, cy);
    // A fan from the centre fills the notched outline; the modulo joins the last point to the
    // first.
    for (int i = 0; i < 10; ++i) list.addTriangle(c, pts[i], pts[(i + 1) % 10], color);
  }
};

// The shaft reaches 0.62 while the head starts at 0.52, so they overlap without a seam. The other
// directions reuse this shape with a turned pen.
void arrowRight(const Pen& p) {
  p.line(0.18f, 0.5f, 0.62f, 0.5f, 0.14f);
  p.tri(0.52f, 0.22f, 0.86f, 0.5f, 0.52f, 0.78f);
}

}  // namespace

void drawIcon(DrawList2D& list, Icon icon, const UiRect& rect, uint32_t color) {
  // The icon stays square and centred: a 200 x 100 rect gives a side of 100 with 50 free on the
  // left and right. An empty or inverted rect draws nothing.
  const float side = std::min(rect.width(), rect.height());
  if (side <= 0 || icon == Icon::None) return;
  Pen p{list, rect.center() - glm::vec2(side * 0.5f), side, color};
  switch (icon) {
    case Icon::None: break;
    case Icon::Play: p.tri(0.3f, 0.18f, 0.84f, 0.5f, 0.3f, 0.82f); break;
    case Icon::Pause:
      p.rounded(0.26f, 0.2f, 0.42f, 0.8f, 0.04f);
      p.rounded(0.58f, 0.2f, 0.74f, 0.8f, 0.04f);
      break;
    case Icon::Home:
      p.tri(0.08f, 0.5f, 0.5f, 0.1f, 0.92f, 0.5f);
      p.quad(0.2f, 0.46f, 0.42f, 0.88f);
      p.quad(0.58f, 0.46f, 0.8f, 0.88f);
      p.quad(0.42f, 0.46f, 0.58f, 0.62f);  // leaves a door below
      break;
    // Centred a little low because the lower points of a five-pointed star reach less far: it
    // spans about 0.08 to 0.91.
    case Icon::Star: p.star(0.5f, 0.54f, 0.46f, 0.19f); break;
    case Icon::Heart:
      p.circle(0.32f, 0.38f, 0.2f);
      p.circle(0.68f, 0.38f, 0.2f);
      p.tri(0.13f, 0.45f, 0.87f, 0.45f, 0.5f, 0.88f);
      // Covers the middle where the two lobes meet above the triangle.
      p.quad(0.32f, 0.3f, 0.68f, 0.46f);
      break;
    case Icon::Trophy:
      p.ring(0.22f, 0.32f, 0.12f, 0.05f);
      p.ring(0.78f, 0.32f, 0.12f, 0.05f);
      p.quad(0.26f, 0.14f, 0.74f, 0.36f);
      p.tri(0.26f, 0.36f, 0.74f, 0.36f, 0.5f, 0.6f);
      p.quad(0.45f, 0.5f, 0.55f, 0.72f);
      p.rounded(0.28f, 0.72f, 0.72f, 0.86f, 0.03f);
      break;
    case Icon::Gear:
      for (int i = 0; i < 8; ++i) {
        // Each tooth is the same block at the top edge, drawn with a copy of the pen turned by
        // another 45 degrees; quad is used because it follows the turn.
        Pen tooth = p;
        tooth.turn = static_cast<float>(i) * kPi / 4;
        tooth.quad(0.41f, 0.05f, 0.59f, 0.22f);
      }
      p.ring(0.5f, 0.5f, 0.34f, 0.17f);
      break;
    case Icon::Cart:
      p.line(0.06f, 0.2f, 0.2f, 0.2f, 0.08f);
      // The basket narrows towards the bottom, so it takes two triangles instead of a quad.
      p.tri(0.2f, 0.3f, 0.9f, 0.3f, 0.8f, 0.62f);
      p.tri(0.2f, 0.3f, 0.8f, 0.62f, 0.3f, 0.62f);
      p.line(0.2f, 0.2f, 0.3f, 0.62f, 0.08f);
      p.circle(0.34f, 0.8f, 0.08f);
      p.circle(0.74f, 0.8f, 0.08f);
      break;
    case Icon::Share:
      p.line(0.72f, 0.22f, 0.28f, 0.5f, 0.07f);
      p.line(0.28f, 0.5f, 0.72f, 0.78f, 0.07f);
      p.circle(0.72f, 0.22f, 0.13f);
      p.circle(0.28f, 0.5f, 0.13f);
      p.circle(0.72f, 0.78f, 0.13f);
      break;
    case Icon::Close:
      p.line(0.22f, 0.22f, 0.78f, 0.78f, 0.14f);
      p.line(0.78f, 0.22f, 0.22f, 0.78f, 0.14f);
      break;
    case Icon::ArrowRight: arrowRight(p); break;
    // The pen is local to this call, so changing its turn affects no other icon.
    case Icon::ArrowDown: p.turn = kPi / 2; arrowRight(p); break;
    case Icon::ArrowLeft: p.turn = kPi; arrowRight(p); break;
    case Icon::ArrowUp: p.turn = -kPi / 2; arrowRight(p); break;
    case Icon::Lock:
      p.ring(0.5f, 0.36f, 0.2f, 0.09f);
      // The legs carry the ring straight down to 0.5, past the body's top at 0.46, so no gap
      // shows.
      p.quad(0.3f, 0.36f, 0.39f, 0.5f);
      p.quad(0.61f, 0.36f, 0.7f, 0.5f);
      p.rounded(0.18f, 0.46f, 0.82f, 0.92f, 0.08f);
      break;
    case Icon::Check:
      p.line(0.18f, 0.52f, 0.42f, 0.76f, 0.14f);
      // Starts where the first stroke ends; the round caps from line close the corner.
      p.line(0.42f, 0.76f, 0.84f, 0.26f, 0.14f);
      break;
    case Icon::Candy:
      // The wrapper tips at 0.3 and 0.7 lie inside the round middle, which spans 0.25 to 0.75.
      p.tri(0.3f, 0.5f, 0.06f, 0.26f, 0.06f, 0.74f);
      p.tri(0.7f, 0.5f, 0.94f, 0.26f, 0.94f, 0.74f);
      p.circle(0.5f, 0.5f, 0.25f);
      break;
    case Icon::Music:
      p.circle(0.3f, 0.74f, 0.13f);
      p.circle(0.72f, 0.66f, 0.13f);
      p.quad(0.38f, 0.2f, 0.45f, 0.74f);
      p.quad(0.8f, 0.14f, 0.85f, 0.66f);
      // Two triangles form the slanted beam across both stems.
      p.tri(0.38f, 0.2f, 0.85f, 0.1f, 0.85f, 0.24f);
      p.tri(0.38f, 0.2f, 0.85f, 0.24f, 0.38f, 0.34f);
      break;
    case Icon::Sound:
      p.quad(0.12f, 0.38f, 0.3f, 0.62f);
      // The cone widens from 0.24 to 0.72 high, again as two triangles; each sound wave after it
      // is a pair of lines meeting at mid height.
      p.tri(0.22f, 0.38f, 0.52f, 0.14f, 0.52f, 0.86f);
      p.tri(0.22f, 0.38f, 0.52f, 0.86f, 0.22f, 0.62f);
      p.line(0.66f, 0.36f, 0.72f, 0.5f, 0.07f);
      p.line(0.72f, 0.5f, 0.66f, 0.64f, 0.07f);
      p.line(0.78f, 0.24f, 0.88f, 0.5f, 0.07f);
      p.line(0.88f, 0.5f, 0.78f, 0.76f, 0.07f);
      break;
    case Icon::Video:
      p.rounded(0.08f, 0.26f, 0.66f, 0.74f, 0.06f);
      p.tri(0.66f, 0.5f, 0.94f, 0.28f, 0.94f, 0.72f);
      break;
    case Icon::Leaderboard:
      // The three bars share the baseline 0.88 and differ in their tops, with the middle one
      // tallest.
      p.rounded(0.1f, 0.5f, 0.34f, 0.88f, 0.03f);
      p.rounded(0.38f, 0.18f, 0.62f, 0.88f, 0.03f);
      p.rounded(0.66f, 0.38f, 0.9f, 0.88f, 0.03f);
      break;
    case Icon::Plus:
      p.line(0.5f, 0.2f, 0.5f, 0.8f, 0.16f);
      p.line(0.2f, 0.5f, 0.8f, 0.5f, 0.16f);
      break;
  }
}

}  // namespace tw
