#include "platform/links/DesktopLinkNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"
#include "platform/links/LinkPolicy.h"

namespace platform {

namespace {
using Style = DesktopAdStyle;

bool IsStorePage(const std::string& url) { return url.rfind(LinkPolicy::kStorePagePrefix, 0) == 0; }

// A store page reads better as its package; a long address keeps its start and end.
std::string ShortenAddress(const std::string& url, std::size_t max) {
  std::string shown = url;
  if (IsStorePage(url)) {
    shown = url.substr(std::string(LinkPolicy::kStorePagePrefix).size());
    shown = shown.substr(0, shown.find('&'));
  }
  if (shown.size() <= max) return shown;
  const std::size_t keep = (max - 3) / 2;
  return shown.substr(0, keep) + "..." + shown.substr(shown.size() - keep);
}
}  // namespace

std::string DefaultDesktopLinkText(DesktopLinkText text) {
  switch (text) {
    case DesktopLinkText::Title:
      return "On a phone this would open:";
    case DesktopLinkText::StorePage:
      return "On a phone the store would open:";
  }
  return {};
}

DesktopLinkNotice* DesktopLinkNotice::Create(engine::World& world) {
  Style::RegisterArt();
  engine::GameObject* root = world.scene().CreateObject("DesktopLinkNotice");
  root->MarkPersistent();
  auto* notice = root->AddComponent<DesktopLinkNotice>();
  notice->Build();
  root->SetActive(false);
  return notice;
}

void DesktopLinkNotice::Build() {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  engine::Image* card = Style::Picture("Card", root, "ui/panel_dark", {940, 230}, {0, 220}, true);
  card->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  card->rectTransform()->SetPivot({0.5f, 0});
  card->SetPixelsPerUnitMultiplier(0.9f);
  engine::GameObject& cardObject = card->gameObject();
  const engine::Color white = engine::Color::White();
  title_ =
      Style::Label("Title", cardObject, TextFor(DesktopLinkText::Title), 44, white, {860, 70}, {0, 44}, true);
  address_ = Style::Label("Address", cardObject, "", 38, Style::Hex("#ffd23f"), {860, 90}, {0, -42});
}

std::string DesktopLinkNotice::TextFor(DesktopLinkText text) const {
  if (texts_) {
    std::string s = texts_(text);
    if (!s.empty()) return s;
  }
  return DefaultDesktopLinkText(text);
}

void DesktopLinkNotice::Show(const std::string& url) {
  if (engine::Text* title = title_.get())
    title->SetText(TextFor(IsStorePage(url) ? DesktopLinkText::StorePage : DesktopLinkText::Title));
  if (engine::Text* address = address_.get()) address->SetText(ShortenAddress(url, kMaxShownChars));
  remaining_ = kShowSeconds;
  gameObject().SetActive(true);
}

void DesktopLinkNotice::Hide() { gameObject().SetActive(false); }

bool DesktopLinkNotice::IsShown() const { return IsAlive() && gameObject().activeSelf(); }

std::string DesktopLinkNotice::shownAddress() const {
  engine::Text* address = address_.get();
  return address ? address->text() : std::string();
}

std::string DesktopLinkNotice::shownTitle() const {
  engine::Text* title = title_.get();
  return title ? title->text() : std::string();
}

void DesktopLinkNotice::Update() {
  remaining_ -= world().time().unscaledDeltaTime;
  if (remaining_ <= 0) Hide();
}

}  // namespace platform
