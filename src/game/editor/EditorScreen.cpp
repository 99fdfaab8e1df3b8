/*
 * Builds the level editor's whole interface in code, on a canvas of its own, and connects it to a
 * LevelEditor component on the canvas root. Build hands that component pointers to the widgets it
 * has to reach later, and the buttons call back into its methods. The objects are created between
 * BeginConstruction and EndConstruction, with the panel and the back button left hidden. Opening
 * comes only after that, either through the hook stored in EditorSwitch or at once when the
 * options ask for it.
 */
#include "game/editor/EditorScreen.h"

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextBox.h"
#include "game/editor/EditorCheck.h"
#include "game/editor/EditorItems.h"
#include "game/editor/EditorSurface.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/SaveLevelManager.h"
#include "game/objects/BottleKinds.h"
#include "game/play/InGameManager.h"
#include "game/screens/EditorSwitch.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;
using engine::Vec2;

// Above the play screen's interface, under the menus and popups.
constexpr int kSortingOrder = 40;
constexpr engine::Color kBar{0.09f, 0.07f, 0.16f, 1};
constexpr engine::Color kHandle{0.2f, 0.85f, 1.0f, 1};

// The label's box is 16 narrower and 8 lower than the button, so a 196 by 96 button leaves 180 by
// 88 for text. Best fit shrinks a long caption to fit, down to size 18. Sliced drawing lets the
// same art serve buttons of different sizes.
engine::Button* Tool(GameObject* parent, const std::string& name, const std::string& label,
                     const ui::Place& place, const char* art, int fontSize, std::function<void()> onClick) {
  engine::Button* b = ui::IconButton(parent, name, art, place, std::move(onClick));
  b->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
  engine::Text* text =
      ui::Label(&b->gameObject(), "Text", label, fontSize, {{place.size.x - 16, place.size.y - 8}, {0, 3}});
  text->SetBestFit(true);
  text->SetMinSize(18);
  return b;
}

// Starts empty, for the editor to fill in. It takes no raycasts, so the text does not catch
// presses.
engine::Text* Line(GameObject* parent, const std::string& name, int fontSize, const ui::Place& place) {
  engine::Text* t =
      ui::Label(parent, name, "", fontSize, place, engine::Color::White(), engine::TextAnchor::MiddleLeft);
  t->SetBestFit(true);
  t->SetMinSize(20);
  t->SetRaycastTarget(false);
  return t;
}

// Indexed by kind, as Palette expects, with each template's type as a variant. Without a manager
// the inner lists stay empty, and Palette then makes no bottle entries.
std::vector<std::vector<int>> BottleVariants(const InGameManager* manager) {
  std::vector<std::vector<int>> variants(kBottleKindCount);
  if (!manager) return variants;
  for (size_t k = 0; k < kBottleKindCount; ++k)
    for (const KindTemplate& t : manager->sources.bottleTemplates[k]) variants[k].push_back(t.type);
  return variants;
}

}  // namespace

