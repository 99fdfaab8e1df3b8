#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Life.h"

namespace engine {

class Component;
class World;

// An editing key a text box understands.
enum class EditKey { None, Backspace, Delete, Left, Right, Home, End, SelectAll, Copy, Cut, Paste, Enter };

// One keyboard event for the focused text box: typed text (UTF-8) or an editing key.
struct TextEntryEvent {
  std::string text;
  EditKey key = EditKey::None;
  bool shift = false;  // extends the selection (arrows, Home, End)
};

// The keyboard, for the one text box that has it. The desktop runner pushes SDL's text and key events
// while a box is focused (so Backspace edits the box instead of going back); a test pushes its own.
// One per world.
class TextEntry {
 public:
  static TextEntry& Of(World& world);

  void PushText(std::string utf8);
  void PushKey(EditKey key, bool shift = false);
  std::vector<TextEntryEvent> Drain();

  // The box that takes the keyboard; nullptr when none. A focused box that is destroyed lets go.
  void Focus(Component* box);
  void Blur() { Focus(nullptr); }
  bool IsFocused(const Component* box) const;
  bool active() const;

  // The clipboard: the system's when the video subsystem runs, else one of the world's own.
  std::function<std::string()> readClipboard;
  std::function<void(const std::string&)> writeClipboard;
  std::string ReadClipboard() const;
  void WriteClipboard(const std::string& text);

 private:
  std::vector<TextEntryEvent> events_;
  const Component* focused_ = nullptr;
  LifeToken focusedLife_;
  std::string ownClipboard_;
};

}  // namespace engine
