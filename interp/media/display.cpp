// Text output. The text screen is the virtual PC's own (video memory at B800h);
// everything shown also goes to the plain stream, each new line as one line end.
#include "interp/media/display.h"

#include "common/graphics_kit.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "platform/stream.h"
#include "platform/video.h"

namespace interp {
namespace {

// VGA-mode text: 8 x 8 glyphs at (8 x column, 8 x row), no scrolling.
void DrawAtTextCursor(Interpreter& in, std::string_view text) {
  DisplayState& d = in.display;
  common::DrawText(in.machine, in.kit, 8 * d.text_column, 8 * d.text_row, text, d.foreground_colour,
                   8, 5, d.background_colour);
}

void ShowPart(Interpreter& in, std::string_view text, float new_line) {
  platform::Machine& m = in.machine;
  DisplayState& d = in.display;
  platform::stream::Write(m, text);
  if (d.vga_mode) {
    DrawAtTextCursor(in, text);
    if (new_line > 0) {
      ++d.text_row;
      d.text_column = 1;
      platform::stream::NewLine(m);
    } else {
      d.text_column += int64_t(text.size());
    }
    return;
  }
  platform::video::WriteText(m, text, d.text_attribute);
  if (new_line != 0) {
    platform::video::NewLine(m, d.text_attribute);
    platform::stream::NewLine(m);
  }
}

}  // namespace

// Each carriage return ends a line; once the text holds one, its last part ends
// with a line too, whatever the caller asked.
void SayText(Interpreter& in, std::string_view text, float new_line) {
  std::size_t cr = text.find('\r');
  if (cr == std::string_view::npos) {
    ShowPart(in, text, new_line);
    return;
  }
  while (cr != std::string_view::npos) {
    // Each line may scroll the screen: a text of many lines is a long statement.
    platform::PassTick(in.machine);
    ShowPart(in, text.substr(0, cr), 1);
    text.remove_prefix(cr + 1);
    if (text.empty()) return;
    cr = text.find('\r');
  }
  ShowPart(in, text, 1);
}

void StartOwnLine(Interpreter& in) {
  if (CursorColumn(in) > 1) SayText(in, "", 1);
}

void ShowOnScreen(Interpreter& in, std::string_view text) {
  if (in.display.vga_mode) {
    DrawAtTextCursor(in, text);
    in.display.text_column += int64_t(text.size());
    return;
  }
  platform::video::WriteText(in.machine, text, in.display.text_attribute);
}

// The trace goes to the text console whichever mode is shown.
void ConsolePrint(Interpreter& in, std::string_view text, bool new_line) {
  platform::Machine& m = in.machine;
  platform::video::WriteText(m, text, in.display.text_attribute);
  platform::stream::Write(m, text);
  if (new_line) {
    platform::video::NewLine(m, in.display.text_attribute);
    platform::stream::NewLine(m);
  }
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
  common::SetTextMode(in.machine);
}

void EnterGraphicsMode(Interpreter& in) {
  ClearTextScreen(in);
  in.display.vga_mode = 1;
  common::SetGraphicsMode(in.machine);
}

}  // namespace interp
