/*
 * Holds the one keyboard focus of a world and queues input for the box that has it. Text and keys
 * are accepted only while that box is alive, and wait until the box drains them. The clipboard
 * goes through a hook if one is set, then SDL if its video is running, and otherwise a private
 * string.
 */
#include "engine/ui/TextEntry.h"

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

TextEntry& TextEntry::Of(World& world) {
  if (TextEntry* t = world.FindPlainSingleton<TextEntry>()) return *t;
  return world.EmplacePlainSingleton<TextEntry>();
}

void TextEntry::PushText(std::string utf8) {
  if (!active() || utf8.empty()) return;
  events_.push_back({std::move(utf8), EditKey::None, false});
}

void TextEntry::PushKey(EditKey key, bool shift) {
  if (!active() || key == EditKey::None) return;
  events_.push_back({"", key, shift});
}

std::vector<TextEntryEvent> TextEntry::Drain() {
  std::vector<TextEntryEvent> out;
  // Swapping empties the queue first, so events pushed while the batch is handled wait for the
  // next drain.
  out.swap(events_);
  return out;
}

void TextEntry::Focus(Component* box) {
  // Read before the focus changes, so moving between two live boxes does not restart text input.
  const bool was = active();
  focused_ = box;
  focusedLife_ = box ? box->life() : nullptr;
  // Input meant for the previous box must not reach the new one.
  events_.clear();
  // On a phone this is what brings the on-screen keyboard up and down.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (active() && !was) SDL_StartTextInput();
    if (!active() && was) SDL_StopTextInput();
  }
}

bool TextEntry::IsFocused(const Component* box) const { return box && active() && focused_ == box; }

// The life record reveals a destroyed box without touching the component pointer.
bool TextEntry::active() const { return focused_ && focusedLife_ && focusedLife_->alive; }

std::string TextEntry::ReadClipboard() const {
  if (readClipboard) return readClipboard();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned string, so it is copied and then released with SDL's own free.
    SDL_free(text);
    return out;
  }
  return ownClipboard_;
}

void TextEntry::WriteClipboard(const std::string& text) {
  if (writeClipboard) return writeClipboard(text);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_SetClipboardText(text.c_str());
    return;
  }
  ownClipboard_ = text;
}

}  // namespace engine
