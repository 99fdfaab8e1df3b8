/*
 * Keeps one list of commands split by next_: those before it can be undone, the rest redone, and
 * Undo and Redo just move that index and return a stored level.
 */
#include "game/editor/EditHistory.h"

namespace capshot {

void EditHistory::Done(std::string label, Level before, Level after) {
  if (before == after) return;
  commands_.resize(next_);
  commands_.push_back({std::move(label), std::move(before), std::move(after)});
  if (commands_.size() > kLimit) commands_.erase(commands_.begin());
  next_ = commands_.size();
}

const Level* EditHistory::Undo(std::string* label) {
  if (!CanUndo()) return nullptr;
  const Command& c = commands_[--next_];
  if (label) *label = c.label;
  // Points into commands_, so it is good only until the next Done or Clear.
  return &c.before;
}

const Level* EditHistory::Redo(std::string* label) {
  if (!CanRedo()) return nullptr;
  const Command& c = commands_[next_++];
  if (label) *label = c.label;
  return &c.after;
}

void EditHistory::Clear() {
  commands_.clear();
  next_ = 0;
}

}  // namespace capshot
