/*
 * Edits a level as a plain record, doc_, and keeps the built scene in step with it. Open fills the
 * record; commands such as Add or ChangeSwing change a copy and pass it to Apply, which records
 * the step, swaps the copy in and calls Rebuild. A press picks a handle or an item, drags work on
 * gestureLevel_, and the release sends that to Apply. Scene objects are found by index alone, so
 * records must stay in build order, which NormaliseOrder sets up. LateUpdate collects a running
 * check's report and places the handles.
 */
#include "game/editor/LevelEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/files/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBox.h"
#include "game/boot/BootLoaded.h"
#include "game/core/Logger.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelLimits.h"
#include "game/levels/LoadLevelManager.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/GateObject.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/StarObject.h"
#include "game/objects/TeleportInOutObject.h"
#include "game/objects/TeleportObject.h"
#include "game/objects/WindsObject.h"
#include "game/play/GameController.h"
#include "game/play/InGameManager.h"
#include "game/play/LevelBuilder.h"
#include "game/progress/GamePopTopManager.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

constexpr const char* kLevelEditorTag = "[LevelEditor]";
// Degrees in a radian, 180 / pi, for the atan2 results in PointerDrag.
constexpr float kDegrees = 57.29578f;
// Ten dots split the motion line into eleven equal gaps, which is why RefreshHandles divides by
// this plus one.
constexpr size_t kMotionDots = 10;

// Finds the index-th T under the container, or null when the container is missing or the index is
// negative or past the end. TransformOf relies on this order matching the order of the level's
// records.
template <class T>
T* Nth(engine::GameObject* container, int index) {
  if (!container || index < 0) return nullptr;
  std::vector<T*> all = container->GetComponentsInChildren<T>(true);
  return static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)] : nullptr;
}

// Rounds to the nearest multiple of step: 0.4 with a step of 0.25 is 1.6 steps, rounds to 2 and
// gives 0.5.
float SnapTo(float v, float step) { return std::round(v / step) * step; }

// Accepts a null image, so RefreshHandles can pass handles that are not set and dots that have no
// Image.
void Place(engine::Image* image, engine::Vec2 at, engine::Vec2 size) {
  if (!image) return;
  if (auto* rt = image->rectTransform()) {
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
  }
}

// The colours repeat after six, so flight 6 is drawn in the colour of flight 0.
engine::Color FlightColour(size_t i) {
  static const engine::Color palette[] = {{0.9f, 0.12f, 0.24f, 1},  {0.08f, 0.47f, 0.9f, 1},
                                          {0.98f, 0.63f, 0, 1},     {0.12f, 0.67f, 0.31f, 1},
                                          {0.59f, 0.24f, 0.78f, 1}, {0, 0, 0, 1}};
  return palette[i % std::size(palette)];
}

}  // namespace

InGameManager* LevelEditor::Manager() const { return InGameManager::Instance(); }

engine::Camera* LevelEditor::ViewCamera() const { return engine::Camera::Main(); }

