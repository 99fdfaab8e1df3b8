/*
 * Builds and times the card that the desktop notices share. The card is built once and left
 * hidden; ShowCard fills both lines, restarts the countdown and activates the object, and Update
 * counts down until Hide deactivates it. The two texts are held as references and looked up at
 * each use, so a text that is gone is skipped or read as empty.
 */
#include "platform/DesktopNoticeCard.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"

namespace platform {

engine::GameObject* DesktopNoticeCard::NewPersistentRoot(engine::World& world, const char* name) {
  DesktopAdStyle::RegisterArt();
  engine::GameObject* root = world.scene().CreateObject(name);
  root->MarkPersistent();
  return root;
}

void DesktopNoticeCard::BuildCard(const std::string& title, const char* detailName, int detailSize) {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  engine::Image* card = DesktopAdStyle::Picture("Card", root, "ui/panel_dark", {940, 230}, {0, 220}, true);
  // Anchor and pivot both move to the bottom centre, so the 220 is measured from the bottom edge:
  // the card, 230 high, spans 220 to 450 above it.
  card->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  card->rectTransform()->SetPivot({0.5f, 0});
  card->SetPixelsPerUnitMultiplier(0.9f);
  engine::GameObject& cardObject = card->gameObject();
  title_ =
      DesktopAdStyle::Label("Title", cardObject, title, 44, engine::Color::White(), {860, 70}, {0, 44}, true);
  detail_ = DesktopAdStyle::Label(detailName, cardObject, "", detailSize, DesktopAdStyle::Hex("#ffd23f"),
                                  {860, 90}, {0, -42});
}

void DesktopNoticeCard::ShowCard(const std::string& title, const std::string& detail) {
  if (engine::Text* shown = title_.get()) shown->SetText(title);
  if (engine::Text* shown = detail_.get()) shown->SetText(detail);
  // A call while the card is still up replaces its lines and starts the full time again; notices
  // do not queue.
  remaining_ = kShowSeconds;
  gameObject().SetActive(true);
}

void DesktopNoticeCard::Hide() { gameObject().SetActive(false); }

// Life is checked first, so the object is not asked for its state once this component is gone.
bool DesktopNoticeCard::IsShown() const { return IsAlive() && gameObject().activeSelf(); }

std::string DesktopNoticeCard::shownTitle() const {
  engine::Text* title = title_.get();
  return title ? title->text() : std::string();
}

std::string DesktopNoticeCard::shownDetail() const {
  engine::Text* detail = detail_.get();
  return detail ? detail->text() : std::string();
}

void DesktopNoticeCard::Update() {
  // Unscaled time keeps the countdown running when the game's time is slowed or stopped. With
  // frames of 0.5 s the eighth update brings 4.0 to 0 and hides the card.
  remaining_ -= world().time().unscaledDeltaTime;
  if (remaining_ <= 0) Hide();
}

}  // namespace platform
