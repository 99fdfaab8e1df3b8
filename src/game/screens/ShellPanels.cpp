/*
 * Builds the settings panel, the rate panel and the message popup, and wires their buttons to
 * SettingManager, PopupRate and PopupController, which get pointers to the parts they switch or
 * fill. The panels are left hidden for the caller to show. Settings and rating close through the
 * onClose the caller passes in, the message popup through its own controller. The rating stars
 * talk over a channel kept by the world, which links a tap on one star to the others and to the
 * panel.
 */
#include "game/screens/ShellPanels.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/events/EventChannels.h"
#include "game/i18n/LanguageData.h"
#include "game/i18n/TextIds.h"
#include "game/play/PopupController.h"
#include "game/play/PopupRate.h"
#include "game/play/SettingManager.h"
#include "game/screens/BtnCrossPromote.h"
#include "game/screens/EditorSwitch.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// The rate stars' channel: kept by the world, so it outlives every star and panel that hears it.
struct RateStarChannel {
  EventChannel<int> channel;
};

// Makes the channel on the first request in a world and hands out the same one afterwards, so a
// rate panel built again uses it too.
EventChannel<int>& RateChannel(engine::World& world) {
  if (auto* c = world.FindPlainSingleton<RateStarChannel>()) return c->channel;
  return world.EmplacePlainSingleton<RateStarChannel>().channel;
}

// A card with a ribbon title, growing into place when shown.
GameObject* Card(GameObject* parent, const std::string& name, engine::Vec2 size, const std::string& titleId) {
  engine::Image* card = ui::Picture(parent, name, "ui/panel", {size, {0, 0}}, true);
  GameObject* o = &card->gameObject();
  o->AddComponent<ui::PanelPop>();
  // Anchored to the card's top edge with a centred pivot, the ribbon stays 20 above that edge
  // whatever the card's height. Of its 190 units, 95 + 20 = 115 stand above the card and 75 lie on
  // it.
  GameObject* title =
      &ui::Picture(o, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  ui::LocalLabel(title, "Text", titleId, 66, {{680, 150}, {0, 8}});
  return o;
}

// A round switch with its caption; `marker` is the crossed-out picture shown while it is off.
GameObject* SwitchRow(GameObject* parent, const std::string& name, const char* onArt, const char* offArt,
                      const std::string& captionId, float y, std::function<void()> onClick) {
  GameObject* row = &ui::Element(parent, name, {{760, 170}, {0, y}, {0.5f, 1}})->gameObject();
  engine::Button* b = ui::IconButton(row, "Switch", onArt, {{160, 160}, {-290, 0}}, std::move(onClick));
  // Covers the button's own picture at the same size, so showing or hiding this one object flips
  // the look of the switch. It takes no touches, which leaves the tap to the button under it.
  engine::Image* off = ui::Picture(&b->gameObject(), "Off", offArt, {{160, 160}, {0, 0}});
  off->SetRaycastTarget(false);
  ui::LocalLabel(row, "Caption", captionId, 64, {{520, 150}, {110, 0}}, ui::kInk)
      ->SetAlignment(engine::TextAnchor::MiddleLeft);
  return &off->gameObject();
}

}  // namespace

