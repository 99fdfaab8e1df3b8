/*
 * Wires the cloud save into the scene and puts up the dialog that settles a conflict between two
 * copies. Build creates the SyncDataManager and ties the login, logout and conflict channels to
 * listeners on the same object. When the conflict channel fires, its listener either refreshes the
 * dialog already in front or pushes a new one, which UIManager makes through BuildPopup. Each of
 * the two keep buttons passes its choice to the sync manager and then closes the dialog; the
 * numbers on show are read from that manager and never stored here.
 */
#include "game/screens/DataConflictPopup.h"

#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/events/GameChannels.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/social/FBManager.h"
#include "game/social/SocialChannels.h"
#include "game/social/SyncDataManager.h"
#include "game/social/SyncDataManagerFBAccount.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// One side of the choice: the copy's counter over the button that keeps it.
engine::Text* Option(GameObject* card, const std::string& name, float x, const std::string& art,
                     const std::string& textId, std::function<void()> onClick) {
  // With x at -220 and 220 and a width of 420, the two columns span -430 to -10 and 10 to 430,
  // which leaves a gap of 20 between them inside the 960 wide card.
  GameObject* column = &ui::Element(card, name, {{420, 380}, {x, -200}})->gameObject();
  engine::Image* plate = ui::Picture(column, "Plate", "ui/panel_dark", {{240, 120}, {0, 100}}, true);
  plate->SetColor({1, 1, 1, 0.92f});
  plate->SetRaycastTarget(false);
  engine::Text* count = ui::Label(&plate->gameObject(), "Count", "", 64, {{220, 110}, {0, 4}});
  engine::Button* keep =
      ui::TextButton(column, "Keep", art, textId, {{410, 150}, {0, -60}}, std::move(onClick));
  if (auto* caption = keep->gameObject().Find("Caption")->GetComponent<engine::Text>())
    caption->SetFontSize(50);
  // The label starts empty and is handed back so that the popup can write the counter into it
  // later.
  return count;
}

// The popup component is added first because the button callbacks capture it. Its two labels are
// set only further down, which is why Refresh tests each of them before writing.
GameObject* BuildPopup(engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "DataConflictPopup")->gameObject();
  auto* popup = root->AddComponent<DataConflictPopup>();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = &ui::Picture(root, "Panel", "ui/panel", {{960, 900}, {0, 0}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* ribbon =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  ui::LocalLabel(ribbon, "Text", TextIds::UI_CLOUD_CONFLICT_TITLE, 60, {{700, 150}, {0, 8}});
  // Closing this way plays the back sound and tells the sync manager nothing, so neither copy is
  // picked.
  ui::IconButton(card, "Close", "ui/btn_close", {{130, 130}, {-30, -30}, {1, 1}}, [popup] {
    if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
    popup->OnCloseButton();
  });
  ui::LocalLabel(card, "Message", TextIds::UI_CLOUD_CONFLICT_MESSAGE, 48, {{860, 220}, {0, 140}}, ui::kInk);
  popup->_txtDevice = Option(card, "Device", -220, "ui/button_blue", TextIds::UI_CLOUD_KEEP_DEVICE,
                             [popup] { popup->OnChooseMyData(); });
  popup->_txtOnline = Option(card, "Online", 220, "ui/button_green", TextIds::UI_CLOUD_KEEP_ONLINE,
                             [popup] { popup->OnChooseServerData(); });
  return root;
}

}  // namespace

// The counters are read again each time the dialog is enabled, since either copy may have changed
// since it was last shown.
void DataConflictPopup::OnEnable() { Refresh(); }

// Without a sync manager the labels keep their old text. A missing online copy shows as "-", so it
// can't be mistaken for a copy whose counter is 0.
void DataConflictPopup::Refresh() {
  SyncDataManager* sync = SyncDataManager::Instance();
  if (!sync) return;
  if (_txtDevice) _txtDevice->SetText(std::to_string(sync->Data().Currency()));
  if (_txtOnline)
    _txtOnline->SetText(sync->onlineSaveData() ? std::to_string(sync->onlineSaveData()->Currency()) : "-");
}

// The choice reaches the sync manager before the dialog closes. The qualified PopupItem call runs
// the base class's close directly, past any override; the dialog closes even when there is no sync
// manager.
void DataConflictPopup::OnChooseMyData() {
  SoundManager::PlayClick();
  if (SyncDataManager* sync = SyncDataManager::Instance()) sync->OnChooseMyData();
  PopupItem::OnCloseButton();
}

void DataConflictPopup::OnChooseServerData() {
  SoundManager::PlayClick();
  if (SyncDataManager* sync = SyncDataManager::Instance()) sync->OnChooseServerData();
  PopupItem::OnCloseButton();
}

// Returns the manager it created; the scene object it sits on also carries the three listeners.
SyncDataManager* DataConflictPopup::Build(engine::World& world, const GameInfo& info) {
  ui::RegisterUiArt();
  engine::Scene& scene = world.scene();
  GameChannels& channels = GameChannels::Instance();
  scene.BeginConstruction();
  GameObject* object = scene.CreateObject("SyncDataManager");
  auto* sync = object->AddComponent<SyncDataManager>();
  sync->gameInfo = info;
  sync->DataConflictEvent = &channels.DataConflictEvent;
  sync->account = std::make_shared<SyncDataManagerFBAccount>();
  // The login state comes from FBManager: a login fetches, a logout forgets what was fetched, and the
  // last upload goes before the session ends.
  SocialChannels& social = SocialChannels::Instance();
  auto* login = object->AddComponent<BasicEventListener>();
  login->Event = &social.LoginSuccessEvent;
  // The callback holds a Ref instead of the bare pointer and tests it on each call, so it does
  // nothing when the Ref is empty.
  login->Response.push_back([sync = engine::Ref<SyncDataManager>(sync)] {
    if (sync) sync->OnFacebookLogin();
  });
  auto* logout = object->AddComponent<BasicEventListener>();
  logout->Event = &social.LogoutSuccessEvent;
  logout->Response.push_back([sync = engine::Ref<SyncDataManager>(sync)] {
    if (sync) sync->OnFacebookLogout();
  });
  // This hook is set only if FBManager already exists when Build runs. It is a plain assignment,
  // so it replaces whatever beforeLogout held.
  if (FBManager* fb = FBManager::Instance())
    fb->beforeLogout = [sync = engine::Ref<SyncDataManager>(sync)] {
      if (sync) sync->ForceSynchronizeData(true);
    };
  auto* listener = object->AddComponent<BasicEventListener>();
  listener->Event = &channels.DataConflictEvent;
  listener->Response.push_back([] {
    UIManager* menus = UIManager::Instance();
    if (!menus) return;
    // The cast gives null both when no popup is open and when the one in front is of another type;
    // in either case a new dialog is pushed. Only the current popup is looked at, not those
    // beneath it.
    if (auto* open = dynamic_cast<DataConflictPopup*>(menus->GetCurrentPopup()); open && open->IsAlive()) {
      open->Refresh();  // already up: it shows the newest copies
      return;
    }
    menus->PushPopUp(MenuType::DATA_CONFLICT_POPUP);
  });
  scene.EndConstruction();
  // The listener above pushes the dialog by its menu type, so the type has to be registered before
  // a conflict is raised.
  UIManager::Create(world)->RegisterScreen(MenuType::DATA_CONFLICT_POPUP, "Menus/DataConflictPopup",
                                           BuildPopup);
  return sync;
}

}  // namespace capshot
