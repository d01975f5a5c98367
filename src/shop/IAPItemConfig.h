#pragma once
// The parts of one shop row that the shop screen fills from its item.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Button;
class Image;
class Text;
}  // namespace tw

namespace tarnwick {

class IAPItemConfig : public tw::Component {
 public:
  tw::Ref<tw::Text> candyCountText;  // the item's candies, in decimal
  tw::Ref<tw::Text> piceText;        // the price label (the button's caption)
  tw::Ref<tw::Image> imageIAP;       // the item's picture
  tw::Ref<tw::Button> IAPButton;     // buys the item
};

}  // namespace tarnwick