// The returned manager sits on the panel's root, so the caller can reach the whole panel through
// it.
SettingManager* ShellPanels::BuildSettings(GameObject* canvas, std::function<void()> onClose) {
  GameObject* root = &ui::Fill(canvas, "SettingsPanel")->gameObject();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = Card(root, "Panel", {1000, 1050}, TextIds::UI_SETTINGS);
  auto* manager = root->AddComponent<SettingManager>();
  manager->rectTransform = card->GetComponent<engine::RectTransform>();
  ui::IconButton(card, "Close", "ui/btn_close", {{130, 130}, {-30, -30}, {1, 1}}, onClose);
  // The designers' debug switch to the level editor, where the run has one.
  GameObject* debug = &ui::Element(card, "Debug", {{230, 96}, {-50, -160}, {1, 1}, {1, 1}})->gameObject();
  debug->AddComponent<ShowWhenEditor>();
  engine::Button* editor =
      ui::IconButton(debug, "Editor", "ui/button_purple", {{230, 96}, {0, 0}}, [onClose, debug] {
        // Settings close first, then the editor opens. The opener is looked up at the tap and not
        // while building, so one set later still works, and an empty one leaves just the close.
        if (onClose) onClose();
        if (auto& open = EditorSwitch::Of(debug->scene().world()).open) open();
      });
  // Slicing keeps the corners of the art in shape when it is stretched to this wide button; the
  // language buttons need it for the same reason.
  editor->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
  ui::Label(&editor->gameObject(), "Text", "Editor", 42, {{210, 86}, {0, 4}});

  // The switches and links, from the top of the card down.
  GameObject* settings =
      &ui::Element(card, "Setting", {{1000, 900}, {0, -80}, {0.5f, 1}, {0.5f, 1}})->gameObject();
  manager->objSetting = settings;
  // The names pair up crosswise: the Music row fills objSFX and calls OnSound, while the Sound row
  // fills objSound and calls OnSfx. Go by the row when changing either.
  manager->objSFX = SwitchRow(settings, "Music", "ui/btn_music_on", "ui/btn_music_off", TextIds::UI_MUSIC,
                              -150, [manager] { manager->OnSound(); });
  manager->objSound = SwitchRow(settings, "Sound", "ui/btn_sound_on", "ui/btn_sound_off", TextIds::UI_SOUND,
                                -330, [manager] { manager->OnSfx(); });
  ui::TextButton(settings, "Language", "ui/button_blue", TextIds::UI_LANGUAGE,
                 {{680, 150}, {0, -520}, {0.5f, 1}}, [manager] { manager->OnOpenLanguage(); });
  ui::TextButton(settings, "Discord", "ui/button_purple", TextIds::UI_DISCORD,
                 {{680, 150}, {0, -700}, {0.5f, 1}}, [manager] { manager->OnDiscord(); });

  // The language list: every shipped language by its own name, two columns.
  GameObject* languages =
      &ui::Element(card, "Languages", {{1000, 900}, {0, -80}, {0.5f, 1}, {0.5f, 1}})->gameObject();
  manager->objLanguage = languages;
  // Its own title over the settings one while the list is shown.
  GameObject* listTitle =
      &ui::Picture(languages, "Title", "ui/ribbon", {{820, 190}, {0, 100}, {0.5f, 1}}, true)->gameObject();
  ui::LocalLabel(listTitle, "Text", TextIds::UI_LANGUAGE, 66, {{680, 150}, {0, 8}});
  const LanguageData names = LanguageData::CreateDefault();
  int i = 0;
  for (const LanguageInfo& info : names.infos) {
    // Even indexes go left and odd ones right, and i / 2 drops the remainder, so two neighbours
    // share a row. Index 3 gives x = 225 and y = -110 - 150 = -260.
    const float x = i % 2 == 0 ? -225.0f : 225.0f;
    const float y = -110.0f - 150.0f * static_cast<float>(i / 2);
    // A copy of its own for the tap handler, which lives on after the local language data is gone.
    const std::string code = info.Name;
    engine::Button* b =
        ui::IconButton(languages, "Lang_" + code, "ui/button_blue", {{420, 130}, {x, y}, {0.5f, 1}},
                       [manager, code] { manager->OnChooseLanguage(code); });
    b->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
    ui::Label(&b->gameObject(), "Name", info.nativeName, 54, {{400, 120}, {0, 4}});
    // Keeps the code next to its button's picture, so the manager can tell which picture belongs
    // to which language.
    manager->buttons.push_back({code, b->gameObject().GetComponent<engine::Image>()});
    ++i;
  }
  // The list has the same rect as the settings, so the two must not show together; the panel
  // starts on the settings.
  languages->SetActive(false);

  // The cross promotion, under the switches when a promoted game is ready.
  GameObject* promote =
      &ui::Element(card, "Promote", {{1000, 600}, {0, 40}, {0.5f, 0}, {0.5f, 0}})->gameObject();
  ui::LocalLabel(promote, "Title", TextIds::UI_MORE_GAMES, 54, {{800, 80}, {0, 250}}, ui::kInk);
  BtnCrossPromote::Build(promote, {420, 460}, {0, -40});
  manager->objPromote = promote;
  // Starts hidden because a promoted game may not be ready yet; the manager holds the object.
  promote->SetActive(false);
  root->SetActive(false);
  return manager;
}

