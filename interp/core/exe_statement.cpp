// EXE code: the bytes after "EXE " run on the virtual PC's 8086 as a far procedure,
// with the array stack as their data segment. Code that does not return within the
// processor's budget, or that faults, is error 9 for the line; the run goes on.
#include "interp/core/interpreter.h"
#include "interp/core/statements.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "platform/bit_cast.h"
#include "platform/cpu/processor.h"
#include "platform/video.h"

namespace interp {
namespace {

// Variable i's 4-byte value at offset 4 x i of the variable segment, where the code
// of MOV DX,name reads it.
void CopyVariablesIn(Interpreter& in) {
  const NumericVariableTable& t = in.variables.numeric;
  for (int i = 1; i <= t.count; ++i) {
    in.machine.memory.Write32(platform::kVariableSegment + 4 * uint32_t(i),
                              platform::BitCast<uint32_t>(t.values[std::size_t(i)]));
  }
}

}  // namespace

void ExeStatement(Interpreter& in, std::string_view s) {
  using platform::cpu::CallEnd;
  std::string_view code = s.size() > 4 ? s.substr(4) : std::string_view();
  CopyVariablesIn(in);
  uint8_t mode = platform::video::Mode(in.machine);
  CallEnd end = platform::cpu::CallFar(in.machine, code, platform::kArrayStackSeg);
  // The interpreter follows a display mode that the code set.
  uint8_t now = platform::video::Mode(in.machine);
  if (now != mode) in.display.vga_mode = now == platform::video::kModeGraphics ? 1 : 0;
  // Element access never leaves the array stack, so no segment is to be set back.
  if (end == CallEnd::Returned) return;
  if (end == CallEnd::ProgramEnded) EndOfRun(in);
  ReportError(in, kErrorIllegalFunctionCall, in.current_line);
}

}  // namespace interp
