#include <string>

#include "common/cp437.h"
#include "interp/core/interpreter.h"
#include "interp/core/statements.h"
#include "interp/diag/error_numbers.h"

namespace interp {

// SKIP TO label: the run goes on after the label's HERE IS line.
void JumpToLabel(Interpreter& in, std::string_view label) {
  if (in.labels.count == 0) {
    ReportError(in, kErrorLabelNotFound, in.current_line);
    return;
  }
  in.context.in_how_to = 0;
  // A WHEN action keeps the blanks of its fixed field after the label.
  std::string name = common::UpperCase(common::TrimRight(label));
  for (int i = 1; i <= in.labels.count; ++i) {
    platform::PassTick(in.machine);  // labels made while the program runs have no bound
    if (in.labels.labels[std::size_t(i)].name == name) {
      in.current_line = in.labels.labels[std::size_t(i)].target_line - 1;
      return;
    }
  }
  ReportError(in, kErrorLabelNotFound, in.current_line);
}

}  // namespace interp
