#include "interp/diag/immediate_mode.h"

#include <string>

#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/media/display.h"
#include "interp/media/line_editor.h"
#include "platform/keyboard.h"

namespace interp {
namespace {

constexpr int kLineLength = 75;
constexpr int kRecallKey = 3;  // F3 gives back the last line entered

std::string PromptAndRead(Interpreter& in) {
  --in.display.text_row;
  --in.display.text_column;
  SayText(in, ": ", 0);
  return ReadLine(in, "", kLineLength, "");
}

}  // namespace

void ImmediateMode(Interpreter& in) {
  in.settings.immediate_mode_flag = 1;
  SayText(in, "Quillmark is now in Immediate mode. Type END to return to the system", 1);
  // A line ending in "_" goes on with the next line typed, at the same prompt.
  auto next_typed = [&in] {
    SayText(in, "", 1);
    return PromptAndRead(in);
  };
  for (;;) {
    std::string line = PromptAndRead(in);
    PreprocessTypedLine(in, line, next_typed);
    SayText(in, "", 1);
    if (line.empty()) continue;
    platform::keyboard::SetFunctionKeyText(in.machine, kRecallKey, line);
    ExecuteStatement(in, line);
  }
}

}  // namespace interp
