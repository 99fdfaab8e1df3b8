/*
 * Builds the friends and gifts screen in code and puts it on the menu stack. Register stores the
 * two row templates and the screen's builder; the builder lays out backdrop, tabs, card and foot,
 * and hands each tab its row template, list content and note. Buttons hold no logic of their own:
 * they play the click sound and call the SocialMenu or row component. Open needs Register to have
 * run, since it looks the screen up by its menu type.
 */
#include "game/screens/SocialScreens.h"

#include <fmt/format.h>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/audio/SoundManager.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/social/GiftFriendItem.h"
#include "game/social/GiftingTab.h"
#include "game/social/SocialMenu.h"
#include "game/templates/FaceTemplates.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

constexpr engine::Vec2 kRowSize{900, 180};

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

// An element of `parent` between insets from its edges (top and bottom, left and right).
engine::RectTransform* Band(GameObject* parent, const std::string& name, float left, float top, float right,
                            float bottom) {
  engine::RectTransform* rt = ui::Fill(parent, name);
  // The size shrinks by the sum of the opposite insets, and the centre moves by half their
  // difference. Equal insets of 30 give a size change of -60 and no shift; 250 at the bottom and
  // 450 at the top give -700 and a shift of -100, which is downwards.
  rt->SetSizeDelta({-(left + right), -(top + bottom)});
  rt->SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
  return rt;
}

// One row: the picture (its initial until it arrives), the name, the gift's words and the button.
GameObject* BuildRow(GameObject* parent, const char* name, const char* art, const char* captionId,
                     bool inbox) {
  // Both row kinds share this layout, measured from the row's middle in a width of 900: the
  // picture spans -425 to -295, the name -270 to 150 and the button 190 to 420. Widening one of
  // them means moving its neighbours.
  GameObject* root = &ui::Picture(parent, name, "ui/panel", {kRowSize, {0, 0}}, true)->gameObject();
  root->GetComponent<engine::Image>()->SetPixelsPerUnitMultiplier(1.6f);
  auto* item = root->AddComponent<GiftFriendItem>();
  engine::Image* avatar = ui::Picture(root, "Avatar", "ui/panel_dark", {{130, 130}, {-360, 0}}, true);
  avatar->SetPixelsPerUnitMultiplier(0.7f);
  avatar->SetRaycastTarget(false);
  item->Avatar = avatar;
  item->Initial = ui::Label(&avatar->gameObject(), "Initial", "", 72, {{110, 110}, {0, 4}});
  // Names and words on one line, shrunk to fit between the picture and the button.
  const float nameY = inbox ? 28 : 0;
  // An inbox row lifts the name by 28 to leave room for the gift's words at -34. A send row keeps
  // the name in the middle, because its words stay hidden.
  item->PlayerName =
      ui::Label(root, "Name", "", 52, {{420, 70}, {-60, nameY}}, ui::kInk, engine::TextAnchor::MiddleLeft);
  item->Detail = ui::Label(root, "Detail", "", 34, {{420, 50}, {-60, -34}}, {0.36f, 0.32f, 0.46f, 1},
                           engine::TextAnchor::MiddleLeft);
  // Overflow keeps the text on one line, while best fit shrinks it down to size 20 for long names.
  // Both texts lose their bold here, so the name gets it back after the loop.
  for (engine::Text* text : {item->PlayerName, item->Detail}) {
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->SetBestFit(true);
    text->SetMinSize(20);
    text->SetBold(false);
  }
  item->PlayerName->SetBold(true);
  item->Detail->gameObject().SetActive(false);
  // The click handler keeps a Ref and tests it before the call, so it doesn't rely on the row
  // component still being there.
  const engine::Ref<GiftFriendItem> self(item);
  engine::Button* button = ui::TextButton(root, "Button", art, captionId, {{230, 120}, {305, 0}}, [self] {
    Click();
    if (self) self->OnClickButton();
  });
  auto* caption = button->gameObject().Find("Caption")->GetComponent<engine::Text>();
  caption->SetFontSize(50);
  caption->SetBestFit(true);
  item->button = &button->gameObject();
  // The sent and sending marks take the same spot as the button, so no more than one of the three
  // should be active. Both marks start hidden and the button shown. Inbox rows get neither mark,
  // so code shared by both kinds must not count on them.
  if (!inbox) {
    engine::Text* sent = ui::LocalLabel(root, "Sent", TextIds::UI_GIFT_SENT, 48, {{240, 120}, {300, 0}},
                                        {0.2f, 0.62f, 0.32f, 1});
    item->sentMark = &sent->gameObject();
    sent->gameObject().SetActive(false);
    engine::Text* busy =
        ui::Label(root, "Sending", "...", 64, {{240, 120}, {300, 0}}, {0.36f, 0.32f, 0.46f, 1});
    item->busyMark = &busy->gameObject();
    busy->gameObject().SetActive(false);
  }
  return root;
}

