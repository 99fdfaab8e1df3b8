/*
 * Waits in a task until boot and the item catalogue are ready, then puts the picture of a randomly
 * drawn locked face on the button's image.
 */
#include "game/social/BtnGift.h"

#include "engine/tasks/Awaitables.h"
#include "game/boot/BootLoaded.h"
#include "game/core/Logger.h"
#include "game/looks/CharacterDataController.h"

namespace capshot {

void BtnGift::OnEnable() {
  // Enabled again while still waiting: the running task will make the pick, and a second one would
  // draw from the random stream twice.
  if (IsTaskRunning(waiting_)) return;
  waiting_ = StartTask(WaitThenShow());
}

engine::Task BtnGift::WaitThenShow() {
  co_await engine::Until([] {
    CharacterDataController* looks = CharacterDataController::Instance();
    return IsBootLoaded() && looks && looks->loadingComplete;
  });
  ShowLockedFace();
}

bool BtnGift::ShowLockedFace() {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks) {
    Logger::Important("No sprite: the item catalogue is missing");
    return false;
  }
  std::vector<int> locked;
  for (const FaceData& face : looks->GetFaces())
    if (!face.unlock) locked.push_back(face.itemID);
  if (locked.empty()) {
    Logger::Important("No sprite: every face is unlocked");
    return false;
  }
  // The list is not empty here, so the upper bound is at least 0; with three locked faces the
  // bounds are 0 and 2.
  const int pick = locked[static_cast<size_t>(
      world().random().Stream(kRandomStream).RangeInt(0, static_cast<int>(locked.size()) - 1))];
  // The item id doubles as the index into listSprite, so an id beyond the authored pictures, or an
  // unset one, stops here.
  if (pick < 0 || static_cast<size_t>(pick) >= listSprite.size() ||
      !listSprite[static_cast<size_t>(pick)].valid()) {
    Logger::Important("No sprite: no picture for face " + std::to_string(pick));
    return false;
  }
  if (!i_face) return false;
  i_face->SetSprite(listSprite[static_cast<size_t>(pick)]);
  i_face->SetNativeSize();
  shownFace_ = pick;
  return true;
}

}  // namespace capshot
