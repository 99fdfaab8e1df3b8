#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/editor/EditHistory.h"
#include "game/editor/EditorCheck.h"
#include "game/editor/EditorItems.h"
#include "game/editor/SaveLevelManager.h"
#include "game/levels/Level.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Text;
class TextBox;
class Transform;
}  // namespace engine

namespace capshot {

class InGameManager;
class LevelBuilder;
class SaveLevelManager;

// The in-game level editor. It holds the level being edited as a record; every change is a command
// on that record (EditHistory), after which the level is built again under the play screen's
// containers with the play screen's own builder and templates, while the level is not live (nothing
// moves or falls). Drags are shown on the built objects as they go and become one command when the
// finger lifts. Save writes through SaveLevelManager, which reads the built scene back; Try plays the
// saved level in the real play loop and comes back; Check runs levelcheck on a copy, off the main
// thread.
class LevelEditor : public engine::Component {
 public:
  // ---- Authored (EditorScreen) ----
  SaveLevelManager* saver = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GameObject* panel = nullptr;       // everything the editor shows while editing
  engine::GameObject* backButton = nullptr;  // shown while a try plays
  engine::GameObject* playUi = nullptr;      // the play screen's interface, hidden while editing
  engine::GameObject* palette = nullptr;     // the templates, opened and closed by Add
  engine::TextBox* nameBox = nullptr;
  engine::Text* status = nullptr;
  engine::Text* checkText = nullptr;
  engine::GameObject* busy = nullptr;  // shown while a check runs
  engine::Text* busyText = nullptr;
  engine::Text* snapText = nullptr;
  engine::GameObject* motionRow = nullptr;  // the motion buttons, for platforms and pickups
  engine::Text* motionText = nullptr;
  engine::GameObject* handles = nullptr;
  std::vector<engine::Image*> frame;  // four edges of the selection
  engine::Image* rotateHandle = nullptr;
  engine::Image* scaleHandle = nullptr;
  engine::Image* motionHandle = nullptr;
  engine::Image* motionLine = nullptr;
  engine::GameObject* flights = nullptr;  // the checked plan's lid paths
  std::unique_ptr<EditorCheck> check;

  static constexpr float kGrid = 0.25f;
  static constexpr float kAngleStep = 15;
  static constexpr float kHandleRadius = 56;  // canvas units a press may miss a handle by

  static constexpr int kCurrentLevel = 0;
  // Opens the editor on level `number` (its file as shipped; kCurrentLevel: the level pointer's, once
  // the game has booted); the play loop is held while editing.
  void Open(int number);
  void Close();
  bool IsEditing() const { return editing_; }
  bool IsTrying() const { return trying_; }

  const Level& level() const { return doc_; }
  const std::optional<ItemRef>& selection() const { return selection_; }
  EditHistory& history() { return history_; }
  bool snapping() const { return snap_; }

  // ---- Commands ----
  // Replaces the level with `next` as one undoable step.
  void Apply(const std::string& label, Level next);
  void Select(std::optional<ItemRef> item);
  void Add(const PaletteEntry& entry);
  void DeleteSelection();
  void Undo();
  void Redo();
  void ToggleSnap();
  void TogglePalette();
  void ChangeMotionTime(float seconds);
  void ChangeSwing(float degrees);
  SaveOutcome Save();
  void Try();
  void BackFromTry();
  void Check();

  // ---- Pointer, from the surface under the panels (screen pixels) ----
  void PointerDown(engine::Vec2 screen);
  void PointerDrag(engine::Vec2 screen);
  void PointerUp(engine::Vec2 screen);

  // The scene transform an item is placed by, and its drawn bounds (world units).
  engine::Transform* TransformOf(const ItemRef& item) const;
  std::optional<engine::Rect> BoundsOf(const ItemRef& item) const;
  // The topmost (smallest) item under a world point.
  std::optional<ItemRef> ItemAt(engine::Vec2 world) const;
  // Where the handles stand, in world units, for the selection.
  struct HandlePoints {
    engine::Vec2 centre, rotate, scale, motion;
    bool hasSize = false, hasMotion = false;
  };
  std::optional<HandlePoints> Handles() const;
  // The check's flights, world units, as last drawn.
  const std::vector<std::vector<engine::Vec2>>& drawnFlights() const { return drawnFlights_; }
  std::optional<CheckReport> lastReport;

  void SetStatus(const std::string& text);
  // Builds the scene from the level record again (after every command).
  void Rebuild();

 protected:
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  enum class Gesture { None, Move, Rotate, Scale, Motion };

  engine::Camera* ViewCamera() const;
  engine::Vec2 ToWorld(engine::Vec2 screen) const;
  engine::Vec2 Snap(engine::Vec2 p) const;
  void NormaliseOrder(Level& level) const;
  void RefreshHandles();
  void RefreshFlights();
  void RefreshMotion();
  void PreviewMove(const ItemPose& pose);
  InGameManager* Manager() const;

  Level doc_;
  std::optional<ItemRef> selection_;
  EditHistory history_;
  bool editing_ = false;
  bool trying_ = false;
  bool snap_ = false;
  int number_ = 1;
  std::unique_ptr<LevelBuilder> builder_;
  std::vector<std::vector<engine::Vec2>> drawnFlights_;

  Gesture gesture_ = Gesture::None;
  Level gestureStart_;
  Level gestureLevel_;
  ItemPose startPose_;
  std::optional<ItemMotion> startMotion_;
  engine::Vec2 pressWorld_;
  engine::Vec2 centreWorld_;
  bool gestureChanged_ = false;
};

}  // namespace capshot
