/*
 * Edits a UTF-8 string through a caret and an anchor held as byte offsets. Moves go through
 * MoveTo, and steps of one character find their target with the boundary helpers, so an edit does
 * not split a character. Typing and deleting act on the selection first and leave caret and anchor
 * equal.
 */
#include "engine/ui/TextEditBuffer.h"

namespace engine {

namespace {
// UTF-8 bytes after the first of a character have 10 as their top two bits, so counting the other
// bytes counts characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t TextEditBuffer::CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if (!IsContinuation(c)) ++n;
  return n;
}

// The length limit and control character filter belong to Insert and are not applied here.
void TextEditBuffer::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = anchor_ = text_.size();
}

std::string TextEditBuffer::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

// In a one-byte character followed by a two-byte one, offset 3 steps to 2, a continuation byte,
// and then to 1.
size_t TextEditBuffer::PreviousBoundary(size_t at) const {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(static_cast<unsigned char>(text_[at]))) --at;
  return at;
}

size_t TextEditBuffer::NextBoundary(size_t at) const {
  if (at >= text_.size()) return text_.size();
  ++at;
  while (at < text_.size() && IsContinuation(static_cast<unsigned char>(text_[at]))) ++at;
  return at;
}

void TextEditBuffer::MoveTo(size_t at, bool extend) {
  caret_ = at;
  // Leaving the anchor behind is what creates or grows a selection.
  if (!extend) anchor_ = at;
}

void TextEditBuffer::EraseSelection() {
  if (!HasSelection()) return;
  const size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  caret_ = anchor_ = start;
}

void TextEditBuffer::Insert(std::string_view utf8) {
  std::string clean;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and multi-byte
  // characters would be lost.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  // Done before counting, so replaced characters free their room: with a limit of 5 and 3 of 5
  // characters selected, 3 new ones fit.
  EraseSelection();
  if (maxLength_ > 0) {
    // Text already over the limit gives 0, where a plain subtraction would wrap around.
    const size_t room = maxLength_ > CharacterCount(text_) ? maxLength_ - CharacterCount(text_) : 0;
    // Cut on a character boundary: keep the first `room` characters.
    size_t end = 0, kept = 0;
    while (end < clean.size() && kept < room) {
      ++end;
      while (end < clean.size() && IsContinuation(static_cast<unsigned char>(clean[end]))) ++end;
      ++kept;
    }
    clean.resize(end);
  }
  text_.insert(caret_, clean);
  caret_ += clean.size();
  anchor_ = caret_;
}

void TextEditBuffer::Backspace() {
  if (HasSelection()) return EraseSelection();
  // At the start of the text this equals the caret, and nothing is erased.
  const size_t from = PreviousBoundary(caret_);
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
}

void TextEditBuffer::Delete() {
  if (HasSelection()) return EraseSelection();
  const size_t to = NextBoundary(caret_);
  text_.erase(caret_, to - caret_);
  anchor_ = caret_;
}

void TextEditBuffer::Left(bool extend) {
  // Without shift, a selection collapses to its start.
  if (!extend && HasSelection()) return MoveTo(SelectionStart(), false);
  MoveTo(PreviousBoundary(caret_), extend);
}

void TextEditBuffer::Right(bool extend) {
  if (!extend && HasSelection()) return MoveTo(SelectionEnd(), false);
  MoveTo(NextBoundary(caret_), extend);
}

void TextEditBuffer::Home(bool extend) { MoveTo(0, extend); }
void TextEditBuffer::End(bool extend) { MoveTo(text_.size(), extend); }

void TextEditBuffer::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TextEditBuffer::SetCaret(size_t at, bool extend) {
  if (at > text_.size()) at = text_.size();
  while (at > 0 && at < text_.size() && IsContinuation(static_cast<unsigned char>(text_[at]))) --at;
  MoveTo(at, extend);
}

std::string TextEditBuffer::CutSelection() {
  // Copied first, because erasing collapses the selection.
  std::string cut = SelectedText();
  EraseSelection();
  return cut;
}

}  // namespace engine
