#pragma once

#include <string>

#include "levelcheck/LevelSession.h"

namespace engine {
class World;
}

namespace capshot {

class LevelEditor;

// The level editor's screen over the play area: the top bar (level number box, Save, Try, Check,
// close, the status and the check's verdict), the tool row (undo, redo, delete, grid, motion), the
// palette of every template along the bottom, and the surface between them that takes presses and
// drags on the level. Hidden until the editor opens.
struct EditorScreen {
  struct Options {
    // Makes the game a check plays in (the app's set-up, on the play area, offline).
    levelcheck::LevelSession::GameSetUp checkSetUp;
    std::string settingsFile;
    std::string checkFolder;  // where a check keeps its copy of the assets and its data
    bool openNow = false;     // open on the current level as the game starts (--edit)
  };

  // Builds the screen and the writer, and hands the settings' debug switch its opener.
  static LevelEditor* Build(engine::World& world, Options options);
};

}  // namespace capshot