// Without a main camera the screen point comes back unchanged, so callers that need real world
// units test ViewCamera themselves.
engine::Vec2 LevelEditor::ToWorld(engine::Vec2 screen) const {
  const engine::Camera* camera = ViewCamera();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

engine::Vec2 LevelEditor::Snap(engine::Vec2 p) const {
  if (!snap_) return p;
  return {SnapTo(p.x, kGrid), SnapTo(p.y, kGrid)};
}

void LevelEditor::SetStatus(const std::string& text) {
  if (status) status->SetText(text);
  Logger::Info(text, kLevelEditorTag);
}

// Runs as a task, because the game may still be booting or loading. Until the task reaches its end
// IsEditing stays false and presses are ignored.
void LevelEditor::Open(int number) {
  InGameManager* manager = Manager();
  if (!manager) {
    Logger::Error("no play area to edit in", kLevelEditorTag);
    return;
  }
  // While the level is (re)loaded the editor is not editing it.
  const bool wasEditing = editing_;
  editing_ = false;
  // The lambda captures nothing and takes its state as parameters: a coroutine keeps its
  // parameters in its frame, while captures would die with the lambda object at the first wait.
  StartTask([](LevelEditor* self, int wanted, bool wasEditing) -> engine::Task {
    co_await engine::Until([] { return IsBootLoaded(); });
    const GamePopTopManager* pointer = GamePopTopManager::Instance();
    // A given number wins, then the level pointer's, then 1 when there is no pointer; whatever
    // comes out is raised to at least 1.
    self->number_ = std::max(1, wanted != kCurrentLevel ? wanted : pointer ? pointer->currentLevel : 1);
    // From the home screen: the play area comes up with its attempt, as its Play button does it.
    if (InGameManager* m = self->Manager(); m && !m->gameObject().activeInHierarchy()) {
      engine::Scene& scene = self->world().scene();
      for (engine::GameObject* root : scene.Roots())
        if (root->name() == "HomeScreen") root->SetActive(false);
      // An object is active in the hierarchy only if all its parents are, so the whole chain up to
      // the root is switched on.
      for (engine::Transform* t = &m->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
      if (auto* controller = scene.FindObjectOfType<GameController>(true))
        controller->ResetGameEventCallBack();
    }
    // The attempt that runs finishes its load first: the editor takes the level over once it stands.
    co_await engine::Until([self, wasEditing] {
      // A missing manager ends the wait too, and is handled right after it. wasEditing stands in
      // for GameStart because the editor itself turns that off: reopening from within the editor
      // would otherwise wait for a start that editing holds back.
      InGameManager* m = self->Manager();
      return !m || ((m->GameStart() || wasEditing) && !m->IsLoading());
    });
    InGameManager* m = self->Manager();
    if (!m) co_return;
    m->SetGameStart(false);
    LoadLevelManager* loader = LoadLevelManager::Instance();
    // An empty result means the level has no file. Editing then begins on an empty Level, and the
    // status at the end tells the two cases apart.
    std::optional<Level> shipped = loader ? loader->GetLevelData(self->number_) : std::nullopt;
    Level level = shipped.value_or(Level{});
    LevelLimits::LeaveOutUnusable(level, LevelName(self->number_));
    // Has to happen before the level becomes doc_, since selection and handles look built objects
    // up by their record's index.
    self->NormaliseOrder(level);
    self->doc_ = std::move(level);
    // Undo steps, selection and flights belong to the level edited before; an old undo step would
    // bring that level back under the new number.
    self->history_.Clear();
    self->selection_.reset();
    self->drawnFlights_.clear();
    self->lastReport.reset();
    if (self->nameBox) self->nameBox->SetText(std::to_string(self->number_));
    if (self->checkText) self->checkText->SetText("");
    self->editing_ = true;
    self->trying_ = false;
    if (self->panel) self->panel->SetActive(true);
    if (self->backButton) self->backButton->SetActive(false);
    if (self->playUi) self->playUi->SetActive(false);
    self->Rebuild();
    self->RefreshFlights();
    self->SetStatus(shipped ? "Editing level " + std::to_string(self->number_)
                            : "Level " + std::to_string(self->number_) + " has no file yet: a new level");
  }(this, number, wasEditing));
}

// Edits that were not saved are not written here. The play loop gets its level through a fresh
// load instead of the attempt that Open stopped.
void LevelEditor::Close() {
  if (check) check->Cancel();
  editing_ = false;
  trying_ = false;
  if (panel) panel->SetActive(false);
  if (backButton) backButton->SetActive(false);
  if (playUi) playUi->SetActive(true);
  if (InGameManager* m = Manager()) m->OnStartLoadData();
}

void LevelEditor::OnDestroy() {
  if (check) check->Cancel();
}

// Groups records by template and keeps their relative order inside a group. With templates B, A
// and records A1, B1, A2 the result is B1, A1, A2.
void LevelEditor::NormaliseOrder(Level& level) const {
  // The order the builder makes things in, which is the order the writer reads them back in: bottles
  // of a kind by template variant, stars before gems.
  const InGameManager* m = Manager();
  if (!m) return;
  for (const BottleKindList& list : kBottleKindLists) {
    std::vector<Bottle>& records = level.*list.records;
    const auto& templates = m->sources.bottleTemplates[BottleKinds::Index(list.kind)];
    std::vector<Bottle> ordered;
    for (const KindTemplate& t : templates)
      for (const Bottle& b : records)
        if (b.type == t.type) ordered.push_back(b);
    // Fewer records out than in means some had a type that no template carries. The builder could
    // not make them, and keeping them would shift the indices of those that follow.
    if (ordered.size() != records.size())
      Logger::Error(std::string(list.word) + " bottles of a variant without a template are left out",
                    kLevelEditorTag);
    records = std::move(ordered);
  }
  std::vector<Star> pickups;
  for (const PickupTemplate& t : m->sources.starTemplate)
    for (const Star& s : level.star)
      if (s.isStar == t.isStar) pickups.push_back(s);
  level.star = std::move(pickups);
}

// Throws the built objects away and makes them anew, so transforms taken from TransformOf earlier
// must not be kept across this call.
void LevelEditor::Rebuild() {
  InGameManager* m = Manager();
  if (!m) return;
  // Made once and kept, because TransformOf reads its lists of built bottles, pickups and
  // platforms between rebuilds.
  if (!builder_) builder_ = std::make_unique<LevelBuilder>(m->sources);
  // A resize is shown by building the level in progress on each drag; doc_ stays untouched until
  // the finger lifts.
  const Level& shown = gesture_ == Gesture::Scale ? gestureLevel_ : doc_;
  m->ClearPreviousAttempt();
  builder_->Clear(world());
  builder_->BuildPickups(world(), shown);
  LoadLevelManager* loader = LoadLevelManager::Instance();
  builder_->BuildObjectsAndBottles(world(), shown, loader ? loader->DataPhysic() : nullptr);
  // An undone add or a redone delete can leave the selection pointing past the end of its list.
  if (selection_ && !Exists(doc_, *selection_)) selection_.reset();
  RefreshMotion();
}

void LevelEditor::Apply(const std::string& label, Level next) {
  // The history needs the levels before and after the step, so this comes before doc_ is
  // overwritten and next is moved from.
  history_.Done(label, doc_, next);
  doc_ = std::move(next);
  Rebuild();
  SetStatus(label);
}

// An item that is not in doc_ counts as no selection. Add therefore has to call Apply first and
// select its new item afterwards.
void LevelEditor::Select(std::optional<ItemRef> item) {
  if (item && !Exists(doc_, *item)) item.reset();
  selection_ = item;
  RefreshMotion();
}

// Puts the new item at the middle of the view, on the grid when snapping is on, and leaves it
// selected.
void LevelEditor::Add(const PaletteEntry& entry) {
  Level next = doc_;
  const engine::Camera* camera = ViewCamera();
  const engine::Vec2 at = Snap(camera ? camera->transform().position().xy() : engine::Vec2{});
  ItemRef added = AddItem(next, entry, at);
  // Where the new record lands once the level is in build order.
  if (added.kind == ItemKind::Bottle) {
    // A copy, because NormaliseOrder rewrites the list and a reference into it would dangle.
    const Bottle made = (next.*ListOf(added.bottle).records)[static_cast<size_t>(added.index)];
    NormaliseOrder(next);
    const auto& list = next.*ListOf(added.bottle).records;
    // Searches from the back, since the new record stands behind older ones of its variant. If an
    // identical record exists, either index would describe the same item, and the later one is
    // taken.
    for (size_t i = list.size(); i-- > 0;)
      if (list[i] == made) {
        added.index = static_cast<int>(i);
        break;
      }
  } else if (added.kind == ItemKind::Pickup) {
    const Star made = next.star[static_cast<size_t>(added.index)];
    NormaliseOrder(next);
    for (size_t i = next.star.size(); i-- > 0;)
      if (next.star[i] == made) {
        added.index = static_cast<int>(i);
        break;
      }
  }
  Apply("added " + entry.label, std::move(next));
  Select(added);
  if (palette) palette->SetActive(false);
}

void LevelEditor::DeleteSelection() {
  if (!selection_) return;
  Level next = doc_;
  RemoveItem(next, *selection_);
  // The name is taken before the selection is reset, as it is built from the selected reference.
  const std::string what = Describe(*selection_);
  selection_.reset();
  Apply("deleted " + what, std::move(next));
}

void LevelEditor::Undo() {
  std::string label;
  // A null result means there is nothing to undo. The level is copied out and set directly rather
  // than through Apply, which would record the undo as a new step.
  if (const Level* l = history_.Undo(&label)) {
    doc_ = *l;
    Rebuild();
    SetStatus("undid " + label);
  }
}

void LevelEditor::Redo() {
  std::string label;
  if (const Level* l = history_.Redo(&label)) {
    doc_ = *l;
    Rebuild();
    SetStatus("redid " + label);
  }
}

void LevelEditor::TogglePalette() {
  if (palette) palette->SetActive(!palette->activeSelf());
  RefreshMotion();
}

void LevelEditor::ToggleSnap() {
  snap_ = !snap_;
  if (snapText) snapText->SetText(snap_ ? "Grid on" : "Grid off");
}

// The argument is a change, not the new time: 2 s with -0.5 gives 1.5 s. The result stays between
// 0 and the level limit, and items without a motion are left alone.
void LevelEditor::ChangeMotionTime(float seconds) {
  if (!selection_) return;
  std::optional<ItemMotion> m = MotionOf(doc_, *selection_);
  if (!m) return;
  m->seconds = std::clamp(m->seconds + seconds, 0.0f, LevelLimits::kMaxDuration);
  Level next = doc_;
  SetMotion(next, *selection_, *m);
  Apply("motion time of " + Describe(*selection_), std::move(next));
}

void LevelEditor::ChangeSwing(float degrees) {
  if (!selection_ || selection_->kind != ItemKind::Platform) return;
  std::optional<ItemMotion> m = MotionOf(doc_, *selection_);
  if (!m) return;
  m->swing = std::clamp(m->swing + degrees, -180.0f, 180.0f);
  // A swing needs a duration to move at all, and no swing keeps none. Going from 0 to 15 degrees
  // sets 2 s; going back to 0 clears the time again.
  if (m->swing != 0 && m->swingSeconds <= 0) m->swingSeconds = 2;
  if (m->swing == 0) m->swingSeconds = 0;
  Level next = doc_;
  SetMotion(next, *selection_, *m);
  Apply("swing of " + Describe(*selection_), std::move(next));
}

// Without a saver the default outcome is returned and the status stays as it was. The number box
// is handed over on each save, so the saver uses the number now typed there.
SaveOutcome LevelEditor::Save() {
  SaveOutcome outcome;
  if (!saver) return outcome;
  saver->levelName = nameBox;
  outcome = saver->OnClickSaveButton();
  SetStatus(outcome.message);
  return outcome;
}

void LevelEditor::Try() {
  // What is tried is what is saved: the play loop builds a level from its file.
  const SaveOutcome saved = Save();
  if (!saved.ok || !saver) return;
  if (!saver->OnClickTryButton()) {
    SetStatus("Try needs a level number from 1 to the level count");
    return;
  }
  // editing_ stays true during a try; trying_ is what blocks presses and hides the handles. doc_
  // is kept as well, so BackFromTry can build it again without reading the file.
  trying_ = true;
  selection_.reset();
  if (playUi) playUi->SetActive(true);
  if (panel) panel->SetActive(false);
  if (backButton) backButton->SetActive(true);
}

void LevelEditor::BackFromTry() {
  StartTask([](LevelEditor* self) -> engine::Task {
    // Waits for a running load to end, so that it cannot put its objects into the scene after the
    // editor has rebuilt its own.
    co_await engine::Until([self] { return !self->Manager() || !self->Manager()->IsLoading(); });
    InGameManager* m = self->Manager();
    if (!m) co_return;
    m->SetGameStart(false);
    // A try that has ended may have left its end popup open. The popup is reached as the parent of
    // its retry title.
    if (m->endScreen.titleRetry)
      if (engine::Transform* popup = m->endScreen.titleRetry->transform().parent())
        popup->gameObject().SetActive(false);
    self->trying_ = false;
    if (self->backButton) self->backButton->SetActive(false);
    if (self->panel) self->panel->SetActive(true);
    if (self->playUi) self->playUi->SetActive(false);
    self->Rebuild();
    self->RefreshFlights();
    self->SetStatus("Back from the try");
  }(this));
}

// Checks doc_ as it stands, so edits that are not saved yet are included, unlike in Try.
void LevelEditor::Check() {
  if (!check) return;
  const std::string streaming = engine::Storage::Instance().folders.StreamingAssetsPath();
  if (engine::DataFolders::IsUrl(streaming)) {
    SetStatus("Check needs the streaming assets in a plain folder");
    return;
  }
  // The number typed in the box goes first if the saver can read one; otherwise the number the
  // level was opened with is used.
  const int number = saver && saver->SaveNumber() ? *saver->SaveNumber() : number_;
  std::string error;
  if (!check->Start(doc_, number, streaming, &error)) {
    SetStatus("Check could not start: " + error);
    return;
  }
  // Old flights and the old verdict go as soon as a new check has started, since they may describe
  // a different state of the level. When the start fails they stay.
  drawnFlights_.clear();
  RefreshFlights();
  if (checkText) checkText->SetText("");
  // Also switches on the polling in LateUpdate, which asks for a report only while this object is
  // active.
  if (busy) busy->SetActive(true);
  SetStatus("Checking level " + std::to_string(number) + "...");
}

// ---- Pointer ----

std::optional<LevelEditor::HandlePoints> LevelEditor::Handles() const {
  // Gives nothing when there is no selection or its object is not built. The rotate handle stands
  // 0.6 units above the middle of the box's top edge, and the scale handle on the top right
  // corner.
  if (!selection_) return std::nullopt;
  const std::optional<engine::Rect> b = BoundsOf(*selection_);
  const engine::Transform* t = TransformOf(*selection_);
  if (!b || !t) return std::nullopt;
  HandlePoints h;
  h.centre = t->position().xy();
  h.rotate = {b->Center().x, b->y + b->height + 0.6f};
  h.scale = {b->x + b->width, b->y + b->height};
  h.hasSize = HasSize(selection_->kind);
  // During a motion drag the offset comes from the level in progress, so the handle follows the
  // finger although doc_ has not changed yet.
  const Level& shown = gesture_ == Gesture::Motion ? gestureLevel_ : doc_;
  if (std::optional<ItemMotion> m = MotionOf(shown, *selection_)) {
    h.hasMotion = true;
    // An item at rest has an offset of zero, which would put the motion handle on its centre. It
    // is shown 0.9 units below instead, where it can be grabbed.
    const engine::Vec2 offset = m->offset.Length() > 0.01f ? m->offset : engine::Vec2{0, -0.9f};
    h.motion = h.centre + offset;
  }
  return h;
}

void LevelEditor::PointerDown(engine::Vec2 screen) {
  if (!editing_ || trying_) return;
  if (nameBox) nameBox->Blur();
  const engine::Vec2 world = ToWorld(screen);
  gesture_ = Gesture::None;
  gestureChanged_ = false;
  pressWorld_ = world;
  // Handles of the current selection are tried before items, so a handle that lies over another
  // object can still be grabbed.
  if (const std::optional<HandlePoints> h = Handles(); h && canvas && ViewCamera()) {
    const engine::Vec2 at = canvas->ScreenToCanvas(screen);
    auto near = [&](engine::Vec2 p) {
      // The distance is measured on the canvas, not in the world, so the reach of a handle does
      // not change with the camera's zoom.
      return (ui::WorldToCanvasPoint(p, *ViewCamera(), *canvas) - at).Length() <= kHandleRadius;
    };
    if (near(h->rotate))
      gesture_ = Gesture::Rotate;
    else if (h->hasSize && near(h->scale))
      gesture_ = Gesture::Scale;
    else if (h->hasMotion && near(h->motion))
      gesture_ = Gesture::Motion;
    centreWorld_ = h->centre;
  }
  if (gesture_ == Gesture::None) {
    // No handle was hit, so the press selects what lies under it and at once begins a move. On
    // empty ground it clears the selection and no gesture starts.
    Select(ItemAt(world));
    if (!selection_) return;
    gesture_ = Gesture::Move;
    if (const engine::Transform* t = TransformOf(*selection_)) centreWorld_ = t->position().xy();
  }
  // Drags are worked out from this state and the press point, never from the drag before.
  gestureStart_ = doc_;
  gestureLevel_ = doc_;
  startPose_ = PoseOf(doc_, *selection_);
  startMotion_ = MotionOf(doc_, *selection_);
}

void LevelEditor::PointerDrag(engine::Vec2 screen) {
  if (gesture_ == Gesture::None || !selection_ || !editing_) return;
  const engine::Vec2 world = ToWorld(screen);
  ItemPose pose = startPose_;
  // Each drag starts again from the level at the press. Changes replace each other instead of
  // adding up, and rounding to the grid does not build up errors.
  gestureLevel_ = gestureStart_;
  switch (gesture_) {
    case Gesture::Move: {
      pose.position = startPose_.position + (world - pressWorld_);
      // The position is snapped, not the distance moved: an item at x 0.1 dragged by 0.2 reaches
      // 0.3 and lands on 0.25, so items off the grid get onto it.
      if (snap_) pose.position = Snap(pose.position);
      const float m = LevelLimits::kMaxPosition;
      pose.position = {std::clamp(pose.position.x, -m, m), std::clamp(pose.position.y, -m, m)};
      SetPose(gestureLevel_, *selection_, pose);
      PreviewMove(pose);
      break;
    }
    case Gesture::Rotate: {
      const engine::Vec2 a = pressWorld_ - centreWorld_, b = world - centreWorld_;
      // The angle between the press and the finger, seen from the centre. atan2 jumps at 180
      // degrees, so the two lines below take the short way round: from 170 to -170 gives -340,
      // which becomes 20.
      float turn = (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kDegrees;
      if (turn > 180) turn -= 360;
      if (turn < -180) turn += 360;
      pose.angle = startPose_.angle + turn;
      if (snap_) pose.angle = SnapTo(pose.angle, kAngleStep);
      SetPose(gestureLevel_, *selection_, pose);
      PreviewMove(pose);
      break;
    }
    case Gesture::Scale: {
      // The lower bound keeps a press almost on the centre from dividing by zero or giving a huge
      // factor.
      const float from = std::max(0.05f, (pressWorld_ - centreWorld_).Length());
      // Distance from the centre now over distance at the press: pressed 2 units out and dragged
      // to 3 gives 1.5, so a size of 1 by 0.5 becomes 1.5 by 0.75.
      const float factor = std::clamp((world - centreWorld_).Length() / from, 0.1f, 10.0f);
      pose.size = {startPose_.size.x * factor, startPose_.size.y * factor};
      if (snap_)
        pose.size = {std::max(0.05f, SnapTo(pose.size.x, 0.05f)),
                     std::max(0.05f, SnapTo(pose.size.y, 0.05f))};
      const float m = LevelLimits::kMaxSize;
      // Comes after the snapping, which could round a size past the limit.
      pose.size = {std::clamp(pose.size.x, 0.05f, m), std::clamp(pose.size.y, 0.05f, m)};
      SetPose(gestureLevel_, *selection_, pose);
      // Move and rotate only shift the built transform, but a new size is shown by building the
      // objects from gestureLevel_ again.
      Rebuild();
      break;
    }
    case Gesture::Motion: {
      if (!startMotion_) break;
      ItemMotion m = *startMotion_;
      engine::Vec2 offset = world - centreWorld_;
      if (snap_) offset = Snap(offset);
      const float limit = LevelLimits::kMaxOffset;
      offset = {std::clamp(offset.x, -limit, limit), std::clamp(offset.y, -limit, limit)};
      // A short pull back onto the object stops the motion.
      if (offset.Length() < 0.2f) offset = {};
      m.offset = offset;
      // A motion with an offset but no time would not run, so the first pull on an item at rest
      // gives it 2 s.
      if (offset.Length() > 0 && m.seconds <= 0) m.seconds = 2;
      SetMotion(gestureLevel_, *selection_, m);
      break;
    }
    case Gesture::None:
      break;
  }
  gestureChanged_ = true;
}

void LevelEditor::PointerUp(engine::Vec2 /*screen*/) {
  const Gesture done = gesture_;
  // Cleared before any rebuild below, because Rebuild shows gestureLevel_ for as long as the
  // gesture is Scale.
  gesture_ = Gesture::None;
  // A press without a drag only selects, and must not leave an empty step in the history.
  if (done == Gesture::None || !gestureChanged_ || !selection_) {
    if (done == Gesture::Scale) Rebuild();
    return;
  }
  // Indexed by Gesture, so the words must keep the order of that enum: Rotate is 2 and gives
  // "turned ".
  static const char* const kWhat[] = {"", "moved ", "turned ", "resized ", "set the motion of "};
  Apply(kWhat[static_cast<int>(done)] + Describe(*selection_), gestureLevel_);
}

void LevelEditor::PreviewMove(const ItemPose& pose) {
  engine::Transform* t = selection_ ? TransformOf(*selection_) : nullptr;
  if (!t) return;
  // The two teleport ends are placed by world position, the other kinds relative to their parent.
  // z is kept in both cases, so a drag does not change the depth.
  const bool worldPlaced =
      selection_->kind == ItemKind::TeleportIn || selection_->kind == ItemKind::TeleportOut;
  if (worldPlaced)
    t->SetPosition({pose.position.x, pose.position.y, t->position().z});
  else
    t->SetLocalPosition({pose.position.x, pose.position.y, t->localPosition().z});
  t->SetLocalRotationZ(pose.angle);
}

// ---- The scene's side ----

engine::Transform* LevelEditor::TransformOf(const ItemRef& item) const {
  // Turns a record's index into the built object's transform. This holds only while doc_ and the
  // scene are in the same order, and callers must expect null for an object that is missing.
  const InGameManager* m = Manager();
  if (!builder_ || !m) return nullptr;
  const size_t i = static_cast<size_t>(item.index);
  engine::GameObject* env = m->sources.parentEnvironments;
  switch (item.kind) {
    case ItemKind::Bottle: {
      const auto& list = builder_->Bottles(item.bottle);
      if (i >= list.size() || !list[i]) return nullptr;
      // The part that carries the bottle's pose is preferred, with the component's own transform
      // as the fallback; pickups, platforms, winds, gates and bouncy objects follow the same
      // pattern.
      return list[i]->bottleBody ? list[i]->bottleBody : &list[i]->transform();
    }
    case ItemKind::Pickup: {
      const auto& list = builder_->stars();
      if (i >= list.size() || !list[i]) return nullptr;
      return list[i]->starObj ? list[i]->starObj : &list[i]->transform();
    }
    case ItemKind::Platform: {
      const auto& list = builder_->platforms();
      if (i >= list.size() || !list[i]) return nullptr;
      return list[i]->platformObj ? list[i]->platformObj : &list[i]->transform();
    }
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut: {
      // Both ends belong to one TeleportObject, so the in and out items of a pair share an index
      // and differ only in kind.
      TeleportObject* t = Nth<TeleportObject>(env, item.index);
      if (!t) return nullptr;
      TeleportInOutObject* end = item.kind == ItemKind::TeleportIn ? t->_inputObject : t->_outputObject;
      return end ? &end->transform() : nullptr;
    }
    case ItemKind::Wind: {
      WindsObject* w = Nth<WindsObject>(env, item.index);
      return w ? (w->platformObj ? w->platformObj : &w->transform()) : nullptr;
    }
    case ItemKind::Gate:
    case ItemKind::GateButton: {
      GateObject* g = Nth<GateObject>(env, item.index);
      if (!g) return nullptr;
      if (item.kind == ItemKind::GateButton) return g->buttonTransform;
      return g->platformObj ? g->platformObj : &g->transform();
    }
    case ItemKind::Bouncy: {
      BouncyObject* b = Nth<BouncyObject>(env, item.index);
      return b ? (b->platformObj ? b->platformObj : &b->transform()) : nullptr;
    }
  }
  return nullptr;
}

std::optional<engine::Rect> LevelEditor::BoundsOf(const ItemRef& item) const {
  const engine::Transform* t = TransformOf(item);
  if (!t) return std::nullopt;
  std::optional<engine::Rect> box;
  // Widens the box to the smallest one around both: {0, 0, 1, 1} and {2, 1, 1, 1} give {0, 0, 3,
  // 2}. Sprites without any extent are skipped, or they could pull the box towards their origin.
  auto grow = [&box](const engine::Rect& r) {
    if (r.width <= 0 && r.height <= 0) return;
    if (!box) {
      box = r;
      return;
    }
    const float x0 = std::min(box->x, r.x), y0 = std::min(box->y, r.y);
    const float x1 = std::max(box->x + box->width, r.x + r.width),
                y1 = std::max(box->y + box->height, r.y + r.height);
    box = engine::Rect{x0, y0, x1 - x0, y1 - y0};
  };
  for (const engine::SpriteRenderer* s :
       t->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(false))
    grow(s->bounds());
  // An object with no drawn sprite gets a box of 1 by 1 around its position, so it can still be
  // pressed and framed.
  if (!box) {
    const engine::Vec2 p = t->position().xy();
    box = engine::Rect{p.x - 0.5f, p.y - 0.5f, 1, 1};
  }
  return box;
}

// The smallest box wins, so a star lying on a platform can be picked although the platform's box
// holds the point too. With equal areas the first item in ItemsOf order is kept.
std::optional<ItemRef> LevelEditor::ItemAt(engine::Vec2 world) const {
  std::optional<ItemRef> best;
  float bestArea = 0;
  for (const ItemRef& item : ItemsOf(doc_)) {
    const std::optional<engine::Rect> b = BoundsOf(item);
    if (!b || !b->Contains(world)) continue;
    const float area = b->width * b->height;
    if (!best || area < bestArea) {
      best = item;
      bestArea = area;
    }
  }
  return best;
}

void LevelEditor::RefreshMotion() {
  // The palette, when open, stands where the motion row does.
  const bool moves = selection_ && HasMotion(selection_->kind) && !(palette && palette->activeSelf());
  if (motionRow) motionRow->SetActive(moves && editing_);
  if (!moves || !motionText) return;
  const std::optional<ItemMotion> m = MotionOf(doc_, *selection_);
  if (!m) return;
  // Goes through whole tenths: 1.24 becomes 12 and is written as "1.2".
  auto oneDecimal = [](float v) {
    const long tenths = std::lround(v * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
  };
  std::string text = oneDecimal(m->seconds) + " s";
  if (selection_->kind == ItemKind::Platform)
    text += ", swing " + std::to_string(std::lround(m->swing)) + "\u00b0";
  motionText->SetText(text);
}

// Runs every frame, so the frame and handles follow drags, rebuilds and camera changes without
// being told about them.
void LevelEditor::RefreshHandles() {
  if (!handles) return;
  const std::optional<HandlePoints> h = editing_ && !trying_ ? Handles() : std::nullopt;
  const engine::Camera* camera = ViewCamera();
  handles->SetActive(h.has_value() && camera && canvas);
  if (!h || !camera || !canvas) return;
  auto toCanvas = [&](engine::Vec2 w) { return ui::WorldToCanvasPoint(w, *camera, *canvas); };
  // Has a value here, because Handles gives a result only when the selection has bounds.
  const std::optional<engine::Rect> b = BoundsOf(*selection_);
  const engine::Vec2 lo = toCanvas({b->x, b->y}), hi = toCanvas({b->x + b->width, b->y + b->height});
  const float w = std::fabs(hi.x - lo.x), height = std::fabs(hi.y - lo.y);
  const engine::Vec2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  constexpr float kEdge = 5;
  if (frame.size() == 4) {
    // The extra edge thickness lets the four bars meet at the corners instead of leaving notches.
    Place(frame[0], {mid.x, hi.y}, {w + kEdge, kEdge});
    Place(frame[1], {mid.x, lo.y}, {w + kEdge, kEdge});
    Place(frame[2], {lo.x, mid.y}, {kEdge, height + kEdge});
    Place(frame[3], {hi.x, mid.y}, {kEdge, height + kEdge});
  }
  Place(rotateHandle, toCanvas(h->rotate), {58, 58});
  if (scaleHandle) {
    scaleHandle->gameObject().SetActive(h->hasSize);
    Place(scaleHandle, toCanvas(h->scale), {50, 50});
  }
  if (motionHandle) {
    motionHandle->gameObject().SetActive(h->hasMotion);
    Place(motionHandle, toCanvas(h->motion), {50, 50});
  }
  // A dotted line from the object to where its motion takes it.
  if (motionLine) {
    engine::GameObject& dots = motionLine->gameObject();
    dots.SetActive(h->hasMotion);
    const engine::Vec2 a = toCanvas(h->centre), z = toCanvas(h->motion);
    for (int i = 0; i < dots.transform().childCount(); ++i) {
      auto* dot = dots.transform().GetChild(i)->gameObject().GetComponent<engine::Image>();
      // The dots stay clear of both ends: with ten of them they stand at 1/11 to 10/11 of the way.
      const float f = (static_cast<float>(i) + 1) / (static_cast<float>(kMotionDots) + 1);
      Place(dot, engine::Vec2::Lerp(a, z, f), {12, 12});
    }
  }
}

// Draws the paths at canvas positions worked out now; unlike the handles they are not placed again
// each frame.
void LevelEditor::RefreshFlights() {
  if (!flights) return;
  // Goes from the last child to the first, so removing one does not shift those still to be
  // visited.
  for (int i = flights->transform().childCount(); i-- > 0;)
    world().scene().Destroy(&flights->transform().GetChild(i)->gameObject());
  const engine::Camera* camera = ViewCamera();
  if (!camera || !canvas) return;
  for (size_t f = 0; f < drawnFlights_.size(); ++f) {
    const auto& path = drawnFlights_[f];
    if (path.empty()) continue;
    const engine::Color colour = FlightColour(f);
    // The marks take no presses, which would otherwise be kept from the level beneath them.
    ui::Tint(flights, "Start", colour, {{30, 30}, ui::WorldToCanvasPoint(path.front(), *camera, *canvas)})
        ->SetRaycastTarget(false);
    // Dots every fifth of a unit along the path: a lid travels more than a unit a frame.
    constexpr float kSpacing = 0.2f;
    constexpr size_t kMaxDots = 400;
    size_t dots = 0;
    // walked is the path length behind the current segment and next the distance of the next dot.
    // After segments of 0.5 and 0.3, dots fall at 0.2 and 0.4, then at 0.6, a third into the
    // second segment. next stays ahead of walked, so a segment of zero length draws nothing and is
    // never divided by.
    float walked = 0, next = kSpacing;
    for (size_t i = 1; i < path.size() && dots < kMaxDots; ++i) {
      const engine::Vec2 a = path[i - 1], b = path[i];
      const float length = (b - a).Length();
      for (; next <= walked + length && dots < kMaxDots; next += kSpacing, ++dots)
        ui::Tint(
            flights, "Dot", colour,
            {{12, 12},
             ui::WorldToCanvasPoint(engine::Vec2::Lerp(a, b, (next - walked) / length), *camera, *canvas)})
            ->SetRaycastTarget(false);
      walked += length;
    }
  }
}

void LevelEditor::LateUpdate() {
  if (check && busy && busy->activeSelf()) {
    // Stays empty until the check has finished; meanwhile the branch below keeps the busy text
    // moving.
    if (std::optional<CheckReport> report = check->TakeReport()) {
      busy->SetActive(false);
      lastReport = report;
      std::string text;
      // A report with an error carries no verdict to show, so only the error goes into the text.
      if (!report->error.empty()) {
        text = "Check: " + report->error;
      } else {
        text = std::string(report->passed ? "Passable" : "Not passable") +
               " with a person's timing; random taps pass " +
               std::to_string(std::lround(report->randomPassShare * 100)) + "%";
        if (!report->plan.empty()) text += "; plan " + report->plan;
      }
      if (checkText) checkText->SetText(text);
      SetStatus(report->error.empty() ? "Checked in " + std::to_string(report->attempts) + " attempts"
                                      : "Check failed");
      Logger::Important(report->summary, kLevelEditorTag);
      drawnFlights_ = report->flights;
      RefreshFlights();
    } else if (busyText) {
      // Steps three times a second through 0 to 3 dots: at 2 s it is 6 % 4, two dots. Unscaled
      // time keeps it running when the game's time is slowed or stopped.
      const int dots = static_cast<int>(world().time().unscaledTime * 3) % 4;
      busyText->SetText("Checking" + std::string(static_cast<size_t>(dots), '.'));
    }
  }
  // Comes last, so the handles are placed after this frame's drags and rebuilds.
  RefreshHandles();
}

}  // namespace capshot
