/*
 * Keeps the social screen in step with the login state and the chosen tab. The login and logout
 * events lead to the same refresh, which sets the foot's button first and then reloads the shown
 * tab. The click handlers only pass a request to FBManager and change no button themselves.
 */
#include "game/social/SocialMenu.h"

#include "game/events/EventChannels.h"
#include "game/social/FBManager.h"
#include "game/social/GiftingTab.h"
#include "game/social/SocialChannels.h"

namespace capshot {

void SocialMenu::Awake() {
  MenuItem::Awake();
  SocialChannels& channels = SocialChannels::Instance();
  for (BasicEvent* channel : {&channels.LoginSuccessEvent, &channels.LogoutSuccessEvent}) {
    auto* listener = gameObject().AddComponent<BasicEventListener>();
    listener->Event = channel;
    listener->Response.push_back([this] { RefreshForLogin(); });
    channel->RegisterListener(listener);  // it was enabled before it had its channel
  }
}

// RefreshForLogin calls this too, so one place decides which button shows. Without an FBManager
// the player counts as logged out.
void SocialMenu::OnEnable() {
  FBManager* fb = FBManager::Instance();
  const bool in = fb && fb->HasAccessToken();
  if (loginButton) loginButton->SetActive(!in);
  if (logoutButton) logoutButton->SetActive(in);
}

void SocialMenu::ShowTab(Tab tab) {
  tab_ = tab;
  // The shown tab is orange; the other one waits in purple.
  auto look = [](engine::Image* button, bool shown) {
    if (!button) return;
    button->SetSprite(engine::Sprite::Art(shown ? "ui/button_orange" : "ui/button_purple"));
    button->SetColor(shown ? engine::Color::White() : engine::Color{0.82f, 0.8f, 0.9f, 1});
  };
  look(sendTabButton, tab == Tab::Send);
  look(inboxTabButton, tab == Tab::Inbox);
  if (sendTab) sendTab->gameObject().SetActive(tab == Tab::Send);
  if (inboxTab) inboxTab->gameObject().SetActive(tab == Tab::Inbox);
}

void SocialMenu::RefreshForLogin() {
  OnEnable();
  // While the screen is closed only its buttons are updated; the tabs are not reloaded.
  if (!gameObject().activeInHierarchy()) return;
  if (tab_ == Tab::Send && sendTab && sendTab->IsStarted()) sendTab->Refresh();
  if (tab_ == Tab::Inbox && inboxTab) inboxTab->Refresh();
}

void SocialMenu::OnClickLogin() {
  if (FBManager* fb = FBManager::Instance()) fb->onFacebookLoginRequest();
}

void SocialMenu::OnClickLogout() {
  if (FBManager* fb = FBManager::Instance()) fb->onFacebookLogoutRequest();
}

}  // namespace capshot
