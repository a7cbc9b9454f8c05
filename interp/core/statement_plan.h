// What the executor decides from a statement's text alone: which row of the
// dispatch table takes it and, for an assignment, its parts. Made once per text.
#pragma once

#include <memory>
#include <string>

#include "interp/expr/plans.h"

namespace interp {

struct AssignmentPlan {
  bool name_is_illegal = false;
  bool is_string = false;
  std::string name;        // trimmed, as written
  std::string upper_name;  // trimmed, upper case
  std::string expression;
  std::shared_ptr<ArrayRefPlan> element;  // a numeric name with "(": an array element
  std::shared_ptr<NumericPlan> numeric;
  std::shared_ptr<StringPlan> text;
  int index = 0;  // the variable's table index once it exists
  // name$ = name$ + ...: the rest can join the variable's text where it stands.
  bool appends_to_itself = false;
};

struct StatementPlan {
  std::string text;   // the statement as written
  std::string upper;  // U
  int row = -1;       // the first row that matches by text before the past-the-end row
  int later_row = -1; // the first after it
  std::unique_ptr<AssignmentPlan> assignment;
};

AssignmentPlan CompileAssignment(Interpreter& in, std::string_view s);
void RunAssignment(Interpreter& in, AssignmentPlan& plan);

}  // namespace interp
