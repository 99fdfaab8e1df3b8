#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace capshot {

// The notice popup of the maker's services: a general notice and the Facebook error notice, each
// with a cancel button. Both start hidden.
class TarvockPopUp : public engine::SingletonSceneBehavior<TarvockPopUp> {
 public:
  static constexpr int kSortingOrder = 800;  // above the screens, under the splash

  // Authored.
  engine::GameObject* _panel = nullptr;
  engine::GameObject* _panelErrorFB = nullptr;
  engine::Ref<engine::Button> _btnCancel;
  engine::Ref<engine::Button> _btnCancelErrorFB;

  void OnShow();
  void OnShowErrorFB();
  void OnClose();

  // The popup on a canvas of its own.
  static TarvockPopUp* Build(engine::World& world);

 protected:
  void Start() override;
};

}  // namespace capshot
