// Text output. The text screen is the virtual PC's own (video memory at B800h);
// everything shown also goes to the plain stream, each new line as one line end.
#include "interp/media/display.h"

#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "platform/stream.h"
#include "platform/video.h"

namespace interp {
namespace {

void ShowPart(Interpreter& in, std::string_view text, bool new_line) {
  platform::Machine& m = in.machine;
  platform::video::WriteText(m, text, in.display.text_attribute);
  platform::stream::Write(m, text);
  if (new_line) {
    platform::video::NewLine(m, in.display.text_attribute);
    platform::stream::NewLine(m);
  }
}

}  // namespace

// Each carriage return ends a line; once the text holds one, its last part ends
// with a line too, whatever the caller asked.
void SayText(Interpreter& in, std::string_view text, float new_line) {
  std::size_t cr = text.find('\r');
  if (cr == std::string_view::npos) {
    ShowPart(in, text, new_line != 0);
    return;
  }
  while (cr != std::string_view::npos) {
    ShowPart(in, text.substr(0, cr), true);
    text.remove_prefix(cr + 1);
    if (text.empty()) return;
    cr = text.find('\r');
  }
  ShowPart(in, text, true);
}

void ShowOnScreen(Interpreter& in, std::string_view text) {
  platform::video::WriteText(in.machine, text, in.display.text_attribute);
}

void ConsolePrint(Interpreter& in, std::string_view text, bool new_line) {
  ShowPart(in, text, new_line);
}

float CursorRow(Interpreter& in) {
  if (in.display.vga_mode) return float(in.display.text_row);
  return float(platform::video::Cursor(in.machine).row + 1);
}

float CursorColumn(Interpreter& in) {
  if (in.display.vga_mode) return float(in.display.text_column);
  return float(platform::video::Cursor(in.machine).column + 1);
}

void SetCursor(Interpreter& in, float row, float column) {
  int r = common::RoundToInt(row);
  int c = common::RoundToInt(column);
  if (in.display.vga_mode) {
    in.display.text_row = r;
    in.display.text_column = c;
    return;
  }
  platform::video::SetCursor(in.machine, r - 1, c - 1);
}

void SetTextColours(Interpreter& in, int foreground, int background) {
  in.display.text_attribute =
      uint8_t(((foreground & 0x10) << 3) | ((background & 0x07) << 4) | (foreground & 0x0F));
}

void ClearTextScreen(Interpreter& in) {
  platform::video::ClearText(in.machine, in.display.text_attribute);
}

void ReturnToTextMode(Interpreter& in) {
  ClearTextScreen(in);
  in.display.vga_mode = 0;
  platform::video::SetTextMode(in.machine);
}

}  // namespace interp
