/*
 * Connects the keyboard queue in TextEntry to a TextEditBuffer and mirrors the result in child
 * objects. While the box has focus, Update drains the queued events, applies them to the buffer
 * and calls Refresh, which sets the label, caret and selection from the buffer. The buffer holds
 * the real state and the child objects are just a view of it. Positions along the line come from
 * measuring prefixes of the text with a second, inactive label.
 */
#include "engine/ui/TextBox.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEntry.h"

namespace engine {

namespace {

constexpr Color kInk{0.12f, 0.1f, 0.18f, 1};
constexpr Color kPlaceholderInk{0.12f, 0.1f, 0.18f, 0.4f};
constexpr Color kSelection{0.35f, 0.6f, 1.0f, 0.45f};
constexpr double kBlinkSeconds = 0.5;

RectTransform* Part(GameObject* parent, const std::string& name, Vec2 size, Vec2 position, Vec2 pivot) {
  GameObject* o = parent->scene().CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  // Anchored to the middle of the parent's left edge, so x positions count from that edge, as the
  // caret and selection offsets in Refresh expect.
  rt->SetAnchors({0, 0.5f}, {0, 0.5f});
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

}  // namespace

TextBox* TextBox::Build(GameObject* parent, const std::string& name, Vec2 size, Vec2 position, int fontSize) {
  GameObject* root = parent->scene().CreateObject(name, parent);
  auto* rt = root->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  root->AddComponent<Image>()->SetColor({1, 1, 1, 0.95f});
  auto* box = root->AddComponent<TextBox>();
  const float inner = size.x - 2 * box->padding_;
  const float lineHeight = static_cast<float>(fontSize) * 1.2f;
  // The parts are made from back to front: selection, label, then caret.
  box->selection_ = Part(root, "Selection", {0, lineHeight}, {box->padding_, 0}, {0, 0.5f})
                        ->gameObject()
                        .AddComponent<Image>();
  box->selection_->SetColor(kSelection);
  // The parts take no raycasts, which leaves taps to the box's background.
  box->selection_->SetRaycastTarget(false);
  RectTransform* labelRect = Part(root, "Text", {inner, size.y}, {box->padding_, 0}, {0, 0.5f});
  box->label_ = labelRect->gameObject().AddComponent<Text>();
  box->label_->SetFontSize(fontSize);
  box->label_->SetAlignment(TextAnchor::MiddleLeft);
  box->label_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  box->label_->SetColor(kInk);
  box->label_->SetRaycastTarget(false);
  // Never drawn: it measures where the caret and the selection go.
  GameObject* measure = &Part(root, "Measure", {inner, size.y}, {0, 0}, {0, 0.5f})->gameObject();
  box->measure_ = measure->AddComponent<Text>();
  // Font size and overflow must match the label's, or the caret would drift away from the drawn
  // characters.
  box->measure_->SetFontSize(fontSize);
  box->measure_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  // WidthOf still works on the inactive object, because it asks the Text for a layout directly.
  measure->SetActive(false);
  box->caret_ = Part(root, "Caret", {4, lineHeight}, {box->padding_, 0}, {0.5f, 0.5f})
                    ->gameObject()
                    .AddComponent<Image>();
  box->caret_->SetColor(kInk);
  box->caret_->SetRaycastTarget(false);
  box->Refresh();
  return box;
}

void TextBox::SetText(std::string text) {
  buffer_.SetText(std::move(text));
  Refresh();
}

// TextEntry::Of may create the singleton, so it needs a world that is not const.
bool TextBox::IsFocused() const { return TextEntry::Of(const_cast<TextBox*>(this)->world()).IsFocused(this); }

void TextBox::Focus() {
  TextEntry::Of(world()).Focus(this);
  // Restarts the blink, so the caret is visible at once.
  focusedAt_ = world().time().unscaledTime;
  Refresh();
}

void TextBox::Blur() {
  // Lets go only of its own focus: disabling this box must not take the keyboard from another one.
  if (IsFocused()) TextEntry::Of(world()).Blur();
  Refresh();
}

void TextBox::OnDisable() { Blur(); }

void TextBox::OnPointerClick(const PointerEvent& e) {
  // Skipped when already focused, because taking focus again would discard the queued input.
  if (!IsFocused()) Focus();
  // The caret goes to the character boundary nearest the tap.
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas || !label_) return;
  const Vec2 at = canvas->ScreenToCanvas(e.screenPosition);
  const RectTransform* rt = label_->rectTransform();
  // The label's left edge in canvas units, the zero point for the prefix widths below.
  const float left = label_->transform().position().x + (rt ? rt->rect().x : 0);
  const float x = at.x - left;
  size_t best = 0;
  float bestDistance = std::fabs(x);
  for (size_t i = 1; i <= buffer_.text().size(); ++i) {
    // Skips offsets inside a UTF-8 character. The end of the text is a valid caret position but
    // has no byte to test.
    if (i < buffer_.text().size() && (static_cast<unsigned char>(buffer_.text()[i]) & 0xC0) == 0x80) continue;
    const float d = std::fabs(x - WidthOf(i));
    // With prefix widths 0, 20 and 45, a tap at 30 is 30, 10 and 15 away, so the caret goes after
    // the first character. A tie keeps the earlier one.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  buffer_.SetCaret(best);
  focusedAt_ = world().time().unscaledTime;
  Refresh();
}

void TextBox::Apply(const TextEntryEvent& e) {
  TextEntry& entry = TextEntry::Of(world());
  // Compared at the end, so caret moves, copying and input that was dropped entirely do not fire
  // onChanged.
  const std::string before = buffer_.text();
  switch (e.key) {
    case EditKey::None:
      buffer_.Insert(e.text);
      break;
    case EditKey::Backspace:
      buffer_.Backspace();
      break;
    case EditKey::Delete:
      buffer_.Delete();
      break;
    case EditKey::Left:
      buffer_.Left(e.shift);
      break;
    case EditKey::Right:
      buffer_.Right(e.shift);
      break;
    case EditKey::Home:
      buffer_.Home(e.shift);
      break;
    case EditKey::End:
      buffer_.End(e.shift);
      break;
    case EditKey::SelectAll:
      buffer_.SelectAll();
      break;
    case EditKey::Copy:
      if (buffer_.HasSelection()) entry.WriteClipboard(buffer_.SelectedText());
      break;
    case EditKey::Cut:
      if (buffer_.HasSelection()) entry.WriteClipboard(buffer_.CutSelection());
      break;
    case EditKey::Paste:
      // Goes through Insert, so pasted text gets the same filtering and length limit as typed
      // text.
      buffer_.Insert(entry.ReadClipboard());
      break;
    case EditKey::Enter:
      // Runs while the box still has focus. If the handler changes the text, onChanged follows
      // below.
      if (onSubmit) onSubmit(buffer_.text());
      Blur();
      break;
  }
  if (buffer_.text() != before && onChanged) onChanged(buffer_.text());
}

void TextBox::Update() {
  if (!IsFocused()) return;
  for (const TextEntryEvent& e : TextEntry::Of(world()).Drain()) {
    Apply(e);
    // Input restarts the blink, keeping the caret solid during typing.
    focusedAt_ = world().time().unscaledTime;
    // Enter or a callback may have given up focus; the rest of this batch is then dropped.
    if (!IsFocused()) break;
  }
  // Needed even without input, since the blink depends on the time.
  Refresh();
}

// The count must end on a character boundary, or the measured prefix would hold a broken
// character.
float TextBox::WidthOf(size_t bytes) {
  if (!measure_ || bytes == 0) return 0;
  measure_->SetText(buffer_.text().substr(0, bytes));
  return measure_->PreferredWidth();
}

void TextBox::Refresh() {
  if (!label_) return;
  const bool empty = buffer_.text().empty();
  label_->SetText(empty ? placeholder_ : buffer_.text());
  label_->SetColor(empty ? kPlaceholderInk : kInk);
  const bool focused = IsFocused();
  const double since = focused ? world().time().unscaledTime - focusedAt_ : 0;
  // Even half-second periods show the caret: 0.7 s falls in period 1 and hides it, 1.2 s in period
  // 2 and shows it.
  const bool caretOn = focused && static_cast<long long>(std::floor(since / kBlinkSeconds)) % 2 == 0;
  if (caret_) {
    caret_->gameObject().SetActive(caretOn);
    // Measured from the buffer and not the label, so an empty box puts the caret at the left
    // padding even while the placeholder shows.
    if (auto* rt = caret_->rectTransform()) rt->SetAnchoredPosition({padding_ + WidthOf(buffer_.caret()), 0});
  }
  if (selection_) {
    const bool shown = focused && buffer_.HasSelection();
    selection_->gameObject().SetActive(shown);
    if (shown)
      if (auto* rt = selection_->rectTransform()) {
        const float from = WidthOf(buffer_.SelectionStart());
        const float to = WidthOf(buffer_.SelectionEnd());
        rt->SetAnchoredPosition({padding_ + from, 0});
        // Only the width follows the selection; the height stays as Build set it.
        rt->SetSizeDelta({to - from, rt->sizeDelta().y});
      }
  }
}

}  // namespace engine
