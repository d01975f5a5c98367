#pragma once
// The shop's pictures by name: each is a drawn icon in its own colour and size, so the packs
// read as growing heaps of candy without image files. An unknown name shows a plain candy.

#include <string>

namespace tw {
class Image;
}

namespace tarnwick {

void applyShopPicture(tw::Image& image, const std::string& name);

}  // namespace tarnwick
