#pragma once
// Every usage event the game reports, and the one way game code sends them:
//
//   analytics::send(analytics::kShare);
//   analytics::send(analytics::kUnlockVehicle, index);   // "unlock_vehicle 3"
//
// An event is a name, one parameter and a text value, handed to the analytics service as they
// stand here. Nothing is returned or awaited; without a service the event is dropped.

#include <string>
#include <string_view>

namespace tarnwick::analytics {

struct Event {
  std::string_view name;
  std::string_view parameter;
  std::string_view value;  // for the indexed events, the text before the index
};

// The run controller.
inline constexpr Event kGameStart{"levelmanager", "game_start", "new_game"};
inline constexpr Event kGameRevived{"levelmanager", "game_revive", "revived"};
// The revive popup.
inline constexpr Event kReviveWatchAds{"revive_controller", "game_revive", "revive_watch_ads"};
inline constexpr Event kReviveCandy{"revive_controller", "game_revive", "revive_candy"};
// The run's buttons.
inline constexpr Event kShare{"button_controller", "open", "share"};
inline constexpr Event kGameOverWatchAdsMultiplier{"button_controller", "open", "gameover_watch_ads_multiplier"};
// The main menu.
inline constexpr Event kOpenCart{"button_main_menu", "open_canvas", "cart"};
inline constexpr Event kOpenVehiclePurchase{"button_main_menu", "open_canvas", "vehicle_purchase"};
inline constexpr Event kOpenRateNow{"button_main_menu", "open_canvas", "rate_now"};
// The achievement list.
inline constexpr Event kOpenAchievement{"achievement_controller", "open_canvas", "achievement"};
// The garage; the two indexed events take the shown vehicle's index.
inline constexpr Event kVehicleNext{"vehcile_select", "click", "next"};
inline constexpr Event kVehiclePrevious{"vehcile_select", "click", "previous"};
inline constexpr Event kUnlockVehicle{"vehcile_select", "click", "unlock_vehicle "};
inline constexpr Event kUnlockedVehicle{"vehcile_select", "open_canvas", "successful_unlocked_vehicle "};
// The candy shop.
inline constexpr Event kCartWatchAds{"cart_controller", "watch_ads", "100_candy_bonus_watch_ads"};

void send(const Event& event);
// The event's value followed by index in decimal.
void send(const Event& event, int index);
// For a value made elsewhere; prefer the two above.
void send(std::string_view name, std::string_view parameter, std::string_view value);

}  // namespace tarnwick::analytics
