/*
 * Builds the share popup and the manager behind it. Build makes the ShareManager object, gives it
 * the link and registers the popup's builder with UIManager; Open then pushes the popup by its
 * menu type, so Build has to come first. The builder lays out the framed picture and the buttons
 * and hands the parts to ShareFunction on the root, which takes the share and close taps.
 */
#include "game/screens/SharePopup.h"

#include "game/audio/SoundManager.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/share/ShareFunction.h"
#include "game/share/ShareManager.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

GameObject* BuildSharePopup(engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "SharePopup")->gameObject();
  auto* popup = root->AddComponent<ShareFunction>();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = &ui::Picture(root, "Panel", "ui/panel", {{940, 1240}, {0, 0}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* ribbon =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  ui::LocalLabel(ribbon, "Text", TextIds::UI_SHARE_TITLE, 48, {{720, 150}, {0, 8}});
  ui::IconButton(card, "Close", "ui/btn_close", {{130, 130}, {-30, -30}, {1, 1}}, [popup] {
    if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
    popup->OnCloseButton();
  });

  GameObject* data = &ui::Element(card, "Data", {{940, 1240}, {0, 0}})->gameObject();
  // A light frame around the picture, sized to its shape when the popup shows.
  engine::Image* frame = ui::Tint(data, "Frame", {1, 1, 1, 1}, {{588, 828}, {0, 60}});
  frame->SetRaycastTarget(false);
  // Leaves a border of 14 units on each side of the frame: 588 - 560 and 828 - 800 both give 28.
  // The same 560 x 800 goes into pictureBox below, so change the two together.
  engine::Image* picture = ui::Tint(&frame->gameObject(), "Picture", {1, 1, 1, 1}, {{560, 800}, {0, 0}});
  picture->SetRaycastTarget(false);
  ui::TextButton(data, "Share", "ui/button_green", TextIds::UI_SHARE, {{520, 160}, {0, -500}}, [popup] {
    SoundManager::PlayClick();
    popup->OnClickShareButton();
  });
  // Has the Share button's exact size and place and, unlike the frame and picture, still takes
  // touches, so while it shows it keeps further taps off the button.
  engine::Image* sharing = ui::Tint(data, "Sharing", {0, 0, 0, 0.55f}, {{520, 160}, {0, -500}});
  ui::LocalLabel(&sharing->gameObject(), "Text", TextIds::UI_LOADING, 48, {{500, 150}, {0, 0}});
  sharing->gameObject().SetActive(false);

  popup->image = picture;
  popup->frame = frame->rectTransform();
  popup->objData = data;
  popup->objSharing = &sharing->gameObject();
  popup->pictureBox = {560, 800};
  return root;
}

}  // namespace

ShareManager* SharePopup::Build(engine::World& world, const std::string& shareLink) {
  ui::RegisterUiArt();
  engine::Scene& scene = world.scene();
  scene.BeginConstruction();
  auto* manager = scene.CreateObject("ShareManager")->AddComponent<ShareManager>();
  manager->shareLink = shareLink;
  scene.EndConstruction();
  UIManager* menus = UIManager::Create(world);
  menus->RegisterScreen(MenuType::SHARE_POPUP, "Menus/SharePopup", BuildSharePopup);
  return manager;
}

// Does nothing while there is no UIManager.
void SharePopup::Open() {
  if (UIManager* menus = UIManager::Instance()) menus->PushPopUp(MenuType::SHARE_POPUP);
}

}  // namespace capshot