// onClose serves both ways out: the close button on the card and the OK button under the thanks.
GameObject* ShellPanels::BuildRate(GameObject* canvas, std::function<void()> onClose) {
  GameObject* root = &ui::Fill(canvas, "Rate")->gameObject();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = Card(root, "Panel", {1000, 760}, TextIds::UI_RATE_US);
  ui::IconButton(card, "Close", "ui/btn_close", {{130, 130}, {-30, -30}, {1, 1}}, onClose);
  auto* rate = root->AddComponent<PopupRate>();
  // The stars and the panel hear each tap.
  auto* channel = root->AddComponent<IntEventListener>();
  GameObject* stars = &ui::Element(card, "Stars", {{1000, 600}, {0, -40}})->gameObject();
  rate->objRate = stars;
  ui::LocalLabel(stars, "Title", TextIds::UI_RATE_TITLE, 60, {{900, 90}, {0, 210}}, ui::kInk);
  ui::LocalLabel(stars, "Message", TextIds::UI_RATE_MESSAGE, 46, {{900, 130}, {0, 90}}, ui::kInk);
  EventChannel<int>* event = &RateChannel(root->scene().world());
  for (int p = 0; p < 5; ++p) {
    // Steps of 170 from -340 centre the row: star 0 is at -340, star 2 at 0 and star 4 at 340.
    const float x = -340.0f + 170.0f * static_cast<float>(p);
    engine::Button* b = ui::IconButton(stars, "Star" + std::to_string(p), "ui/result_star_filled",
                                       {{160, 160}, {x, -60}}, nullptr);
    auto* star = b->gameObject().AddComponent<RateStar>();
    star->pos = p;
    star->rateStarEvent = event;
    star->img = b->gameObject().GetComponent<engine::Image>();
    // Added here and not passed to IconButton, because the handler needs the star component, which
    // can be added only once the button exists.
    b->onClick().AddListener([star] { star->OnClickMe(); });
    auto* hears = b->gameObject().AddComponent<IntEventListener>();
    hears->Event = event;
    // A value raised on the channel reaches the five stars here, the one that was tapped included,
    // and the panel through OnRateStart. Positions count from 0, so the last star is 4.
    hears->Response.push_back([star](int tapped) { star->OnAnotherRate(tapped); });
  }
  channel->Event = event;
  channel->Response.push_back([rate](int pos) { rate->OnRateStart(pos); });
  GameObject* thanks = &ui::Element(card, "Thankyou", {{1000, 600}, {0, -40}})->gameObject();
  ui::LocalLabel(thanks, "Text", TextIds::UI_RATE_THANKS, 64, {{880, 200}, {0, 60}}, ui::kInk);
  ui::TextButton(thanks, "Ok", "ui/button_green", TextIds::UI_OK, {{460, 150}, {0, -150}}, onClose);
  rate->objThankyou = thanks;
  // The thanks fill the same rect as the stars, so they start hidden; PopupRate holds both objects
  // and can swap one for the other.
  thanks->SetActive(false);
  root->SetActive(false);
  return root;
}

// The controller sits on the canvas object and not on the panel, so hiding the panel leaves the
// controller's own object active. That is why just the panel is switched off at the end.
PopupController* ShellPanels::BuildMessagePopup(engine::World& world) {
  auto* canvas = world.scene().CreateObject("PopupCanvas")->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(50);
  GameObject* root = &ui::Fill(&canvas->gameObject(), "Popup")->gameObject();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = &ui::Picture(root, "Panel", "ui/panel", {{940, 700}, {0, 0}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* ribbon =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  auto* popup = canvas->gameObject().AddComponent<PopupController>();
  // This label and the content below start empty; the controller holds them so that one popup can
  // serve different messages.
  popup->l_tittle = ui::Label(ribbon, "Text", "", 64, {{680, 150}, {0, 8}});
  popup->l_content = ui::Label(card, "Content", "", 54, {{820, 300}, {0, 30}}, ui::kInk);
  ui::IconButton(card, "Close", "ui/btn_close", {{130, 130}, {-30, -30}, {1, 1}},
                 [popup] { popup->OnClose(); });
  ui::TextButton(card, "Ok", "ui/button_green", TextIds::UI_OK, {{460, 150}, {0, -220}},
                 [popup] { popup->OnOK(); });
  popup->p_panel = root;
  root->SetActive(false);
  return popup;
}

}  // namespace capshot
