#pragma once

#include <string>
#include <vector>

#include "game/levels/Level.h"

namespace capshot {

// The editor's undo and redo: each command keeps the level as it was before and after it, so undoing
// a delete brings the object back with every value it had, and redoing replays exactly what was done.
class EditHistory {
 public:
  struct Command {
    std::string label;
    Level before;
    Level after;
  };

  // Records a command that has just been done; what could be redone is dropped. A command that
  // changed nothing is not recorded.
  void Done(std::string label, Level before, Level after);
  bool CanUndo() const { return next_ > 0; }
  bool CanRedo() const { return next_ < commands_.size(); }
  // The level to show after undoing or redoing, or nullptr when there is nothing to undo or redo.
  const Level* Undo(std::string* label = nullptr);
  const Level* Redo(std::string* label = nullptr);
  void Clear();
  size_t size() const { return commands_.size(); }

  // Commands kept; the oldest go first.
  static constexpr size_t kLimit = 200;

 private:
  std::vector<Command> commands_;
  size_t next_ = 0;  // commands before this one are done
};

}  // namespace capshot
