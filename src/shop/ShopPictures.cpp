/*
 * Looks a picture up by name in a fixed table and applies its icon, colour and size to an image.
 */
#include "src/shop/ShopPictures.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

struct Picture {
  const char* name;
  tw::Icon icon;
  glm::vec4 colour;
  float scale;  // of the picture's rect
};

const std::array<Picture, 5> kPictures = {{
    {"candy_video", tw::Icon::Video, theme::colour::kWarning, 0.8f},
    {"candy_handful", tw::Icon::Candy, theme::colour::kCandy, 0.62f},
    {"candy_bag", tw::Icon::Candy, theme::colour::kShopBag, 0.76f},
    {"candy_jar", tw::Icon::Candy, theme::colour::kShopJar, 0.9f},
    {"candy_chest", tw::Icon::Candy, theme::colour::kBusYellow, 1.0f},
}};

}  // namespace

void applyShopPicture(tw::Image& image, const std::string& name) {
  // The fallback is chosen by position, so reordering the table changes what an unknown name
  // shows.
  const Picture* picture = &kPictures[1];
  for (const Picture& p : kPictures)
    if (name == p.name) picture = &p;
  image.icon = picture->icon;
  image.color = picture->colour;
  image.raycastTarget = false;
  // The scale is set, not multiplied, so applying another picture to the same image does not
  // compound.
  image.transform().setLocalScale({picture->scale, picture->scale, 1.0f});
}

}  // namespace tarnwick
