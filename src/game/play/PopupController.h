#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/events/EventChannel.h"

namespace engine {
class Text;
}

namespace capshot {

// The generic message popup ("coming soon" and other notices): a title, a message, OK and close.
class PopupController : public engine::SingletonSceneBehavior<PopupController> {
 public:
  engine::Text* l_tittle = nullptr;
  engine::Text* l_content = nullptr;
  EventChannel<bool>* popupCloseEvent = nullptr;  // true for OK, false for close
  EventChannel<>* popupOpenEvent = nullptr;
  engine::GameObject* p_panel = nullptr;

  // Sets both texts (already localised), shows the panel and raises popupOpenEvent.
  void SetupPopup(const std::string& t_title, const std::string& t_content);
  void OnOK();
  void OnClose();
  bool IsShown() const { return p_panel && p_panel->activeSelf(); }
  // Hides it as the close button does (the back key).
  void Hide() { Close(false); }

 protected:
  void Awake() override;

 private:
  void Close(bool ok);
};

}  // namespace capshot
