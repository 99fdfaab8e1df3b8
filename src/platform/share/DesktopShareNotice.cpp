#include "platform/share/DesktopShareNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"

namespace platform {

namespace {
using Style = DesktopAdStyle;

// A long path keeps its end: the file name and the folder it sits in.
std::string ShortenPath(const std::string& path, std::size_t max) {
  if (path.size() <= max) return path;
  return "..." + path.substr(path.size() - (max - 3));
}
}  // namespace

std::string DefaultDesktopShareText(DesktopShareText text) {
  switch (text) {
    case DesktopShareText::Title:
      return "Picture saved for sharing:";
  }
  return {};
}

DesktopShareNotice* DesktopShareNotice::Create(engine::World& world) {
  Style::RegisterArt();
  engine::GameObject* root = world.scene().CreateObject("DesktopShareNotice");
  root->MarkPersistent();
  auto* notice = root->AddComponent<DesktopShareNotice>();
  notice->Build();
  root->SetActive(false);
  return notice;
}

void DesktopShareNotice::Build() {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  engine::Image* card = Style::Picture("Card", root, "ui/panel_dark", {940, 230}, {0, 220}, true);
  card->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
  card->rectTransform()->SetPivot({0.5f, 0});
  card->SetPixelsPerUnitMultiplier(0.9f);
  engine::GameObject& cardObject = card->gameObject();
  const engine::Color white = engine::Color::White();
  title_ = Style::Label("Title", cardObject, TextFor(DesktopShareText::Title), 44, white, {860, 70}, {0, 44},
                        true);
  path_ = Style::Label("Path", cardObject, "", 34, Style::Hex("#ffd23f"), {860, 90}, {0, -42});
}

std::string DesktopShareNotice::TextFor(DesktopShareText text) const {
  if (texts_) {
    std::string s = texts_(text);
    if (!s.empty()) return s;
  }
  return DefaultDesktopShareText(text);
}

void DesktopShareNotice::Show(const std::string& path) {
  if (engine::Text* title = title_.get()) title->SetText(TextFor(DesktopShareText::Title));
  if (engine::Text* shown = path_.get()) shown->SetText(ShortenPath(path, kMaxShownChars));
  remaining_ = kShowSeconds;
  gameObject().SetActive(true);
}

void DesktopShareNotice::Hide() { gameObject().SetActive(false); }

bool DesktopShareNotice::IsShown() const { return IsAlive() && gameObject().activeSelf(); }

std::string DesktopShareNotice::shownPath() const {
  engine::Text* shown = path_.get();
  return shown ? shown->text() : std::string();
}

std::string DesktopShareNotice::shownTitle() const {
  engine::Text* title = title_.get();
  return title ? title->text() : std::string();
}

void DesktopShareNotice::Update() {
  remaining_ -= world().time().unscaledDeltaTime;
  if (remaining_ <= 0) Hide();
}

}  // namespace platform
