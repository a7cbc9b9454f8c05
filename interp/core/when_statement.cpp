/*
 * Registers WHEN handlers: the statement is cut into a condition and an action, which are stored
 * as blank-padded fields in the interpreter's table.
 */
#include <string>

#include "common/cp437.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/core/statements.h"
#include "interp/diag/error_numbers.h"

namespace interp {
namespace {

// Longer text is cut at kFieldLength.
std::string FixedField(std::string_view text) {
  std::string field(text.substr(0, WhenTable::kFieldLength));
  field.resize(WhenTable::kFieldLength, ' ');
  return field;
}

}  // namespace

// WHEN condition DO statement: the statement runs before every later statement
// for as long as the condition holds.
void WhenStatement(Interpreter& in, std::string_view s, std::string_view u) {
  std::string_view rest = common::TrimLeft(s.substr(4));
  std::string_view r = common::TrimLeft(u.substr(4));
  // The position is found in the upper-cased text but used on the original, so both must have
  // equal lengths. In "X=1 DO SAY X" it is 3: the condition is "X=1 " and the action starts at 7.
  std::size_t p = r.find(" DO ");
  if (p == std::string_view::npos) {
    ReportError(in, kErrorMissingParameters, in.current_line);
    return;
  }
  std::string condition = FixedField(rest.substr(0, p + 1));
  std::string action = ShortenKeywords(in, rest.substr(p + 4));
  PreprocessLine(in, action, 0);
  WhenTable& t = in.when;
  ++t.count;
  in.quick_above = Interpreter::kEveryStatement;
  t.handlers.push_back({std::move(condition), FixedField(action)});
}

}  // namespace interp