// A list that scrolls inside `parent`; returns its content (rows go in from the top).
GameObject* List(GameObject* parent) {
  engine::RectTransform* view = Band(parent, "Scroll", 30, 30, 30, 30);
  view->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // takes the drags
  view->gameObject().AddComponent<engine::RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(false);
  engine::RectTransform* content = ui::Element(&view->gameObject(), "Content", {{0, 1000}, {0, 0}});
  // Stretched along the top edge of the view with the pivot at the top: the width follows the
  // view, and added rows make the content grow downwards. The height of 1000 is only a start
  // value, as the fitter sets the real one.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  auto* layout = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->SetSpacing(22);
  layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
  layout->SetPadding({0, 0, 10, 10});
  // The scroll range comes from this fitted height. Three rows of 180 with two gaps of 22 and a
  // padding of 10 above and below come to 604.
  auto* fitter = content->gameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(content);
  return &content->gameObject();
}

// A centred note of the tab: a picture over a text.
GameObject* Note(GameObject* parent, const char* name, const char* art, const char* textId) {
  GameObject* note = &ui::Fill(parent, name)->gameObject();
  engine::Image* picture = ui::Picture(note, "Picture", art, {{230, 230}, {0, 190}});
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  engine::Text* text = ui::LocalLabel(note, "Text", textId, 54, {{800, 200}, {0, -40}}, ui::kInk);
  text->SetBestFit(true);
  text->SetMinSize(30);
  return note;
}

// Returns the Image rather than the Button, because that is what the menu's tab fields take; the
// click is already bound by then.
engine::Image* TabButton(GameObject* parent, const char* name, const char* textId, float x,
                         std::function<void()> onClick) {
  engine::Button* b =
      ui::TextButton(parent, name, "ui/button_purple", textId, {{440, 130}, {x, 0}}, std::move(onClick));
  auto* caption = b->gameObject().Find("Caption")->GetComponent<engine::Text>();
  caption->SetFontSize(52);
  caption->SetBestFit(true);
  return b->gameObject().GetComponent<engine::Image>();
}

