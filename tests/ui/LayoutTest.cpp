/*
 * These tests lay out elements on a canvas and compare the resulting rectangles and vertices with
 * numbers worked out by hand. Rectangles can be read straight after a change of window size, but
 * drawing checks need a frame() after each change, since that is what refreshes the canvas's draw
 * list. Coordinates are in canvas units with y growing downwards from the top-left corner,
 * whatever the window's pixel size.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace tw;
using tw::test::UiFixture;

namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchoredRectsFollowTheCanvasAtTwoWindowSizes) {
  GameObject* topLeft = element("topLeft", {0, 0}, {40, 60}, {200, 100});
  GameObject* bottomRight = element("bottomRight", {1, 1}, {-40, -60}, {200, 100});
  GameObject* banner = element("banner", {0, 0}, {0, 0}, {0, 0});
  // The arguments are insets from the left, top, right and bottom edges, so the banner's size
  // follows the canvas: in portrait it spans x 20 to 1060 and y 100 to 420.
  banner->getComponent<RectTransform>()->stretch(20, 100, 20, 1500);
  GameObject* panel = element("panel", {0.5f, 0.5f}, {0, 0}, {800, 600});
  GameObject* child = element("child", {0.5f, 1}, {0, -50}, {300, 80}, panel);
  // With the pivot on its bottom edge, the child ends 50 units above the panel's bottom. In
  // portrait the panel ends at y = 1260, so the child runs from 1130 to 1210.
  child->getComponent<RectTransform>()->pivot = {0.5f, 1};

  struct Case {
    int width, height;
    glm::vec2 canvasSize;
  };
  // Portrait fits exactly; landscape keeps the full reference height and gains width.
  for (const Case& c : {Case{540, 960, {1080, 1920}}, Case{1920, 1080, {1920 / 0.5625f, 1920}}}) {
    // The smaller of the two window-to-reference ratios sets the scale. For 1920x1080 these are
    // 1.78 and 0.5625, so the width becomes 1920 / 0.5625, about 3413 units.
    SCOPED_TRACE(c.width);
    Screen::setSize(c.width, c.height);
    const glm::vec2 size = canvas->canvasSize();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.5f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.5f);
    auto expectRect = [](GameObject* go, glm::vec2 min, glm::vec2 max) {
      UiRect r = go->getComponent<RectTransform>()->rect();
      EXPECT_NEAR(r.min.x, min.x, 0.01f) << go->name();
      EXPECT_NEAR(r.min.y, min.y, 0.01f) << go->name();
      EXPECT_NEAR(r.max.x, max.x, 0.01f) << go->name();
      EXPECT_NEAR(r.max.y, max.y, 0.01f) << go->name();
    };
    expectRect(topLeft, {40, 60}, {240, 160});
    expectRect(bottomRight, size - glm::vec2(240, 160), size - glm::vec2(40, 60));
    expectRect(banner, {20, 100}, {size.x - 20, size.y - 1500});
    const glm::vec2 mid = size * 0.5f;
    expectRect(panel, mid - glm::vec2(400, 300), mid + glm::vec2(400, 300));
    expectRect(child, {mid.x - 150, mid.y + 300 - 50 - 80}, {mid.x + 150, mid.y + 300 - 50});
  }

  // Matching the width instead shrinks the landscape canvas's height.
  canvas->scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
  // The window is still 1920x1080 from the loop's last case. Matching the width gives a scale of
  // 1920 / 1080, which leaves a height of 607.5 units.
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->canvasSize().x, 1080, 0.01f);
  EXPECT_NEAR(canvas->canvasSize().y, 1080 * 1080 / 1920.0f, 0.01f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->canvasSize().y, 1920, 0.01f);
  // Screen positions come in from the bottom-left.
  Screen::setSize(540, 960);
  canvas->scaleMode = Canvas::ScaleMode::Expand;
  // At 540x960 the scale is 0.5 and y is flipped, so the window's top-left corner (0, 960) maps to
  // the canvas origin, and (270, 0) to the middle of the bottom edge.
  EXPECT_EQ(canvas->screenToCanvas({0, 960}), glm::vec2(0, 0));
  EXPECT_EQ(canvas->screenToCanvas({270, 0}), glm::vec2(540, 1920));
}

TEST_F(LayoutTest, DrawsInHierarchyOrderWithScaleAndAlpha) {
  GameObject* back = element("back", {0.5f, 0.5f}, {0, 0}, {400, 400});
  back->addComponent<Image>().color = {1, 0, 0, 1};
  GameObject* front = element("front", {0.5f, 0.5f}, {0, 0}, {200, 200}, back);
  front->addComponent<Image>().color = {0, 0, 1, 1};
  GameObject* label = element("label", {0, 0}, {0, 0}, {400, 100});
  Text& text = label->addComponent<Text>();
  text.text = "Right";
  text.alignment = TextAlignment::Right;
  frame();
  const DrawList2D& list = canvas->drawList();
  EXPECT_EQ(list.canvasSize, glm::vec2(1080, 1920));
  // Each plain image takes four vertices, so 0 to 3 are the parent, 4 to 7 the child, and the
  // label's glyphs start at 8.
  ASSERT_GE(list.vertices.size(), 8u + 4u);
  EXPECT_EQ(list.vertices[0].color, packColor({1, 0, 0, 1}));  // parent first
  EXPECT_EQ(list.vertices[4].color, packColor({0, 0, 1, 1}));
  float textRight = 0;
  for (size_t i = 8; i < list.vertices.size(); ++i) textRight = std::max(textRight, list.vertices[i].pos.x);
  // The label spans x 0 to 400; the tolerance allows for the blank space a font may leave to the
  // right of the last glyph.
  EXPECT_NEAR(textRight, 400, 8);

  // Half scale on the parent shrinks both about its pivot; a canvas group fades them.
  back->transform().setLocalScale({0.5f, 0.5f, 1});
  back->addComponent<CanvasGroup>().alpha = 0.5f;
  frame();
  // Half of the parent's 400 width is 200, scaled to 100; the child's 100 becomes 50. Both stay
  // centred on x = 540.
  EXPECT_NEAR(list.vertices[0].pos.x, 540 - 100, 0.01f);
  EXPECT_NEAR(list.vertices[4].pos.x, 540 - 50, 0.01f);
  EXPECT_EQ(list.vertices[4].color, packColor({0, 0, 1, 0.5f}));
  // An inactive subtree draws nothing.
  back->setActive(false);
  // The label is not a child of the back image, so it has to be switched off separately for the
  // list to end up empty.
  label->setActive(false);
  frame();
  EXPECT_TRUE(list.vertices.empty());
}

}  // namespace

namespace {

TEST_F(LayoutTest, FillAmountShowsPartOfAnImage) {
  GameObject* bar = element("bar", {0, 0}, {100, 100}, {800, 40});
  Image& image = bar->addComponent<Image>();
  image.fillMethod = Image::FillMethod::Horizontal;
  image.fillAmount = 0.25f;
  frame();
  float right = 0;
  for (const Vertex2D& v : canvas->drawList().vertices) right = std::max(right, v.pos.x);
  // A quarter of the 800 width is 200, added to the bar's left edge at 100.
  EXPECT_NEAR(right, 300, 0.01f);

  // A radial countdown: empty draws nothing, full covers the circle, odd values are clamped.
  image.fillMethod = Image::FillMethod::Radial;
  for (float amount : {0.0f, -1.0f}) {
    image.fillAmount = amount;
    frame();
    EXPECT_TRUE(canvas->drawList().vertices.empty()) << amount;
  }
  image.fillAmount = 7;
  frame();
  EXPECT_FALSE(canvas->drawList().vertices.empty());
}

}  // namespace
