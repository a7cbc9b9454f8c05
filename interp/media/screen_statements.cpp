/*
 * Carries out USE and ERASE by changing the display state that the interpreter holds, and switches
 * the mouse pointer. USE either changes the screen mode and is done, or stores a colour; in text
 * mode a stored colour is then checked and handed to the display as well. ERASE clears whichever
 * screen is active and sends the text position home.
 */
#include "interp/media/screen_statements.h"

#include <cstring>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"
#include "interp/media/display.h"
#include "platform/mouse.h"

namespace interp {
namespace {

// In text mode the colours are the text attribute, which holds only these.
void ApplyTextColours(Interpreter& in, std::string_view statement) {
  // Both colours are checked, not just the one USE has changed, since they are applied together.
  const DisplayState& d = in.display;
  if (d.foreground_colour < 0 || d.foreground_colour > 31 || d.background_colour < 0 ||
      d.background_colour > 15) {
    IllegalFunctionCall(
        in, std::string(statement) + " (text colours are 0 to 31, backgrounds 0 to 15)");
  }
  SetTextColours(in, d.foreground_colour, d.background_colour);
}

}  // namespace

void UseStatement(Interpreter& in, std::string_view argument) {
  std::string a = common::UpperCase(common::Trim(argument));
  DisplayState& d = in.display;
  if (a == "VGA") return EnterGraphicsMode(in);
  if (a == "TEXT") return ReturnToTextMode(in);
  if (a == "0") {
    d.foreground_colour = 0;
  } else if (a.compare(0, 10, "BACKGROUND") == 0) {
    d.background_colour =
        common::RoundToInt(EvaluateNumericExpression(in, std::string_view(a).substr(10)));
    int b = d.background_colour;
    if (in.warnings.enabled && !d.vga_mode && b >= 8 && b <= 15) {
      // The second number is the low three bits of the colour: 12 gives 4.
      Warn(in, Trap::Background, std::to_string(b), std::to_string(b & 7));
    }
  } else {
    d.foreground_colour = common::RoundToInt(EvaluateNumericExpression(in, a));
  }
  // In VGA mode the colour is only stored, without a range check here.
  if (!d.vga_mode) ApplyTextColours(in, "USE " + a);
}

void EraseStatement(Interpreter& in, std::string_view argument) {
  std::string a = common::UpperCase(common::Trim(argument));
  if (a == "SCREEN") {
    if (in.display.vga_mode) {
      std::memset(in.machine.memory.At(platform::kVgaWindow), 0, platform::kVgaVisibleBytes);
      // The window is cleared by a direct memory write, so the change is flagged by hand.
      in.machine.video.dirty = true;
    } else {
      ClearTextScreen(in);
    }
    // Rows and columns count from 1, and both modes start again at the top left.
    in.display.text_row = 1;
    in.display.text_column = 1;
  } else if (a == "MOUSE") {
    MouseHide(in);
  } else {
    ReportError(in, kErrorFunctionNotFound, in.current_line);
  }
}

void MouseShow(Interpreter& in) {
  platform::mouse::Show(in.machine);
}

void MouseHide(Interpreter& in) {
  platform::mouse::Hide(in.machine);
}

}  // namespace interp
