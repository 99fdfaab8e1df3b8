/*
 * Builds the cross-promotion button in code and fills it in when it is enabled. Build makes the
 * frame, the picture place and the name label, then adds the component and gives it references to
 * them. OnEnable takes the promoted game's name from CrossPromo and reports the impression, while
 * a tap goes through the Button's listener to CrossPromo. These services are looked up at the
 * moment of use, so the button can be built before they exist.
 */
#include "game/screens/BtnCrossPromote.h"

#include "engine/render/ArtLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/services/CrossPromo.h"
#include "game/services/CrossPromoParicleSystem.h"
#include "game/services/EventsDef.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

engine::RectTransform* Element(engine::GameObject& parent, const char* name, engine::Vec2 size,
                               engine::Vec2 at) {
  engine::GameObject* object = parent.scene().CreateObject(name, &parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

}  // namespace

BtnCrossPromote* BtnCrossPromote::Build(engine::GameObject* parent, engine::Vec2 size,
                                        engine::Vec2 position) {
  engine::ArtLibrary& art = engine::ArtLibrary::Instance();
  if (!art.FindSpriteDefaults("ui/panel"))
    art.SetSpriteDefaults("ui/panel", {{40, 44, 40, 44}, 100.0f, {0.5f, 0.5f}});

  engine::RectTransform* root = Element(*parent, "BtnCrossPromote", size, position);
  engine::GameObject& object = root->gameObject();
  auto* frame = object.AddComponent<engine::Image>();
  frame->SetSprite(engine::Sprite::Art("ui/panel"));
  frame->SetType(engine::ImageType::Sliced);
  frame->SetRaycastTarget(true);
  auto* button = object.AddComponent<engine::Button>();
  button->SetTargetGraphic(frame);
  // The listener captures nothing, so it holds no pointer that could outlive the button.
  button->onClick().AddListener([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
    if (CrossPromo* promo = CrossPromo::Instance()) promo->OnCrossPromoTap();
  });

  // The picture is square, above the name.
  const float side = std::min(size.x - 60, size.y - 150);
  // The well shows 8 units around the picture. At the default 420 by 500 the side is min(360, 350)
  // = 350 and the well's centre is at 250 - 175 - 38 = 37, which puts its top edge 30 units below
  // the button's.
  engine::RectTransform* well =
      Element(object, "PictureWell", {side + 16, side + 16}, {0, size.y / 2 - side / 2 - 38});
  engine::RectTransform* container = Element(well->gameObject(), "Picture", {side, side}, {});
  auto* place = container->gameObject().AddComponent<CrossPromoParicleSystem>();
  place->tfContainer = &container->gameObject();

  engine::RectTransform* nameRect = Element(object, "GameName", {size.x - 50, 90}, {0, -size.y / 2 + 66});
  auto* name = nameRect->gameObject().AddComponent<engine::Text>();
  name->SetFontSize(56);
  name->SetBold(true);
  name->SetColor({0.17f, 0.14f, 0.25f, 1});
  name->SetAlignment(engine::TextAnchor::MiddleCenter);
  name->SetBestFit(true);
  name->SetMinSize(24);
  name->SetRaycastTarget(false);

  auto* btn = object.AddComponent<BtnCrossPromote>();
  btn->l_gameName = name;
  btn->button_ = button;
  btn->container_ = &container->gameObject();
  return btn;
}

void BtnCrossPromote::OnEnable() {
  CrossPromo* promo = CrossPromo::Instance();
  // With no promoted game named, the label keeps its text and no impression is reported.
  if (!promo || promo->GetGameName().empty()) return;
  if (engine::Text* label = l_gameName.get()) label->SetText(promo->GetGameName());
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent(EventsDef::IMPRESSION_CROSS_PROMO, promo->BundleID());
  promo->OnCrossImpression();
}

}  // namespace capshot
