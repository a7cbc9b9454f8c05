/*
 * Reads a line from the keyboard one key at a time, keeping the buffer and the screen in step. The
 * field after the prompt is blanked, then each key goes through a chain of tests whose order
 * matters: full field, refused character, Insert, Backspace with nothing typed, Esc, Enter. Only a
 * key that passes them edits the buffer.
 */
#include "interp/media/line_editor.h"

#include "interp/core/interpreter.h"
#include "interp/media/display.h"
#include "interp/media/sound.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace interp {
namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kInsertScan = 82;
constexpr int kTabWidth = 8;

void Beep(Interpreter& in) {
  Tone(in, 400, 0.5f);
}

void MoveLeft(Interpreter& in) {
  SetCursor(in, CursorRow(in), CursorColumn(in) - 1);
}

}  // namespace

std::string ReadLine(Interpreter& in, std::string_view prompt, int maximum,
                     std::string_view forbidden) {
  platform::Machine& m = in.machine;
  float row = CursorRow(in);
  float column = CursorColumn(in);
  SayText(in, prompt, 0);
  if (maximum > 0) ShowOnScreen(in, std::string(std::size_t(maximum), ' '));
  platform::video::SetCursorVisible(m, true);
  SetCursor(in, row, column + float(prompt.size()));
  std::string buffer;
  for (;;) {
    uint16_t key = platform::keyboard::WaitKeyOrEnd(m);
    uint8_t ascii = platform::keyboard::Ascii(key);
    // A full field drops other keys without a beep, Esc included. With a maximum of 0 this holds
    // from the first key; a negative one never matches.
    if (int(buffer.size()) == maximum && ascii != kBackspace && ascii != kEnter) continue;
    if (ascii != 0 && forbidden.find(char(ascii)) != std::string_view::npos) {
      Beep(in);
      continue;
    }
    if (ascii == 0 && platform::keyboard::Scan(key) == kInsertScan) {
      platform::video::SetCursorShape(m, 1, platform::video::CursorShape(m).end);
      continue;
    }
    if (ascii == kBackspace && buffer.empty()) {
      Beep(in);
      continue;
    }
    if (ascii == kEscape) return std::string();
    if (ascii == kEnter) {
      platform::video::SetCursorVisible(m, false);
      return buffer;
    }
    if (ascii == 0) continue;
    if (ascii == kTab) {
      // A tab goes in whole or not at all: with 3 characters typed and a maximum of 10, 3 + 8 is
      // too many.
      if (int(buffer.size()) + kTabWidth <= maximum) {
        buffer.append(kTabWidth, ' ');
        ShowOnScreen(in, std::string(kTabWidth, ' '));
      }
      continue;
    }
    if (ascii == kBackspace) {
      if (maximum > 0) {
        buffer.pop_back();
        MoveLeft(in);
        // The blank wipes the character but moves the cursor on, hence the second step left.
        ShowOnScreen(in, " ");
        MoveLeft(in);
      }
      continue;
    }
    buffer += char(ascii);
    if (maximum < 0) return buffer;
    ShowOnScreen(in, std::string(1, char(ascii)));
  }
}

}  // namespace interp
