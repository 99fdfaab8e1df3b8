#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuItem.h"

namespace capshot {

class GiftingTab;
class GiftsInboxTab;

// The social screen: the send and inbox tabs, one shown at a time, and the login or logout button at
// its foot. A login or logout while it is open shows the tab again for the new state.
class SocialMenu : public MenuItem {
 public:
  enum class Tab { Send, Inbox };

  // Authored.
  GiftingTab* sendTab = nullptr;
  GiftsInboxTab* inboxTab = nullptr;
  engine::Image* sendTabButton = nullptr;
  engine::Image* inboxTabButton = nullptr;
  engine::GameObject* loginButton = nullptr;
  engine::GameObject* logoutButton = nullptr;

  MenuType GetMenuType() const override { return MenuType::SOCIAL_MENU; }
  void ShowTab(Tab tab);
  Tab shownTab() const { return tab_; }
  void OnClickLogin();
  void OnClickLogout();
  // The tab shown again and the foot's button for the login state now.
  void RefreshForLogin();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Tab tab_ = Tab::Send;
};

}  // namespace capshot
