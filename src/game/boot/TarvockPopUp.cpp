/*
 * Builds two notice panels on one canvas and switches between them. Panel makes each one hidden
 * and hands its button back, Start connects both buttons to OnClose, and the two show methods open
 * one panel while closing the other. References are tested before use, so a popup with a panel or
 * button left unset still works with the rest.
 */
#include "game/boot/TarvockPopUp.h"

#include "engine/ui/Canvas.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {
// One panel: a dimmer that keeps presses from what is behind, the plate, a title, a text and the button.
engine::GameObject* Panel(engine::GameObject* root, const char* name, const char* titleId, const char* textId,
                          engine::Ref<engine::Button>& button) {
  engine::GameObject* panel = &ui::Fill(root, name)->gameObject();
  engine::Image* dim = ui::Tint(panel, "Dim", {0.08f, 0.06f, 0.14f, 0.6f}, {{1080, 1920}});
  dim->rectTransform()->Stretch();
  dim->SetRaycastTarget(true);
  ui::Picture(panel, "Plate", "ui/panel", {{860, 620}}, true);
  ui::LocalLabel(panel, "Title", titleId, 68, {{760, 110}, {0, 220}}, {0.17f, 0.14f, 0.25f, 1});
  ui::LocalLabel(panel, "Text", textId, 50, {{760, 260}, {0, 30}}, {0.17f, 0.14f, 0.25f, 1});
  button = ui::TextButton(panel, "BtnCancel", "ui/button_orange", "UI_CLOSE", {{420, 140}, {0, -210}}, {});
  // Returned inactive, so its dimmer blocks no presses until the panel is shown.
  panel->SetActive(false);
  return panel;
}
}  // namespace

TarvockPopUp* TarvockPopUp::Build(engine::World& world) {
  engine::Scene& scene = world.scene();
  scene.BeginConstruction();
  auto* canvas = scene.CreateObject("TarvockPopUp")->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  engine::GameObject* root = &canvas->gameObject();
  auto* popup = root->AddComponent<TarvockPopUp>();
  // Panel writes the button straight into the popup's field through its reference parameter, so
  // both fields are filled before Start looks for them.
  popup->_panel = Panel(root, "Panel", "UI_NOTICE", "UI_OFFLINE_HINT", popup->_btnCancel);
  popup->_panelErrorFB =
      Panel(root, "PanelErrorFB", "UI_FB_LOGIN_FAILED", "UI_FB_INVITE_ERROR", popup->_btnCancelErrorFB);
  scene.EndConstruction();
  return popup;
}

// Hides both panels again, so a show call has to come after Start to last. Listeners are added
// here once, and both buttons share the same handler.
void TarvockPopUp::Start() {
  if (_panel) _panel->SetActive(false);
  if (_panelErrorFB) _panelErrorFB->SetActive(false);
  for (engine::Button* button : {_btnCancel.get(), _btnCancelErrorFB.get()})
    if (button)
      button->onClick().AddListener([life = life(), this] {
        // The button may outlive the popup component; the token keeps a late click from reaching a
        // destroyed object.
        if (life->alive) OnClose();
      });
}

// The other panel is closed first, so the two are not open together.
void TarvockPopUp::OnShow() {
  if (_panelErrorFB) _panelErrorFB->SetActive(false);
  if (_panel) _panel->SetActive(true);
}

void TarvockPopUp::OnShowErrorFB() {
  if (_panel) _panel->SetActive(false);
  if (_panelErrorFB) _panelErrorFB->SetActive(true);
}

// Closes both panels without asking which one was open; the back sound is skipped when there is no
// sound manager.
void TarvockPopUp::OnClose() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
  if (_panel) _panel->SetActive(false);
  if (_panelErrorFB) _panelErrorFB->SetActive(false);
}

}  // namespace capshot
