/*
 * Checks text editing at three levels: the edit buffer alone, a text box on a canvas, and the same
 * box fed with SDL keyboard events. Text and edit keys are pushed into the world's TextEntry, and
 * in the next frame the focused box applies them to its buffer. Focus decides where input goes, so
 * a box must be tapped or focused before typing reaches it. Caret positions count bytes, while the
 * length limit counts characters.
 */
#include "engine/ui/TextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/app/SdlEventTranslator.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditBuffer.h"
#include "engine/ui/TextEntry.h"

namespace engine {
namespace {

using uitest::UiWorld;

// One edit and what the buffer holds after it: text, caret, anchor.
struct EditCase {
  const char* name;
  std::string start;
  // Byte offsets into start, not character counts: the end of "a\xc3\xa9" is 3. The caret is the
  // end that moves and may lie before or after the anchor.
  size_t caret, anchor;  // the selection before the edit (caret, anchor)
  std::function<void(TextEditBuffer&)> edit;
  std::string text;
  size_t caretAfter, anchorAfter;
};

TEST(TextEditBuffer, EditsAtTheCaretAndOverTheSelection) {
  // In each row the two numbers after the start text are caret and anchor, as are the last two.
  // With "abcd", caret 3 and anchor 1 select "bc"; inserting "X" gives "aXd" with both at 2, so
  // nothing stays selected.
  const std::vector<EditCase> cases = {
      {"typing at the end", "12", 2, 2, [](TextEditBuffer& b) { b.Insert("3"); }, "123", 3, 3},
      {"typing in the middle", "13", 1, 1, [](TextEditBuffer& b) { b.Insert("2"); }, "123", 2, 2},
      {"typing over a selection", "abcd", 3, 1, [](TextEditBuffer& b) { b.Insert("X"); }, "aXd", 2, 2},
      {"backspace", "123", 2, 2, [](TextEditBuffer& b) { b.Backspace(); }, "13", 1, 1},
      {"backspace at the start", "123", 0, 0, [](TextEditBuffer& b) { b.Backspace(); }, "123", 0, 0},
      {"backspace on a selection", "12345", 1, 4, [](TextEditBuffer& b) { b.Backspace(); }, "15", 1, 1},
      {"delete", "123", 1, 1, [](TextEditBuffer& b) { b.Delete(); }, "13", 1, 1},
      {"delete at the end", "123", 3, 3, [](TextEditBuffer& b) { b.Delete(); }, "123", 3, 3},
      {"left", "123", 2, 2, [](TextEditBuffer& b) { b.Left(false); }, "123", 1, 1},
      {"left collapses a selection to its start", "123", 3, 1, [](TextEditBuffer& b) { b.Left(false); },
       "123", 1, 1},
      {"shift left extends", "123", 2, 2, [](TextEditBuffer& b) { b.Left(true); }, "123", 1, 2},
      {"right collapses a selection to its end", "123", 1, 3, [](TextEditBuffer& b) { b.Right(false); },
       "123", 3, 3},
      {"shift right extends", "123", 0, 0, [](TextEditBuffer& b) { b.Right(true); }, "123", 1, 0},
      {"home", "123", 2, 2, [](TextEditBuffer& b) { b.Home(false); }, "123", 0, 0},
      {"shift end selects to the end", "123", 1, 1, [](TextEditBuffer& b) { b.End(true); }, "123", 3, 1},
      {"select all", "123", 1, 1, [](TextEditBuffer& b) { b.SelectAll(); }, "123", 3, 0},
      {"control characters are dropped", "", 0, 0, [](TextEditBuffer& b) { b.Insert("4\n2\t"); }, "42", 2, 2},
      // "é" is two bytes: the caret never stops inside it.
      {"backspace takes a whole character", "a\xc3\xa9", 3, 3, [](TextEditBuffer& b) { b.Backspace(); }, "a",
       1, 1},
      {"left steps over a whole character", "a\xc3\xa9", 3, 3, [](TextEditBuffer& b) { b.Left(false); },
       "a\xc3\xa9", 1, 1},
      {"a caret inside a character moves back", "a\xc3\xa9", 0, 0, [](TextEditBuffer& b) { b.SetCaret(2); },
       "a\xc3\xa9", 1, 1},
  };
  for (const EditCase& c : cases) {
    TextEditBuffer b;
    b.SetText(c.start);
    // The order matters: a plain SetCaret moves caret and anchor together, and the second call,
    // with true, moves the caret alone. Swapped, the selection would collapse onto the anchor's
    // position.
    b.SetCaret(c.anchor);
    b.SetCaret(c.caret, true);
    c.edit(b);
    EXPECT_EQ(b.text(), c.text) << c.name;
    EXPECT_EQ(b.caret(), c.caretAfter) << c.name;
    EXPECT_EQ(b.anchor(), c.anchorAfter) << c.name;
  }
}

TEST(TextEditBuffer, KeepsToItsLengthInCharacters) {
  TextEditBuffer b;
  b.SetMaxLength(4);
  b.Insert("12");
  b.Insert("\xc3\xa9\xc3\xa9\xc3\xa9");  // three two-byte characters: only two fit
  EXPECT_EQ(b.text(), "12\xc3\xa9\xc3\xa9");
  EXPECT_EQ(TextEditBuffer::CharacterCount(b.text()), 4u);
  // The selected text has to be removed before the limit is applied. The buffer is full, so
  // otherwise there would be no room for any of the new characters; this way four of the six fit.
  b.SelectAll();
  b.Insert("123456");
  EXPECT_EQ(b.text(), "1234");
}

class TextBoxTest : public ::testing::Test {
 protected:
  // Keep ui first: members are initialised in the order they are declared, and both box and entry
  // are made from it.
  UiWorld ui;
  TextBox* box = TextBox::Build(&ui.canvas->gameObject(), "Box", {400, 100}, {0, 200}, 48);
  TextEntry& entry = TextEntry::Of(ui.world);

