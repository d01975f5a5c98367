#pragma once
// A text box, one line by default. A tap focuses it (SDL text input starts); while focused, the frame's
// typed text (Input::textInput()) is appended and Backspace removes the last character; Return
// (one-line fields) or a press anywhere else ends the edit; a multi-line field takes Return as
// a line break and wraps its text, keeping the last lines in view. characterLimit counts UTF-16 code units, as the
// platforms' text fields do: a character outside the basic plane (most emoji) counts two, and
// a character that would pass the limit is refused whole, with everything typed after it.
//
// onValueChanged fires after each change with the new text; onEndEdit when editing ends.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

namespace tw {

class InputField : public UiElement {
 public:
  std::string text;         // UTF-8
  std::string placeholder;  // shown, dimmed, while the text is empty
  int characterLimit = 0;   // UTF-16 units; 0 for none
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  bool interactable = true;
  bool multiLine = false;

  float fontSize = 44;
  glm::vec4 textColor{0.16f, 0.18f, 0.24f, 1.0f};
  glm::vec4 placeholderColor{0.55f, 0.58f, 0.65f, 1.0f};
  glm::vec4 backgroundColor{1.0f};
  glm::vec4 borderColor{0.8f, 0.83f, 0.9f, 1.0f};
  glm::vec4 focusColor{0.36f, 0.55f, 0.98f, 1.0f};
  float cornerRadius = 22;

  bool isFocused() const { return focused_; }
  void focus();
  // Ends editing (firing onEndEdit) if focused.
  void blur();

  // Appends what fits under the limit (control characters dropped, line breaks kept only when
  // multi-line, malformed bytes replaced);
  // returns true if anything was added. Works whether or not the field is focused.
  bool insert(std::string_view utf8);
  // Removes the last character; true if there was one.
  bool backspace();

  static int utf16Length(std::string_view utf8);

  void update() override;
  void onDisable() override;
  void draw(const UiDrawContext& ctx) const override;
  bool handlesPointer() const override { return true; }
  bool takesFocus() const override { return true; }
  bool isInteractable() const override { return interactable; }
  void onPointerUp(const PointerEvent& e, bool over) override;
  void onFocus() override;
  void onBlur() override;

 private:
  void drawMultiLine(const UiDrawContext& ctx, const UiRect& inner, float size, uint32_t color, bool caretOn) const;

  bool focused_ = false;
  double focusedAt_ = 0;
};

}  // namespace tw
