#pragma once
// The candy shop canvas of the main menu: the shop popup (total, list, empty view, waiting
// indicator), the parental gate over it and the row template, wired to a CartController on the
// canvas. The menu opens it with CartController::showCart().

namespace tarnwick {

class CartController;

// Object names a player (or a test) finds the shop's buttons by.
namespace cart_canvas {
inline constexpr const char* kRowTemplate = "iap_item_row";
inline constexpr const char* kRowButton = "buy_button";     // in every row; rows are "cart_row_<n>", 0 the advert
inline constexpr const char* kCloseButton = "cart_close_button";
inline constexpr const char* kGateAnswerButton = "gate_answer_";  // + 0, 1, 2
inline constexpr const char* kGateCloseButton = "gate_close_button";
}  // namespace cart_canvas

CartController& buildCartCanvas();

}  // namespace tarnwick
