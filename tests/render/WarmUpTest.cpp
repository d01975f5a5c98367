// The loading frames' 2D list must reach every program and blend state the interface uses: a
// kind missing from it is compiled by the driver in the middle of a run instead.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

using namespace tw;

TEST(RendererWarmUp, TheOverlayDrawsEveryKindOfCommand) {
  const DrawList2D list = Renderer::warmUpOverlay();
  using Kind = DrawEffect2D::Kind;
  auto has = [&](auto pred) {
    for (const DrawCmd2D& c : list.commands)
      if (c.indexCount > 0 && pred(c)) return true;
    return false;
  };
  EXPECT_TRUE(has([](const DrawCmd2D& c) { return !c.texture && c.effect.kind == Kind::None && c.opaque; }))
      << "opaque solid (blending off)";
  EXPECT_TRUE(has([](const DrawCmd2D& c) { return !c.texture && c.effect.kind == Kind::None && !c.opaque; }))
      << "blended solid";
  EXPECT_TRUE(has([](const DrawCmd2D& c) { return c.effect.kind == Kind::SoftShadow; })) << "soft shadow";
  EXPECT_TRUE(has([](const DrawCmd2D& c) { return c.texture && !c.texture->alphaOnly; })) << "colour image";
  for (bool bold : {false, true}) {
    const auto atlas = Font::get(bold)->atlas();
    ASSERT_TRUE(atlas);
    const std::string face = bold ? "bold" : "regular";
    EXPECT_TRUE(has([&](const DrawCmd2D& c) { return c.texture == atlas && c.effect.kind == Kind::None; }))
        << face << " glyphs";
    EXPECT_TRUE(has([&](const DrawCmd2D& c) { return c.texture == atlas && c.effect.kind == Kind::Outline; }))
        << face << " outlined glyphs";
  }
}
