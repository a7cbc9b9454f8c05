#include "interp/diag/end_of_run.h"

#include "interp/core/interpreter.h"
#include "interp/diag/ide_files.h"
#include "interp/expr/array_stack.h"
#include "interp/media/display.h"
#include "platform/dumps.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace interp {

void EndInterpreter(Interpreter&, int status) {
  throw platform::ProcessEnd{status};
}

// The close of every normal run: the screen back in order and, unless the run is
// silent, a key to finish.
void CloseRun(Interpreter& in) {
  platform::Machine& m = in.machine;
  m.on_break = nullptr;  // a second Ctrl+Break just ends the run
  platform::dumps::WriteFinalDumps(m);
  if (in.settings.ide_mode) WriteVariableSwapFile(in);
  ReleaseArrayStack(in);
  platform::mouse::Hide(m);
  if (!in.settings.silent_mode && !in.settings.bound_program_mode) {
    SetCursor(in, in.display.vga_mode ? 23 : 25, 1);
    SetTextColours(in, 7, 0);
    in.display.foreground_colour = 7;
    in.display.background_colour = 0;
    SayText(in, "", 1);
    SayText(in, "Press any key to continue...     ", 0);
    platform::keyboard::WaitKey(m);  // input at its end counts as the key
    m.closing_wait_done = true;
    SayText(in, "", 1);
  }
  if (in.display.vga_mode) ReturnToTextMode(in);
  SayText(in, "", 1);
}

void EndOfRun(Interpreter& in) {
  CloseRun(in);
  EndInterpreter(in, platform::kExitNormal);
}

}  // namespace interp
