#pragma once

#include "engine/core/Engine.h"
#include "game/menus/PopupItem.h"

namespace engine {
class Text;
}

namespace capshot {

class SyncDataManager;
struct GameInfo;

// The cloud save's conflict dialog (MenuType::DATA_CONFLICT_POPUP): the record on this device and the
// one saved online side by side, and a button under each that makes it the one kept. Closed without
// a choice, nothing is uploaded and the next login asks again.
class DataConflictPopup : public PopupItem {
 public:
  engine::Text* _txtDevice = nullptr;
  engine::Text* _txtOnline = nullptr;

  MenuType GetMenuType() const override { return MenuType::DATA_CONFLICT_POPUP; }
  void OnChooseMyData();
  void OnChooseServerData();
  // Shows the two copies' counters as they are now.
  void Refresh();

  // The cloud save manager of the run, its conflict channel opening this dialog.
  static SyncDataManager* Build(engine::World& world, const GameInfo& info);

 protected:
  void OnEnable() override;
};

}  // namespace capshot