LevelEditor* EditorScreen::Build(engine::World& world, Options options) {
  engine::Scene& scene = world.scene();
  ui::RegisterUiArt();
  // May be null; the saver's parents are then left unset and BottleVariants returns empty lists.
  InGameManager* manager = InGameManager::Instance();
  scene.BeginConstruction();
  auto* canvas = scene.CreateObject("LevelEditor")->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  GameObject* root = &canvas->gameObject();
  auto* editor = root->AddComponent<LevelEditor>();
  editor->canvas = canvas;
  // The editor owns the checker. It gets a game set-up and a work folder of its own, so a check
  // can run without using the scene being edited.
  editor->check =
      std::make_unique<EditorCheck>(options.checkSetUp, options.settingsFile, options.checkFolder);

  // The writer reads back what stands under the play screen's containers.
  auto* saver = root->AddComponent<SaveLevelManager>();
  if (manager) {
    saver->parentBottles = manager->sources.parentBottles;
    saver->parentEnviroments = manager->sources.parentEnvironments;
    saver->parentStars = manager->sources.parentStars;
  }
  editor->saver = saver;

  GameObject* panel = &ui::Fill(root, "Panel")->gameObject();
  editor->panel = panel;
  // The level between the bars: presses and drags on it edit.
  GameObject* surface = &ui::Tint(panel, "Surface", {0, 0, 0, 0}, {{4000, 6000}, {0, 0}})->gameObject();
  surface->AddComponent<EditorSurface>()->editor = editor;

  // ---- Flights and handles, over the level ----
  GameObject* flights = &ui::Fill(panel, "Flights")->gameObject();
  editor->flights = flights;
  GameObject* handles = &ui::Fill(panel, "Handles")->gameObject();
  editor->handles = handles;
  for (const char* edge : {"Top", "Bottom", "Left", "Right"}) {
    engine::Image* line = ui::Tint(handles, edge, kHandle, {{10, 4}, {0, 0}});
    line->SetRaycastTarget(false);
    // The edges enter frame as top, bottom, left, right; code that picks one by index relies on
    // this order.
    editor->frame.push_back(line);
  }
  // A dotted line from the selection to the end of its motion.
  editor->motionLine = ui::Tint(handles, "MotionPath", {0, 0, 0, 0}, {{1, 1}, {0, 0}});
  editor->motionLine->SetRaycastTarget(false);
  // The dots are children of the invisible line, so they show and hide with it.
  for (int i = 0; i < 10; ++i)
    ui::Tint(&editor->motionLine->gameObject(), "Dot", {0.35f, 0.95f, 0.45f, 0.9f}, {{12, 12}, {0, 0}})
        ->SetRaycastTarget(false);
  editor->rotateHandle = ui::Tint(handles, "Rotate", {1.0f, 0.6f, 0.1f, 1}, {{58, 58}, {0, 0}});
  editor->scaleHandle = ui::Tint(handles, "Scale", kHandle, {{50, 50}, {0, 0}});
  editor->motionHandle = ui::Tint(handles, "Motion", {0.35f, 0.95f, 0.45f, 1}, {{50, 50}, {0, 0}});
  // With raycasts off, a press on a handle goes to the surface beneath, so finding out which
  // handle was pressed is left to the editor's own code.
  for (engine::Image* h : {editor->rotateHandle, editor->scaleHandle, editor->motionHandle}) {
    h->SetRaycastTarget(false);
  }
  ui::Label(&editor->rotateHandle->gameObject(), "Text", "R", 36, {{58, 58}, {0, 2}}, ui::kInk)
      ->SetRaycastTarget(false);
  ui::Label(&editor->scaleHandle->gameObject(), "Text", "S", 32, {{50, 50}, {0, 2}}, ui::kInk)
      ->SetRaycastTarget(false);
  ui::Label(&editor->motionHandle->gameObject(), "Text", "M", 32, {{50, 50}, {0, 2}}, ui::kInk)
      ->SetRaycastTarget(false);
  handles->SetActive(false);

  // ---- The top bar: children placed from its top edge ----
  const Vec2 kTop{0.5f, 1};
  GameObject* top = &ui::Tint(panel, "TopBar", kBar, {{1080, 262}, {0, 0}, kTop, kTop})->gameObject();
  ui::Label(top, "LevelCaption", "Level", 40, {{130, 100}, {-470, -70}, kTop})->SetRaycastTarget(false);
  editor->nameBox = engine::TextBox::Build(top, "LevelName", {180, 100}, {-300, -70}, 48);
  // TextBox::Build is given no anchors, so they are set here to make the box's offset count from
  // the top middle, like those of its neighbours in the bar.
  editor->nameBox->gameObject().GetComponent<engine::RectTransform>()->SetAnchors(kTop, kTop);
  editor->nameBox->SetMaxLength(8);
  editor->nameBox->SetPlaceholder("no.");
  // The saver shares this box, so the level name it sees is whatever the box holds at that moment.
  saver->levelName = editor->nameBox;
  // The callbacks hold a plain pointer to the editor. The buttons are below the same root object
  // that carries it, so they belong to the same tree.
  Tool(top, "Save", "Save", {{170, 100}, {-100, -70}, kTop}, "ui/button_green", 40,
       [editor] { editor->Save(); });
  Tool(top, "Try", "Try", {{170, 100}, {80, -70}, kTop}, "ui/button_blue", 40, [editor] { editor->Try(); });
  Tool(top, "Check", "Check", {{180, 100}, {265, -70}, kTop}, "ui/button_purple", 40,
       [editor] { editor->Check(); });
  Tool(top, "Close", "Exit", {{120, 100}, {470, -70}, kTop}, "ui/button_red", 36,
       [editor] { editor->Close(); });
  editor->status = Line(top, "Status", 32, {{1030, 50}, {0, -160}, kTop});
  editor->checkText = Line(top, "CheckResult", 30, {{1030, 50}, {0, -220}, kTop});
  editor->checkText->SetColor({1.0f, 0.88f, 0.45f, 1});
  // Shares the row of the check result and covers its right end, from about x 270 to 530, while it
  // is shown.
  GameObject* busy =
      &ui::Tint(top, "Busy", {0.35f, 0.2f, 0.6f, 1}, {{260, 50}, {400, -220}, kTop})->gameObject();
  editor->busyText = ui::Label(busy, "Text", "Checking", 32, {{240, 48}, {0, 2}});
  editor->busyText->SetAlignment(engine::TextAnchor::MiddleLeft);
  editor->busy = busy;
  busy->SetActive(false);

  // ---- The bottom: tools over the banner strip, the motion row and the palette above them ----
  constexpr float kBanner = 160;  // the ad banner's strip along the bottom edge
  GameObject* bottom =
      &ui::Tint(panel, "Tools", kBar, {{1080, 120}, {0, kBanner}, {0.5f, 0}, {0.5f, 0}})->gameObject();
  // With the pivot on the lower edge, y is where the bar begins: it spans 160 to 280. The motion
  // row and the palette both start at kBanner + 120 = 280, so a change of this bar's height must
  // be carried over to them, and an open palette covers the motion row.
  bottom->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  Tool(bottom, "Undo", "Undo", {{196, 96}, {-428, 60}, {0.5f, 0}}, "ui/button_blue", 36,
       [editor] { editor->Undo(); });
  Tool(bottom, "Redo", "Redo", {{196, 96}, {-214, 60}, {0.5f, 0}}, "ui/button_blue", 36,
       [editor] { editor->Redo(); });
  Tool(bottom, "Delete", "Delete", {{196, 96}, {0, 60}, {0.5f, 0}}, "ui/button_red", 36,
       [editor] { editor->DeleteSelection(); });
  engine::Button* grid = Tool(bottom, "Grid", "Grid off", {{196, 96}, {214, 60}, {0.5f, 0}},
                              "ui/button_orange", 34, [editor] { editor->ToggleSnap(); });
  // Tool returns only the button, so the caption is fetched from its children and kept for the
  // editor to change.
  editor->snapText = grid->gameObject().GetComponentInChildren<engine::Text>();
  Tool(bottom, "Add", "Add", {{196, 96}, {428, 60}, {0.5f, 0}}, "ui/button_green", 36,
       [editor] { editor->TogglePalette(); });

  GameObject* motion =
      &ui::Tint(panel, "Motion", kBar, {{1080, 100}, {0, kBanner + 120}, {0.5f, 0}, {0.5f, 0}})->gameObject();
  motion->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  editor->motionText = Line(motion, "Values", 32, {{270, 80}, {-395, 50}, {0.5f, 0}});
  // More time for the same path means slower movement, which is why "Time +" is the Slower button.
  // Each press changes the time by half a second.
  Tool(motion, "Slower", "Time +", {{170, 84}, {-160, 50}, {0.5f, 0}}, "ui/button_green", 32,
       [editor] { editor->ChangeMotionTime(0.5f); });
  Tool(motion, "Faster", "Time -", {{170, 84}, {20, 50}, {0.5f, 0}}, "ui/button_green", 32,
       [editor] { editor->ChangeMotionTime(-0.5f); });
  Tool(motion, "SwingMore", "Swing +", {{170, 84}, {200, 50}, {0.5f, 0}}, "ui/button_purple", 32,
       [editor] { editor->ChangeSwing(15); });
  Tool(motion, "SwingLess", "Swing -", {{170, 84}, {380, 50}, {0.5f, 0}}, "ui/button_purple", 32,
       [editor] { editor->ChangeSwing(-15); });
  editor->motionRow = motion;
  motion->SetActive(false);

  // Every template a level can hold, seven to a row, opened by Add over the lower part of the level.
  const std::vector<PaletteEntry> entries = Palette(BottleVariants(manager));
  constexpr int kPerRow = 7;
  constexpr float kCell = 150;
  // Division rounded up: 14 entries give (14 + 6) / 7 = 2 rows and 15 give 3. Palette adds seven
  // entries besides the bottles, so there is at least one row.
  const int rows = (static_cast<int>(entries.size()) + kPerRow - 1) / kPerRow;
  GameObject* palette =
      &ui::Tint(panel, "Palette", {0.14f, 0.11f, 0.24f, 0.96f},
                {{1080, 24 + 105 * static_cast<float>(rows)}, {0, kBanner + 120}, {0.5f, 0}, {0.5f, 0}})
           ->gameObject();
  palette->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  for (size_t i = 0; i < entries.size(); ++i) {
    const int row = static_cast<int>(i) / kPerRow, column = static_cast<int>(i) % kPerRow;
    // Offsets count from the palette's lower edge, so the row is flipped to put the first entries
    // on top: with three rows, row 0 is at 64 + 210 = 274 and row 2 at 64. The seven columns run
    // from -450 to 450, centred on the bar.
    const Vec2 at{-450 + kCell * static_cast<float>(column),
                  12 + 52 + 105 * static_cast<float>(rows - 1 - row)};
    // Copied so that the callback can keep its own entry; the entries vector is gone once Build
    // returns.
    const PaletteEntry entry = entries[i];
    const char* art = entry.kind == ItemKind::Bottle ? "ui/button_blue" : "ui/button_orange";
    Tool(palette, "Add_" + entry.label, entry.label, {{kCell - 8, 92}, at, {0.5f, 0}}, art, 30,
         [editor, entry] { editor->Add(entry); });
  }
  editor->palette = palette;
  palette->SetActive(false);
  // Found by name, with inactive canvases included. If either name does not match, playUi is
  // simply not set here, so renaming those objects means changing this lookup too.
  if (engine::GameObject* play = scene.Find("PlayScreen"))
    for (auto* c : play->GetComponentsInChildren<engine::Canvas>(true))
      if (c->gameObject().name() == "GameUI") editor->playUi = &c->gameObject();
  // Only the panel is hidden, not the root: the back button below hangs from the root so that it
  // can be shown while the panel is off.
  panel->SetActive(false);

  // While a try plays: the way back.
  GameObject* back = &Tool(root, "BackToEditor", "Back to editor", {{360, 110}, {200, -200}, {0, 1}},
                           "ui/button_purple", 38, [editor] { editor->BackFromTry(); })
                          ->gameObject();
  editor->backButton = back;
  back->SetActive(false);
  scene.EndConstruction();

  // The hook can outlive the editor, so it holds a Ref and does nothing once that is empty. A
  // request while the editor is already editing is ignored, so it does not open the level again
  // over the work in progress.
  EditorSwitch::Of(world).open = [ref = engine::Ref<LevelEditor>(editor)] {
    if (LevelEditor* e = ref.get(); e && !e->IsEditing()) e->Open(LevelEditor::kCurrentLevel);
  };
  if (options.openNow) editor->Open(LevelEditor::kCurrentLevel);
  return editor;
}

}  // namespace capshot