  void Type(const std::string& text) {
    entry.PushText(text);
    ui.Frame();
  }
  GameObject* Part(const std::string& name) {
    for (int i = 0; i < box->transform().childCount(); ++i)
      if (box->transform().GetChild(i)->gameObject().name() == name)
        return &box->transform().GetChild(i)->gameObject();
    return nullptr;
  }
  void Key(EditKey key, bool shift = false) {
    entry.PushKey(key, shift);
    ui.Frame();
  }
};

TEST_F(TextBoxTest, ATapGivesItTheKeyboardAndTypingEditsIt) {
  std::vector<std::string> changes;
  box->onChanged = [&](const std::string& t) { changes.push_back(t); };
  // Not focused: the keyboard's events are not taken.
  Type("9");
  // The "9" is dropped, not held back: once the box has focus, the first change reported is "12",
  // not "912".
  EXPECT_EQ(box->text(), "");
  EXPECT_FALSE(entry.active());

  ui.Tap(ui.Screen({0, 200}));
  ASSERT_TRUE(box->IsFocused());
  Type("12");
  Type("3");
  // Left puts the caret between 2 and 3, Backspace then removes the 2, and the 9 goes in at the
  // same place: "123", "13", "193". Moving the caret reports no change, so five steps give four
  // entries.
  Key(EditKey::Left);
  Key(EditKey::Backspace);
  Type("9");
  EXPECT_EQ(box->text(), "193");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123", "13", "193"}));
  Key(EditKey::End);
  Key(EditKey::Left, true);
  Key(EditKey::Left, true);
  EXPECT_EQ(box->buffer().SelectedText(), "93");
  Key(EditKey::Delete);
  EXPECT_EQ(box->text(), "1");
}

TEST_F(TextBoxTest, TheCaretFollowsTheTextAndTheSelectionIsShown) {
  box->Focus();
  Type("1234");
  GameObject* caret = Part("Caret");
  ASSERT_NE(caret, nullptr);
  const float atEnd = caret->GetComponent<RectTransform>()->anchoredPosition().x;
  Key(EditKey::Home);
  const float atStart = caret->GetComponent<RectTransform>()->anchoredPosition().x;
  EXPECT_GT(atEnd, atStart + 40);
  // The caret blinks while the box has the keyboard.
  bool shown = false, hidden = false;
  // Collects both states over many frames instead of testing a given one, so the phase of the
  // blink does not matter. A full blink has to fit into these 90 frames.
  for (int i = 0; i < 90; ++i) {
    ui.Frame();
    (caret->activeSelf() ? shown : hidden) = true;
  }
  EXPECT_TRUE(shown && hidden);
  GameObject* selection = Part("Selection");
  ASSERT_NE(selection, nullptr);
  EXPECT_FALSE(selection->activeSelf());
  Key(EditKey::SelectAll);
  EXPECT_TRUE(selection->activeSelf());
  EXPECT_NEAR(selection->GetComponent<RectTransform>()->sizeDelta().x, atEnd - atStart, 1);
  box->Blur();
  ui.Frame();
  EXPECT_FALSE(caret->activeSelf());
  EXPECT_FALSE(selection->activeSelf());
}

TEST_F(TextBoxTest, CutCopyAndPasteGoThroughTheClipboard) {
  box->Focus();
  Type("level 12");
  Key(EditKey::SelectAll);
  Key(EditKey::Copy);
  EXPECT_EQ(entry.ReadClipboard(), "level 12");
  // End drops the selection, whose anchor SelectAll had put at 0. From there two shifted Lefts
  // would mark "level " instead of "12".
  Key(EditKey::End);
  Key(EditKey::Left, true);
  Key(EditKey::Left, true);
  Key(EditKey::Cut);
  EXPECT_EQ(box->text(), "level ");
  EXPECT_EQ(entry.ReadClipboard(), "12");
  Key(EditKey::Home);
  Key(EditKey::Paste);
  EXPECT_EQ(box->text(), "12level ");
}

TEST_F(TextBoxTest, EnterSubmitsAndLetsTheKeyboardGo) {
  std::string submitted;
  box->onSubmit = [&](const std::string& t) { submitted = t; };
  box->Focus();
  Type("7");
  Key(EditKey::Enter);
  EXPECT_EQ(submitted, "7");
  EXPECT_FALSE(box->IsFocused());
  EXPECT_FALSE(entry.active());
  Type("8");
  EXPECT_EQ(box->text(), "7");
}

TEST_F(TextBoxTest, OnlyOneBoxHasTheKeyboardAndAGoneBoxLetsItGo) {
  TextBox* other = TextBox::Build(&ui.canvas->gameObject(), "Other", {400, 100}, {0, -200}, 48);
  box->Focus();
  Type("1");
  ui.Tap(ui.Screen({0, -200}));
  EXPECT_TRUE(other->IsFocused());
  EXPECT_FALSE(box->IsFocused());
  Type("2");
  EXPECT_EQ(box->text(), "1");
  EXPECT_EQ(other->text(), "2");
  ui.world.scene().Destroy(&other->gameObject());
  ui.Frame();
  EXPECT_FALSE(entry.active());
  // A hidden box lets go as well.
  box->Focus();
  // No frame runs before the check, so the keyboard must be let go within SetActive itself.
  box->gameObject().SetActive(false);
  EXPECT_FALSE(entry.active());
}

TEST_F(TextBoxTest, AnEmptyBoxShowsItsPlaceholderGreyed) {
  box->SetPlaceholder("no.");
  box->SetText("");
  ui.Frame();
  EXPECT_EQ(box->label()->text(), "no.");
  EXPECT_LT(box->label()->color().a, 1.0f);
  // The label is read without a frame in between, so SetText has to update both its text and its
  // opacity at once.
  box->SetText("5");
  EXPECT_EQ(box->label()->text(), "5");
  EXPECT_EQ(box->label()->color().a, 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  // Only Backspace and Escape get a real scancode. A test that relies on the scancode of another
  // key has to add it here.
  e.key.keysym.scancode = sym == SDLK_BACKSPACE ? SDL_SCANCODE_BACKSPACE
                          : sym == SDLK_ESCAPE  ? SDL_SCANCODE_ESCAPE
                                                : SDL_SCANCODE_UNKNOWN;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event TextInput(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}

TEST_F(TextBoxTest, TheDesktopKeyboardEditsAFocusedBoxAndBackspaceIsNoBackPress) {
  SdlEventTranslator events(ui.world);
  // Unfocused, Backspace is the back key and typed text goes nowhere.
  events.Handle(TextInput("5"));
  events.Handle(KeyDown(SDLK_BACKSPACE));
  ui.Frame();
  EXPECT_EQ(ui.input->backPressesThisFrame(), 1);
  EXPECT_EQ(box->text(), "");

  box->Focus();
  // All of this is handled in one frame, so text and keys must keep their common order. "12" loses
  // its 2 and gains a 3, giving "13"; Left and a shifted Left select the "1", which is copied and
  // pasted at the end: "131".
  events.Handle(TextInput("12"));
  events.Handle(KeyDown(SDLK_BACKSPACE));
  events.Handle(TextInput("3"));
  events.Handle(KeyDown(SDLK_LEFT));
  events.Handle(KeyDown(SDLK_LEFT, KMOD_LSHIFT));
  events.Handle(KeyDown(SDLK_c, KMOD_LCTRL));
  events.Handle(KeyDown(SDLK_END));
  events.Handle(KeyDown(SDLK_v, KMOD_LCTRL));
  ui.Frame();
  EXPECT_EQ(ui.input->backPressesThisFrame(), 0);
  EXPECT_EQ(box->text(), "131");
  // Escape still goes back.
  events.Handle(KeyDown(SDLK_ESCAPE));
  ui.Frame();
  EXPECT_EQ(ui.input->backPressesThisFrame(), 1);
}

}  // namespace
}  // namespace engine
