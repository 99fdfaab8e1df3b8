/*
 * Creates the elements, pictures and labels the ad screens are composed of. Picture and Label both
 * start from Element, which places a fixed-size box, and then add their own component to it. The
 * functions keep no state: each new object becomes a child of the given parent, and the returned
 * pointer is only a handle for further settings. RegisterArt stands apart and is called before a
 * screen is built.
 */
#include "platform/ads/DesktopAdStyle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

engine::Color DesktopAdStyle::Hex(const char* hex) {
  engine::Color c;
  engine::Color::FromHex(hex, c);
  return c;
}

void DesktopAdStyle::RegisterArt() {
  engine::ArtLibrary& art = engine::ArtLibrary::Instance();
  auto border = [&art](const char* name, engine::SpriteBorder b) {
    if (!art.FindSpriteDefaults(name)) art.SetSpriteDefaults(name, {b, 100.0f, {0.5f, 0.5f}});
  };
  // Insets from the art's README (left, bottom, right, top).
  border("ui/panel", {40, 44, 40, 44});
  border("ui/panel_dark", {40, 40, 40, 40});
  border("ui/button_green", {28, 34, 28, 30});
  border("ui/button_orange", {28, 34, 28, 30});
  // The bar art is cut only at its sides. The 24 on the left and 24 on the right add up to 48, the
  // narrowest fill DesktopAdCard draws.
  border("ui/progress_track", {24, 0, 24, 0});
  border("ui/progress_fill", {24, 0, 24, 0});
}

engine::RectTransform* DesktopAdStyle::Element(const std::string& name, engine::GameObject& parent,
                                               engine::Vec2 size, engine::Vec2 position,
                                               engine::Vec2 anchor) {
  engine::GameObject* o = parent.scene().CreateObject(name, &parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // Both anchors are the same point, so the size delta is the element's actual size, whatever the
  // parent measures.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

engine::RectTransform* DesktopAdStyle::Stretched(const std::string& name, engine::GameObject& parent) {
  engine::GameObject* o = parent.scene().CreateObject(name, &parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->Stretch();
  return rt;
}

engine::Image* DesktopAdStyle::Picture(const std::string& name, engine::GameObject& parent,
                                       const std::string& art, engine::Vec2 size, engine::Vec2 position,
                                       bool sliced, bool raycast) {
  engine::RectTransform* rt = Element(name, parent, size, position);
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite::Art(art));
  image->SetType(sliced ? engine::ImageType::Sliced : engine::ImageType::Simple);
  // Sliced art has to fill whatever size it gets, as the progress fill does while it widens; plain
  // art would look distorted.
  if (!sliced) image->SetPreserveAspect(true);
  image->SetRaycastTarget(raycast);
  return image;
}

engine::Text* DesktopAdStyle::Label(const std::string& name, engine::GameObject& parent,
                                    const std::string& text, int fontSize, engine::Color color,
                                    engine::Vec2 size, engine::Vec2 position, bool bold,
                                    engine::TextAnchor alignment) {
  engine::RectTransform* rt = Element(name, parent, size, position);
  auto* label = rt->gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetBold(bold);
  label->SetAlignment(alignment);
  label->SetBestFit(true);
  // Best fit may shrink long translations to half the font size but not below 10: 44 can go down
  // to 22, while 16 stops at 10 and not 8.
  label->SetMinSize(std::max(10, fontSize / 2));
  // Labels sit on top of buttons, so they must let a press through to the image behind them.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace platform
