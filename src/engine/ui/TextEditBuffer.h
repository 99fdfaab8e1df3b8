#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The text of an edit box with its caret and selection, in bytes of UTF-8 that always fall on
// character boundaries. The selection runs between the anchor and the caret; with no selection they
// are equal. Pure: no UI, so every edit is easy to check.
class TextEditBuffer {
 public:
  const std::string& text() const { return text_; }
  // Replaces everything; the caret goes to the end.
  void SetText(std::string text);
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::string SelectedText() const;

  // At most this many characters (0: no limit); typing past it is dropped.
  void SetMaxLength(size_t characters) { maxLength_ = characters; }

  // Types text over the selection (control characters are dropped, a line break ends nothing here).
  void Insert(std::string_view utf8);
  void Backspace();
  void Delete();
  void Left(bool extend);
  void Right(bool extend);
  void Home(bool extend);
  void End(bool extend);
  void SelectAll();
  // Puts the caret at a byte offset (moved back onto a character boundary).
  void SetCaret(size_t at, bool extend = false);
  // Removes the selection and gives what it held.
  std::string CutSelection();

  static size_t CharacterCount(std::string_view utf8);

 private:
  void EraseSelection();
  size_t PreviousBoundary(size_t at) const;
  size_t NextBoundary(size_t at) const;
  void MoveTo(size_t at, bool extend);

  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  size_t maxLength_ = 0;
};

}  // namespace engine
