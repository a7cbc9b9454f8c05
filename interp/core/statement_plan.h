// What the executor decides from a statement's text alone: which row of the
// dispatch table takes it and, for an assignment, its parts. Made once per text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr/plans.h"

namespace interp {

struct AssignmentPlan {
  // The procedure that runs it, chosen with the plan: a numeric variable and an
  // element of a legal name each have one that tests neither.
  void (*run)(Interpreter& in, AssignmentPlan& plan) = nullptr;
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

// PRETEND TO name(arguments): what the call's text decides, and, for the HOW TO
// table of one version, the subprograms it runs with the variables their parameters
// bind and the argument each takes.
struct CallPlan {
  std::string name;  // upper case, before "("
  std::string args;  // the arguments as written, each followed by a comma
  struct Binding {
    bool is_string = false;
    std::string parameter;  // as the header writes it, leading blanks removed
    std::string upper;      // trimmed, upper case
    std::string argument;   // the argument's text
    std::shared_ptr<NumericPlan> numeric;
    int index = 0;  // the numeric variable's table index once it exists
  };
  struct Callee {
    int number = 0;
    std::vector<Binding> bindings;
  };
  uint64_t table_version = 0;  // of the HOW TO table the callees were found in
  std::vector<Callee> callees;
};

struct StatementPlan {
  using Procedure = void (*)(Interpreter& in, StatementPlan& plan);
  std::string text;    // the statement as written
  std::string upper;   // the statement upper-cased, as the dispatch table tests it
  int row = -1;        // the first row that matches by text before the past-the-end row
  int later_row = -1;  // the first after it
  // What runs the statement, chosen with the plan: the row's handler when the row
  // is one of the first, else the choice made with the past-the-end test.
  Procedure run = nullptr;
  std::unique_ptr<AssignmentPlan> assignment;
  std::unique_ptr<CallPlan> call;  // PRETEND TO, made at its first run
  // IF [NOT ]condition: the condition, made at its first run.
  std::shared_ptr<ConditionPlan> condition;
  bool negated = false;
  // Under --warn, what the statement's own words show (warnings.h): `run` reports
  // them, then runs the row's procedure.
  std::vector<TrapNote> traps;
};

AssignmentPlan CompileAssignment(Interpreter& in, std::string_view s);
inline void RunAssignment(Interpreter& in, AssignmentPlan& plan) {
  plan.run(in, plan);
}

}  // namespace interp
