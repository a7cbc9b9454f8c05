// The Yes/No/Help and OK/Cancel/Help dialogs are one dialog; a table holds what
// differs between them (labels, hot letters, the message's placement, the keys).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/mouse_calls.h"
#include "resedit/ui/windows.h"

namespace resedit::ui {
namespace {

constexpr int kBlack = 0, kGrey = 7, kBrightWhite = 15;
constexpr int kButtonHotColour = 3;
constexpr int kButtonRow = 12;
constexpr int kHotLetterRow = 13;
constexpr int kSplitLength = 35;
constexpr double kAnswerSeconds = 0.4;

enum Button { kAffirmative, kNegative, kHelp };

// col is the button's left side, so the label starts at col + 1, and hot_col must place the letter
// exactly over the label's own: "  Yes   " at 24 starts at 25 and has its Y at 27.
struct DialogButton {
  std::string_view label;
  int col;
  std::string_view hot_text;  // printed again in bright white on row 13
  int hot_col;
  int key;  // upper case
};

struct DialogKind {
  std::array<DialogButton, 3> buttons;  // affirmative, negative, help
  bool splits_message;                  // a long message takes rows 9 and 10
  bool s_is_yes;
};

constexpr DialogKind kYesNoHelp{{{{"  Yes   ", 24, "Y", 27, 'Y'},
                                  {"   No   ", 36, "N", 40, 'N'},
                                  {"  Help  ", 48, " H", 50, 'H'}}},
                                true,
                                true};
constexpr DialogKind kOkCancelHelp{{{{"   OK   ", 24, "O", 28, 'O'},
                                     {" Cancel ", 36, "C", 38, 'C'},
                                     {"  Help  ", 48, "H", 51, 'H'}}},
                                   false,
                                   false};

// In a dialog that splits, up to 35 characters stay on row 10. A longer text is cut at character
// 35, not at a word: 40 characters give 35 on row 9 and 5 on row 10. The second part is printed
// whole with 38 columns up to the box's right side, so such a message has to fit in 73 characters.
void DrawMessage(Console& c, const DialogKind& kind, std::string_view message) {
  SetColours(c, kBlack, kGrey);
  if (!kind.splits_message || message.size() <= std::size_t(kSplitLength))
    return PrintAt(c, 10, 24, message);
  PrintAt(c, 9, 23, message.substr(0, kSplitLength));
  PrintAt(c, 10, 23, message.substr(kSplitLength));
}

void DrawDialogButton(Console& c, const DialogButton& button, int state) {
  DrawButton(c, button.label, state, kButtonRow, button.col, kButtonHotColour);
}

// A button as the dialog shows it while waiting, its hot letter in bright white.
void DrawWaitingButton(Console& c, const DialogButton& button, int state) {
  DrawDialogButton(c, button, state);
  // The labels hold no "@", so the hot letter comes from this second write. It has to follow the
  // button, which would cover it.
  SetColours(c, kBrightWhite, kGrey);
  DrawAt(c, kHotLetterRow, button.hot_col, button.hot_text);
}

void DrawDialog(Console& c, const DialogKind& kind, std::string_view message) {
  SetColours(c, kBlack, kGrey);
  DrawDoubleBox(c, 8, 20, 15, 61);
  DrawMessage(c, kind, message);
  // The first button gets the default frame. The others pass -1 for the normal one, as 0 would
  // also turn their labels grey.
  for (int b = kAffirmative; b <= kHelp; ++b)
    DrawWaitingButton(c, kind.buttons[b], b == kAffirmative ? 1 : -1);
}

// The button under a left button held down on the buttons' rows, as its key.
int ClickedKey(const DialogKind& kind, const MouseTextState& mouse) {
  // A button covers ten columns, the 8 of its label and two sides: Yes takes 24 to 33 and No 36 to
  // 45, so a click on 34 gives 0, no key. This looks at the mouse button's state, not at a change,
  // so the key is reported for as long as it is held there.
  if (!mouse.left || mouse.row < kButtonRow || mouse.row > kButtonRow + 2) return 0;
  for (const DialogButton& button : kind.buttons)
    if (mouse.column >= button.col && mouse.column <= button.col + 9) return button.key;
  return 0;
}

bool SameMouse(const MouseTextState& a, const MouseTextState& b) {
  return a.left == b.left && a.right == b.right && a.row == b.row && a.column == b.column;
}

// State 3 rather than 2: 2 would bring the default frame back after its own pause, while 3 stays
// pressed until something else is drawn.
void Press(Console& c, const DialogButton& button) {
  DrawDialogButton(c, button, 3);
  Pause(c, kAnswerSeconds);
}

int Answer(Console& c, const DialogButton& button, int answer) {
  Press(c, button);
  return answer;
}

int RunDialog(Console& c, const DialogKind& kind, std::string_view message,
              std::string_view help_topic) {
  DrawDialog(c, kind, message);
  const auto& [yes, no, help] = kind.buttons;
  MouseTextState last = MouseTextStatus(c);
  for (;;) {
    std::optional<int> read = ReadKey(c);
    MouseTextState mouse = MouseTextStatus(c);
    int key = ClickedKey(kind, mouse);
    // A click outranks a key read in the same pass; that key is then dropped.
    if (!key && read) key = UpperKey(*read);
    // Compared before last is overwritten. A pass that brought something is followed by another at
    // once, since more may be queued; a pass without news waits at the end of the loop.
    bool news = read || !SameMouse(mouse, last);
    last = mouse;
    if (key == kKeyEsc) return kAnswerEsc;
    if (key == no.key) return Answer(c, no, kAnswerNo);
    if (key == yes.key || key == ' ' || key == kKeyEnter || (kind.s_is_yes && key == 'S'))
      return Answer(c, yes, kAnswerYes);
    if (key == help.key || key == kKeyF1) {
      Press(c, help);
      DrawWaitingButton(c, help, -1);
      ShowHelp(c, help_topic);
      // The mouse may have moved while the page was open, and without a fresh reading that would
      // count as news.
      last = MouseTextStatus(c);
      continue;
    }
    if (!news) AwaitInput(c);
  }
}

struct HelpPage {
  std::string_view topic;  // upper case
  std::vector<std::string> lines;
};

// Built at the first call and kept. The general page must stay last, because ShowHelp falls back
// on the last entry.
const std::vector<HelpPage>& HelpPages() {
  static const std::vector<HelpPage> pages{
      {"RESMSG1",
       {"A resource file keeps the pictures, sprites and sounds",
        "of a program. This program names no resource file, or", "the file it names is not there.",
        "Choose Yes to create one: you then type its name, such",
        "as GAME.RES. Your program still needs its own line",
        "RESOURCE \"NAME.RES\" (with that name) to find it.", "Press any key to go back."}},
      {"32KLIMIT",
       {"One item of a resource file holds at most 32,767 bytes.",
        "A longer picture or sound is cut off at that size, and",
        "its end is lost. To keep it whole, make it smaller (a",
        "smaller picture, a shorter sound) and add it again.", "Press any key to go back."}},
      {"ERR",
       {"This kind of resource cannot be made yet, or the",
        "resource file has no room for another entry.", "Press any key to go back."}},
      {"",
       {"Press the letter shown in white to choose a button, or",
        "click the button with the mouse. Esc leaves without", "an answer.",
        "Press any key to go back."}},
  };
  return pages;
}

}  // namespace

int YesNoHelpDialog(Console& c, std::string_view message, std::string_view help_topic) {
  return RunDialog(c, kYesNoHelp, message, help_topic);
}

int OkCancelHelpDialog(Console& c, std::string_view message, std::string_view help_topic) {
  return RunDialog(c, kOkCancelHelp, message, help_topic);
}

void ShowHelp(Console& c, std::string_view help_topic) {
  const std::vector<HelpPage>& pages = HelpPages();
  const HelpPage* page = &pages.back();
  for (const HelpPage& p : pages)
    if (common::EqualsUpper(help_topic, p.topic)) page = &p;
  constexpr int kCentred = 3, kStyleDouble = 2, kWhiteOnBlue = 0x1F;
  // Lines of one length, so that the centred box reads from the left like a page.
  std::size_t width = 0;
  for (const std::string& line : page->lines) width = std::max(width, line.size());
  std::vector<std::string> lines;
  // On the ERR page the widest line has 48 characters, so the closing one of 25 gets 23 blanks. No
  // line is longer than width, so the subtraction cannot wrap.
  for (const std::string& line : page->lines)
    lines.push_back(line + std::string(width - line.size(), ' '));
  int row = 0, col = 0;
  MessageBox(c, lines, "Help", 0, kCentred, row, col, kBrightWhite, kWhiteOnBlue, true,
             kStyleDouble);
}

}  // namespace resedit::ui
