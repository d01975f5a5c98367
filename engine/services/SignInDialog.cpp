/*
 * Lays out the sign-in card over a dimmed backdrop and connects it to the leaderboard service. The
 * name field starts with the service's last profile name, and pressing a button passes the answer
 * back through answerSignIn. The callbacks hold checked references to the service and the field,
 * so neither has to outlive the dialog's buttons.
 */
#include "engine/services/SignInDialog.h"

#include "engine/core/GameObject.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/OverlayBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace tw {

GameObject* SignInDialog::open(LocalLeaderboardService& service) {
  using B = OverlayBuilder;
  GameObject* root = B::root("SignInDialog", {0.0f, 0.0f, 0.0f, 0.55f});
  Image& card = B::panel(root, {0.5f, 0.5f}, {0, 0}, {880, 720}, {1, 1, 1, 1}, 48);
  GameObject* c = &card.gameObject();
  Image& badge = B::panel(c, {0.5f, 0}, {0, 0}, {150, 150}, B::kAccent, 75);
  // With its pivot centred on the card's top edge, the 150 high badge stands half above the card
  // and half on it; radius 75 makes it a circle.
  badge.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  B::node("icon", &badge.gameObject(), {0.5f, 0.5f}, {0, 0}, {86, 86})->addComponent<Image>().icon = Icon::Trophy;
  B::label(c, "Sign in to the leaderboard", {0.5f, 0}, {0, 120}, {800, 70}, 52, B::kInk, TextAlignment::Center, true);
  B::label(c, "Your profile name on this device", {0.5f, 0}, {0, 200}, {800, 50}, 36, B::kMuted);

  InputField& field = B::node("name", c, {0.5f, 0}, {0, 320}, {740, 120})->addComponent<InputField>();
  field.text = service.lastProfileName();
  field.placeholder = "Profile name";
  field.characterLimit = static_cast<int>(LocalLeaderboardService::kMaxProfileName);
  field.fontSize = 52;

  Ref<LocalLeaderboardService> svc = &service;
  Ref<InputField> name = &field;
  B::button(c, "Cancel", {0.5f, 0}, {-200, 540}, {340, 120}, B::kCancel, B::kInk, [svc] {
    // No value means cancelled, which differs from the empty string a sign-in with a blank field
    // sends.
    if (svc) svc->answerSignIn(std::nullopt);
  });
  B::button(c, "Sign in", {0.5f, 0}, {200, 540}, {340, 120}, B::kAccent, {1, 1, 1, 1}, [svc, name] {
    if (svc) svc->answerSignIn(name ? name->text : std::string());
  });
  return root;
}

}  // namespace tw
