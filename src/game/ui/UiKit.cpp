/*
 * Builds UI elements in layers: Element makes and places an object, Picture, Tint and Label add
 * one graphic to it, and LocalLabel, IconButton and TextButton stack on those. Each builder hands
 * back the component its caller is most likely to adjust. The conversions at the end bring
 * elements and scene rectangles into the same canvas units, so that Overlaps can compare them.
 */
#include "game/ui/UiKit.h"

#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/i18n/AutoLoadLocalization.h"

namespace capshot::ui {

void RegisterUiArt() {
  engine::ArtLibrary& art = engine::ArtLibrary::Instance();
  auto slice = [&art](const std::string& name, float l, float t, float r, float b) {
    engine::SpriteDefaults d;
    // The border is stored left, bottom, right, top, while the arguments come left, top, right,
    // bottom. A button's 28, 30, 28, 34 therefore becomes {28, 34, 28, 30}.
    d.border = {l, b, r, t};
    art.SetSpriteDefaults(name, d);
  };
  slice("ui/panel", 40, 44, 40, 44);
  slice("ui/panel_dark", 40, 44, 40, 44);
  for (const char* colour : {"blue", "green", "grey", "orange", "pink", "purple", "red"})
    slice(std::string("ui/button_") + colour, 28, 30, 28, 34);
  // With no top or bottom insets only the left and right caps are kept, so these pieces are meant
  // to stretch in width.
  slice("ui/ribbon", 64, 0, 64, 0);
  slice("ui/counter_pill", 64, 0, 32, 0);
  art.RegisterInlineSprite("star", engine::Sprite::Art("icons/star_icon"));
  art.RegisterInlineSprite("gem", engine::Sprite::Art("icons/gem_icon"));
}

engine::RectTransform* Element(engine::GameObject* parent, const std::string& name, const Place& place) {
  engine::GameObject* o = parent->scene().CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // Both anchors sit on one point, so the size delta is the element's full size and does not
  // follow the parent's.
  rt->SetAnchors(place.anchor, place.anchor);
  rt->SetPivot(place.pivot);
  rt->SetSizeDelta(place.size);
  rt->SetAnchoredPosition(place.position);
  return rt;
}

engine::RectTransform* Fill(engine::GameObject* parent, const std::string& name) {
  engine::RectTransform* rt = Element(parent, name, {});
  // Replaces the default Place, 100 by 100 at the parent's centre, that Element has just applied.
  rt->Stretch();
  return rt;
}

engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& art,
                       const Place& place, bool sliced) {
  auto* img = Element(parent, name, place)->gameObject().AddComponent<engine::Image>();
  img->SetSprite(engine::Sprite::Art(art));
  // Slicing relies on the insets that RegisterUiArt stored under the same art name.
  if (sliced) img->SetType(engine::ImageType::Sliced);
  return img;
}

engine::Image* Tint(engine::GameObject* parent, const std::string& name, engine::Color color,
                    const Place& place) {
  auto* img = Element(parent, name, place)->gameObject().AddComponent<engine::Image>();
  img->SetColor(color);
  return img;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, const Place& place, engine::Color color, engine::TextAnchor alignment) {
  auto* t = Element(parent, name, place)->gameObject().AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // Applies to the labels built on this one too, button captions included; a caller that wants a
  // lighter text must unset it on the result.
  t->SetBold(true);
  return t;
}

// The label starts empty and gets its words through the setter given to the localiser. The setter
// can hold the bare text pointer because both components sit on the same object.
engine::Text* LocalLabel(engine::GameObject* parent, const std::string& name, const std::string& textId,
                         int fontSize, const Place& place, engine::Color color) {
  engine::Text* t = Label(parent, name, "", fontSize, place, color);
  auto* local = t->gameObject().AddComponent<AutoLoadLocalization>();
  local->String_ID = textId;
  local->UpdateText.setText = [t](const std::string& text) { t->SetText(text); };
  return t;
}

engine::Button* IconButton(engine::GameObject* parent, const std::string& name, const std::string& art,
                           const Place& place, std::function<void()> onClick) {
  engine::Image* img = Picture(parent, name, art, place);
  auto* b = img->gameObject().AddComponent<engine::Button>();
  b->SetTargetGraphic(img);
  // An empty handler adds no listener, so a caller may pass none and attach its own to the
  // returned button.
  if (onClick) b->onClick().AddListener(std::move(onClick));
  return b;
}

engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const std::string& art,
                           const std::string& captionId, const Place& place, std::function<void()> onClick) {
  engine::Button* b = IconButton(parent, name, art, place, std::move(onClick));
  // IconButton makes an unsliced picture, so the type is switched afterwards to keep the corners
  // in shape at any button size.
  b->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
  // The caption takes the button's own size and sits 4 units above its centre: a 300 x 120 button
  // gets a 300 x 120 caption.
  LocalLabel(&b->gameObject(), "Caption", captionId, 64, {place.size, {0, 4}});
  return b;
}

// The local rect is measured from the pivot, so the position is added to it. A 100 x 100 element
// with a centred pivot at {200, 300} has the local corner {-50, -50} and gives {150, 250, 100,
// 100}. Only the position is added; rotation and scale do not enter.
engine::Rect CanvasRect(const engine::RectTransform& element) {
  const engine::Vec2 at = element.transform().position().xy();
  const engine::Rect r = element.rect();
  return {at.x + r.x, at.y + r.y, r.width, r.height};
}

engine::Vec2 WorldToCanvasPoint(engine::Vec2 world, const engine::Camera& camera,
                                const engine::Canvas& canvas) {
  return canvas.ScreenToCanvas(camera.WorldToScreenPoint(world));
}

engine::Rect WorldToCanvasRect(const engine::Rect& world, const engine::Camera& camera,
                               const engine::Canvas& canvas) {
  const engine::Vec2 a = WorldToCanvasPoint({world.x, world.y}, camera, canvas);
  const engine::Vec2 b = WorldToCanvasPoint({world.x + world.width, world.y + world.height}, camera, canvas);
  // The minimum and the absolute difference give a positive size whichever way the corners land:
  // {50, 80} and {10, 120} become {10, 80, 40, 40}.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The comparisons are strict, so touching is not overlapping: one rectangle spanning x 0 to 100
// and another starting at x 100 give false.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Works after the frame's ordinary updates, so a change made there is copied in the same frame.
// SetActive is called only when the two flags differ.
void ShowWith::LateUpdate() {
  if (watched && follower && follower->activeSelf() != watched->activeSelf())
    follower->SetActive(watched->activeSelf());
}

}  // namespace capshot::ui