// Fetches the row templates by key, so they must be registered before this runs. Parts are added
// from back to front: the sky and shade come first so that everything later is drawn over them.
GameObject* BuildSocialScreen(engine::World& world, GameObject* parent) {
  ui::RegisterUiArt();
  GameObject* root = &ui::Fill(parent, "SocialScreen")->gameObject();
  auto* menu = root->AddComponent<SocialMenu>();
  const engine::Ref<SocialMenu> self(menu);

  // The backdrop: the game's sky with a soft shade.
  engine::Image* sky = ui::Fill(root, "Sky")->gameObject().AddComponent<engine::Image>();
  sky->SetSprite(engine::Sprite::Art("backgrounds/bg_gradient"));
  sky->SetRaycastTarget(true);  // nothing under the screen reacts
  ui::Fill(root, "Shade")->gameObject().AddComponent<engine::Image>()->SetColor({0.08f, 0.05f, 0.2f, 0.3f});

  ui::IconButton(root, "Back", "ui/btn_back",
                 {{140, 140}, {ui::kTopBarMargin + 70, -ui::kTopBarMargin - 70}, {0, 1}}, [] {
                   Click();
                   if (UIManager* menus = UIManager::Instance()) menus->PopMenu();
                 });
  GameObject* ribbon =
      &ui::Picture(root, "Ribbon", "ui/ribbon", {{620, 170}, {30, -ui::kTopBarMargin - 70}, {0.5f, 1}}, true)
           ->gameObject();
  ribbon->GetComponent<engine::Image>()->SetRaycastTarget(false);
  ui::LocalLabel(ribbon, "Text", TextIds::UI_FRIENDS, 68, {{520, 130}, {0, 8}});

  // The tabs.
  GameObject* tabs =
      &ui::Element(root, "Tabs", {{920, 130}, {0, -ui::kTopBarMargin - 250}, {0.5f, 1}})->gameObject();
  menu->sendTabButton = TabButton(tabs, "TabSend", TextIds::UI_GIFT_TAB_SEND, -235, [self] {
    Click();
    if (self) self->ShowTab(SocialMenu::Tab::Send);
  });
  menu->inboxTabButton = TabButton(tabs, "TabInbox", TextIds::UI_GIFT_TAB_INBOX, 235, [self] {
    Click();
    if (self) self->ShowTab(SocialMenu::Tab::Inbox);
  });

  // The card that holds the shown tab, between the tabs and the foot's button.
  engine::RectTransform* cardRect = Band(root, "Card", 60, ui::kTopBarMargin + 335, 60, 250);
  // The card's insets follow from its neighbours. The tabs are centred 250 below the top margin
  // and 130 high, so they end at 315 and the card starts at 335. The foot's button is centred at
  // 120 and 150 high, so it reaches 195 and the card stops at 250. Change these numbers together.
  auto* card = cardRect->gameObject().AddComponent<engine::Image>();
  card->SetSprite(engine::Sprite::Art("ui/panel"));
  card->SetType(engine::ImageType::Sliced);
  card->SetPixelsPerUnitMultiplier(1.6f);
  GameObject* cardObject = &cardRect->gameObject();

  GameObject* send = &ui::Fill(cardObject, "SendTab")->gameObject();
  // Inactive before the tab component is added, so the tab is not live while its template, content
  // and note are still being filled in. The inbox page below follows the same order.
  send->SetActive(false);
  auto* sendTab = send->AddComponent<GiftingTab>();
  sendTab->ItemTemplate = world.templates().Get(SocialScreens::kSendRow);
  sendTab->Content = List(send);
  GameObject* notLogin = Note(send, "NotLogin", "app/icon", TextIds::UI_GIFT_NOT_LOGGED_IN);
  notLogin->SetActive(false);
  sendTab->NotLoginContent = notLogin;
  menu->sendTab = sendTab;

  GameObject* inbox = &ui::Fill(cardObject, "InboxTab")->gameObject();
  inbox->SetActive(false);
  auto* inboxTab = inbox->AddComponent<GiftsInboxTab>();
  inboxTab->InboxItemPref = world.templates().Get(SocialScreens::kInboxRow);
  inboxTab->Content = List(inbox);
  GameObject* empty = Note(inbox, "Empty", "pickups/gem", TextIds::UI_GIFT_EMPTY);
  empty->SetActive(false);
  inboxTab->EmptyObject = empty;
  menu->inboxTab = inboxTab;

  // The foot: log in, or log out.
  const ui::Place foot{{760, 150}, {0, 120}, {0.5f, 0}};
  engine::Button* login = ui::TextButton(root, "Login", "ui/button_blue", TextIds::UI_FB_LOGIN, foot, [self] {
    Click();
    if (self) self->OnClickLogin();
  });
  auto* loginCaption = login->gameObject().Find("Caption")->GetComponent<engine::Text>();
  loginCaption->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  loginCaption->SetBestFit(true);
  loginCaption->gameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({680, 120});
  menu->loginButton = &login->gameObject();
  engine::Button* logout =
      ui::TextButton(root, "Logout", "ui/button_grey", TextIds::UI_FB_LOGOUT, foot, [self] {
        Click();
        if (self) self->OnClickLogout();
      });
  menu->logoutButton = &logout->gameObject();
  // Login and logout share one place at the foot, so only one may be visible; the screen starts
  // with login.
  logout->gameObject().SetActive(false);

  // Kept last, so that both tabs, their buttons and the foot's buttons are assigned before the
  // menu switches to a tab.
  menu->ShowTab(SocialMenu::Tab::Send);
  return root;
}

}  // namespace

std::vector<engine::Sprite> SocialScreens::FacePreviews() {
  std::vector<engine::Sprite> faces;
  // The position in the list is the face id, so no id may be skipped. The id is padded to two
  // digits: 7 gives faces/face_07/eye_happy.
  for (int id = 0; id < FaceTemplates::kFaceCount; ++id)
    faces.push_back(engine::Sprite::Art(fmt::format("faces/face_{:02d}/eye_happy", id)));
  return faces;
}

// The row templates go in ahead of the screen, so they are present whenever the manager runs the
// builder. That builder captures `world` by reference, so the world must outlive the registration.
void SocialScreens::Register(engine::World& world) {
  world.templates().Register(kSendRow, [](engine::Scene&, GameObject* parent) {
    return BuildRow(parent, "GiftFriendItem", "ui/button_green", TextIds::UI_GIFT_SEND, false);
  });
  world.templates().Register(kInboxRow, [](engine::Scene&, GameObject* parent) {
    return BuildRow(parent, "GiftInboxItem", "ui/button_orange", TextIds::UI_COLLECT, true);
  });
  UIManager::Create(world)->RegisterScreen(
      MenuType::SOCIAL_MENU, "Menus/Social",
      [&world](engine::Scene&, GameObject* parent) { return BuildSocialScreen(world, parent); });
}

SocialMenu* SocialScreens::Open(engine::World& world) {
  UIManager* manager = UIManager::Create(world);
  auto* menu = dynamic_cast<SocialMenu*>(manager->GetMenuItem(MenuType::SOCIAL_MENU));
  // Without a registered screen of the right type, nothing is pushed and the caller gets null.
  if (!menu) return nullptr;
  // The tab is set before the push, so the screen comes up on the send tab even if it was last
  // left on the inbox.
  menu->ShowTab(SocialMenu::Tab::Send);
  manager->PushMenu(MenuType::SOCIAL_MENU);
  return menu;
}

}  // namespace capshot
