/*
 * Builds one modal card and reuses it for two dialogs, a login and an invite. Create makes it once
 * and leaves it hidden; Open then rewrites the texts and layout for the chosen mode and shows it.
 * The answer leaves through onAccept or onCancel, with the back key counting as cancel. Neither
 * the buttons nor the back key hide the card themselves, so it stays up until Hide is called.
 */
#include "platform/social/DesktopSocialCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"
#include "platform/social/SocialTypes.h"

namespace platform {

namespace {
using Style = DesktopAdStyle;

engine::Button* MakeButton(engine::Image* image) {
  auto* button = image->gameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  return button;
}

// The first letter of a name (a whole UTF-8 sequence), for the picture placeholder.
std::string Initial(const std::string& name) {
  if (name.empty()) return "?";
  const auto lead = static_cast<unsigned char>(name[0]);
  // The lead byte tells the sequence length: "Émile" starts with 0xC3, so two bytes are taken and
  // the letter isn't cut in half. The min below keeps a truncated name within its size.
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return name.substr(0, std::min(length, name.size()));
}

}  // namespace

DesktopSocialCard* DesktopSocialCard::Create(engine::World& world, int sortingOrder) {
  Style::RegisterArt();
  engine::ArtLibrary& art = engine::ArtLibrary::Instance();
  for (const char* name : {"ui/button_blue", "ui/button_grey"})
    if (!art.FindSpriteDefaults(name)) art.SetSpriteDefaults(name, {{28, 34, 28, 30}, 100.0f, {0.5f, 0.5f}});
  engine::GameObject* root = world.scene().CreateObject("DesktopSocialCard");
  root->MarkPersistent();
  auto* card = root->AddComponent<DesktopSocialCard>();
  card->Build(sortingOrder);
  // Hidden only after Build has added all the parts; Open is what shows it.
  root->SetActive(false);
  if (auto* input = world.GetSystem<engine::InputRouter>())
    input->AddBackKeyTaker([card] { return card->TakeBackKey(); }, card->life());
  return card;
}

// Meant to run once per card, from Create: a second run would add another full set of children. It
// keeps pointers to the parts Open changes, while the dim, the header and the Cancel label stay as
// made here.
void DesktopSocialCard::Build(int sortingOrder) {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  const engine::Color ink = Style::Hex(Style::kInk);
  const engine::Color white = engine::Color::White();

  // The dim takes every press, so nothing of the game reacts while the dialog is up.
  engine::RectTransform* dim = Style::Stretched("Dim", root);
  auto* dimImage = dim->gameObject().AddComponent<engine::Image>();
  dimImage->SetColor({0.05f, 0.04f, 0.12f, 0.72f});
  dimImage->SetRaycastTarget(true);

  engine::Image* panel = Style::Picture("Card", root, "ui/panel", {880, 1180}, {0, 0}, true);
  panel->SetPixelsPerUnitMultiplier(1.6f);
  engine::GameObject& card = panel->gameObject();

  engine::Image* header = Style::Picture("Header", card, "ui/button_blue", {800, 140}, {0, 495}, true);
  header->SetPixelsPerUnitMultiplier(1.4f);
  title_ = Style::Label("Title", header->gameObject(), "Facebook", 64, white, {720, 100}, {0, 6}, true);

  engine::Image* badge = Style::Picture("Picture", card, "ui/panel_dark", {190, 190}, {0, 315}, true);
  badge->SetPixelsPerUnitMultiplier(0.6f);
  badge_ = &badge->gameObject();
  initial_ = Style::Label("Initial", badge->gameObject(), "", 110, white, {160, 160}, {0, 4}, true);

  heading_ = Style::Label("Heading", card, "", 60, ink, {780, 110}, {0, 160}, true);
  body_ = Style::Label("Body", card, "", 44, ink, {760, 230}, {0, -20});

  engine::Image* accept =
      Style::Picture("Accept", card, "ui/button_green", {600, 150}, {0, -270}, true, true);
  accept->SetPixelsPerUnitMultiplier(1.4f);
  accept_ = MakeButton(accept);
  acceptLabel_ = Style::Label("Label", accept->gameObject(), "", 62, white, {540, 110}, {0, 6}, true);
  accept_->onClick().AddListener(
      [this] {
        // A press counts only while the card is open, and a callback that was never set is
        // skipped.
        if (IsOpen() && onAccept) onAccept();
      },
      life());

  engine::Image* cancel = Style::Picture("Cancel", card, "ui/button_grey", {600, 120}, {0, -440}, true, true);
  cancel->SetPixelsPerUnitMultiplier(1.4f);
  cancel_ = MakeButton(cancel);
  Style::Label("Label", cancel->gameObject(), "Cancel", 52, white, {540, 90}, {0, 4}, true);
  cancel_->onClick().AddListener(
      [this] {
        if (IsOpen() && onCancel) onCancel();
      },
      life());
}

// In login mode `name` is the player and `lines` what the game will receive; in invite mode `name`
// is the message and `lines` the people it goes to. Since the same parts serve both modes, each
// value that differs must be set on every call, or the previous dialog would show through.
void DesktopSocialCard::Open(Mode mode, const std::string& name, const std::vector<std::string>& lines) {
  mode_ = mode;
  const bool login = mode == Mode::Login;
  // The initial sits inside the badge, so hiding the badge for an invite hides the letter too,
  // though its text is still set.
  if (auto* badge = badge_.get()) badge->SetActive(login);
  if (auto* initial = initial_.get()) initial->SetText(Initial(name));
  if (auto* heading = heading_.get())
    heading->SetText(login ? "Continue as " + name : std::string("Invite friends to Capshot"));
  if (auto* body = body_.get()) {
    if (login)
      body->SetText("Capshot will receive:\n" + JoinedList(lines, ", "));
    else
      body->SetText("\"" + name +
                    "\"\n\nTo: " + (lines.empty() ? std::string("nobody yet") : JoinedList(lines, ", ")));
  }
  if (auto* label = acceptLabel_.get()) label->SetText(login ? "Continue" : "Send");
  // The invite has no picture: its words take the room.
  if (auto* heading = heading_.get())
    heading->rectTransform()->SetAnchoredPosition({0, login ? 160.0f : 330.0f});
  if (auto* body = body_.get()) {
    body->rectTransform()->SetAnchoredPosition({0, login ? -20.0f : 60.0f});
    body->rectTransform()->SetSizeDelta({760, login ? 230.0f : 380.0f});
  }
  // Shown last, when all texts and positions belong to the new mode.
  gameObject().SetActive(true);
}

void DesktopSocialCard::Hide() { gameObject().SetActive(false); }

// IsAlive comes first, so the game object isn't touched once the card is gone.
bool DesktopSocialCard::IsOpen() const { return IsAlive() && gameObject().activeSelf(); }

bool DesktopSocialCard::TakeBackKey() {
  if (!IsOpen()) return false;
  // An open card takes the key even without an onCancel, so the press doesn't go on to the game
  // behind it.
  if (onCancel) onCancel();
  return true;
}

}  // namespace platform
