#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/TextEditBuffer.h"

namespace engine {

class Image;
class Text;

// A one-line text entry box: a tap gives it the keyboard (TextEntry); typed text goes in at the
// caret, Backspace, Delete, the arrows, Home and End edit and move it (with Shift they select), and
// Ctrl+A, C, X, V select all and use the clipboard. The caret blinks while the box has the keyboard;
// the selection is shown behind the text. Enter lets the keyboard go. The object needs a
// RectTransform; Build makes the background, text, selection and caret parts.
class TextBox : public Component, public PointerReceiver {
 public:
  static TextBox* Build(GameObject* parent, const std::string& name, Vec2 size, Vec2 position, int fontSize);

  const std::string& text() const { return buffer_.text(); }
  void SetText(std::string text);
  TextEditBuffer& buffer() { return buffer_; }
  const TextEditBuffer& buffer() const { return buffer_; }
  void SetMaxLength(size_t characters) { buffer_.SetMaxLength(characters); }
  // Shown, greyed, while the box is empty.
  void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }

  bool IsFocused() const;
  void Focus();
  void Blur();

  // After every change of the text, and when Enter is pressed.
  std::function<void(const std::string&)> onChanged;
  std::function<void(const std::string&)> onSubmit;

  Text* label() const { return label_; }
  uint32_t HandledPointerEvents() const override { return PointerEvents::kPress; }

 protected:
  bool WantsPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(const struct TextEntryEvent& e);
  // Width in canvas units of the text's first `bytes` bytes.
  float WidthOf(size_t bytes);
  void Refresh();

  TextEditBuffer buffer_;
  std::string placeholder_;
  Text* label_ = nullptr;
  Text* measure_ = nullptr;
  Image* caret_ = nullptr;
  Image* selection_ = nullptr;
  float padding_ = 16;
  double focusedAt_ = 0;
};

}  // namespace engine
