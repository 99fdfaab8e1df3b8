/*
 * Builds the two Facebook offer buttons, connect and invite. OfferButton lays out the shared look,
 * a caption on the left and a gem reward on the right, and leaves the button hidden. Each Build
 * method then adds its own component, hands it the gem counter and the button, and routes clicks
 * to its OnClick.
 */
#include "game/social/SocialButtons.h"

#include "game/audio/SoundManager.h"
#include "game/i18n/TextIds.h"
#include "game/progress/Define.h"
#include "game/social/FacebookManager.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {
// The button and, on its right end, the reward: "+100" and a gem.
engine::Button* OfferButton(engine::GameObject* parent, const char* name, const char* captionId, int gems,
                            const ui::Place& place) {
  ui::RegisterUiArt();
  engine::Button* button = ui::TextButton(parent, name, "ui/button_blue", captionId, place, nullptr);
  const float w = place.size.x, h = place.size.y;
  // Relies on TextButton having made a child named "Caption" with a RectTransform and a Text;
  // neither lookup is checked.
  auto* caption = button->gameObject().Find("Caption")->GetComponent<engine::RectTransform>();
  // The caption between the left end and the reward, on one line.
  caption->SetSizeDelta({w - 300, h - 40});
  // The offset works out to -120 for any width. At w = 700 the caption is 400 wide and spans -320
  // to 80, while the pill below spans 104 to 324, which leaves a gap of 24.
  caption->SetAnchoredPosition({-w / 2 + 30 + (w - 300) / 2, 4});
  auto* captionText = caption->gameObject().GetComponent<engine::Text>();
  captionText->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  captionText->SetBestFit(true);
  captionText->SetMinSize(30);
  engine::Image* pill =
      ui::Picture(&button->gameObject(), "Reward", "ui/panel_dark", {{220, h - 44}, {w / 2 - 136, 0}}, true);
  pill->SetRaycastTarget(false);
  pill->SetPixelsPerUnitMultiplier(1.6f);
  // Inside the 220 wide pill the amount spans -98 to 22 and the gem 30 to 94, so the two do not
  // overlap.
  ui::Label(&pill->gameObject(), "Amount", "+" + std::to_string(gems), 48, {{120, h - 60}, {-38, 2}});
  ui::Picture(&pill->gameObject(), "Gem", "icons/gem_icon", {{64, 64}, {62, 0}})->SetRaycastTarget(false);
  button->onClick().AddListener([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  });
  button->gameObject().SetActive(false);
  return button;
}
}  // namespace

FacebookConnect* SocialButtons::BuildConnect(engine::GameObject* parent, const ui::Place& place,
                                             engine::GameObject* gemCounter) {
  engine::Button* button =
      OfferButton(parent, "FacebookConnect", TextIds::UI_FB_CONNECT, Define::DEFINE_CONNECT_USER_GEM, place);
  auto* connect = button->gameObject().AddComponent<FacebookConnect>();
  connect->gemAmount = gemCounter;
  connect->button = button;
  // Tied to the component's life because the lambda holds a bare pointer to it; the click sound
  // above captures nothing and needs no such tie.
  button->onClick().AddListener([connect] { connect->OnClick(); }, connect->life());
  return connect;
}

FacebookInvite* SocialButtons::BuildInvite(engine::GameObject* parent, const ui::Place& place,
                                           engine::GameObject* gemCounter, TarvockPopUp* popup) {
  engine::Button* button = OfferButton(parent, "FacebookInvite", TextIds::UI_FB_INVITE,
                                       Define::DEFINE_INVITE_USER_MORE_GEM, place);
  auto* invite = button->gameObject().AddComponent<FacebookInvite>();
  invite->gemAmount = gemCounter;
  invite->popup = popup;
  invite->button = button;
  button->onClick().AddListener([invite] { invite->OnClick(); }, invite->life());
  return invite;
}

}  // namespace capshot
