// The record of one QMARK run: every table of the interpreter, and the virtual PC
// it runs on. Procedures take it first. Only the subsystems' records are included
// here (the *_state.h headers); a subsystem's procedures are declared in its own
// header, which only the files that call them include, so changing one rebuilds those.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "common/kit_state.h"
#include "interp/core/line_plans.h"
#include "interp/core/line_store.h"
#include "interp/core/run_state.h"
#include "interp/core/scratch.h"
#include "interp/diag/error_reporter.h"
#include "interp/diag/warnings.h"
#include "interp/expr/array_stack_state.h"
#include "interp/expr/plans.h"
#include "interp/expr/variable_store_state.h"
#include "interp/media/display_state.h"
#include "interp/media/music_state.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace interp {

// What the program's one data file is open for.
enum class DataFileMode : uint8_t { Closed, Writing, Reading };

struct Interpreter {
  explicit Interpreter(platform::Machine& m)
      : machine(m), quick_above(m.clock.virtual_time ? kEveryStatement : 1) {}

  platform::Machine& machine;
  Settings settings;
  LineStore lines;
  HowToTable how_to;
  LabelTable labels;
  HowToContext context;
  WhenTable when;
  WordList words;
  HotSpotTable hot_spots;
  VariableStore variables;
  ArrayStack array_stack;
  DisplayState display;
  common::KitState kit;
  int kit_circle_count = 1001;  // numbered circles drawn (counted, never used)
  MusicState music;
  ErrorReporterState errors;
  WarningState warnings;
  std::string resource_file_name;

  int current_line = 0;
  int loop_break = 0;
  int when_busy = 0;
  // A statement takes the quick way while the poll countdown is above this: 1, or
  // kEveryStatement once something must happen before every statement (the virtual
  // clock, a WHEN handler, TRACE). None of them is ever turned off during a run, so
  // the usual path makes the one test it makes for the poll.
  static constexpr int kEveryStatement = std::numeric_limits<int>::max();
  int quick_above;

  // The program's one data file.
  DataFileMode data_file_mode = DataFileMode::Closed;
  platform::dos::File data_file;
  std::string data_file_name;

  ExpressionPlans plans;
  LinePlans line_plans;
  ScratchPool scratch;
};

// Programs can nest statements and expressions without bound: the run ends with a
// message before the stack runs out.
inline void GuardStack(Interpreter& in) {
  if (platform::StackLow(in.machine.stack)) {
    in.machine.stack.lowest = 0;  // the message itself needs some room
    FatalError(in, "Statements or expressions nested too deeply");
  }
}

}  // namespace interp
