// Numeric terms: functions, array elements, named values and variables. Which rule
// a term falls under is decided once per text; the scanner passes terms in upper case.
#include <cmath>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/array_stack.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/video.h"

namespace interp {

// Counts parentheses so that an operator matters only at depth 0: "A+1" gives true, "SIN(A+1)"
// gives false. Square brackets and the scanner's subtraction mark count as operators too.
bool TermRescansItself(std::string_view t) {
  int depth = 0;
  for (char c : t) {
    switch (c) {
      case '(':
        ++depth;
        break;
      case ')':
        --depth;
        break;
      case '[':
      case ']':
      case '*':
      case '=':
      case '-':
      case '+':
      case '^':
      case '%':
      case '>':
      case '<':
      case '~':
      case '/':
      case kSubtractionMark:
        if (depth == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// Bit 0 of the button state is the left button and bit 1 the right. The values fill MouseReading
// in declaration order, so right comes before left and y before x.
MouseReading ReadMousePixels(Interpreter& in) {
  platform::mouse::Status st = platform::mouse::Query(in.machine);
  return MouseReading{(st.buttons & 2) ? 1 : 0, (st.buttons & 1) ? 1 : 0, st.y, st.x};
}

// Cells are 8 pixels wide and high, counted from 1: pixel 7 is in cell 1, pixel 8 in cell 2.
MouseReading ReadMouseCells(Interpreter& in) {
  MouseReading r = ReadMousePixels(in);
  r.row_or_y = r.row_or_y / 8 + 1;
  r.column_or_x = r.column_or_x / 8 + 1;
  return r;
}

namespace {

using Kind = TermPlan::Kind;

enum Named : int {
  kTimer,
  kUp,
  kDown,
  kLeft,
  kRight,
  kEsc,
  kRow,
  kCol,
  kRandom,
  kKey,
  kMouseCol,
  kMouseRow,
  kMouseX,
  kMouseY,
  kMouseLeft,
  kMouseRight,
  kHockey,
  kEof,
};

struct NamedValue {
  std::string_view name;
  Named id;
};

constexpr NamedValue kNamedValues[] = {
    {"TIMER", kTimer},
    {"UP", kUp},
    {"DOWN", kDown},
    {"LEFT", kLeft},
    {"RIGHT", kRight},
    {"ESC", kEsc},
    {"ROW", kRow},
    {"COL", kCol},
    {"RANDOM", kRandom},
    {"KEY", kKey},
    {"MOUSECOL", kMouseCol},
    {"MOUSEROW", kMouseRow},
    {"MOUSEX", kMouseX},
    {"MOUSEY", kMouseY},
    {"MOUSELEFT", kMouseLeft},
    {"MOUSERIGHT", kMouseRight},
    {"HOCKEY", kHockey},
    {"EOF", kEof},
};

struct FunctionForm {
  std::string_view prefix;
  Kind kind;
};

// Each prefix includes its "(", so plain RANDOM falls through to the named values while RANDOM(6)
// matches here. No prefix begins another, so their order does not matter.
constexpr FunctionForm kFunctions[] = {
    {"RANDOM(", Kind::Random},   {"STRLEN(", Kind::Strlen}, {"SIN(", Kind::Sin},
    {"COS(", Kind::Cos},         {"EXIST(", Kind::Exist},   {"TOTAL(", Kind::Total},
    {"HOTLEFT(", Kind::HotLeft}, {"ABS(", Kind::Abs},
};

// The text between an argument's "(" and the term's last character.
std::string InnerArgument(std::string_view t, std::size_t prefix_length) {
  std::string_view rest = t.substr(prefix_length);
  // The last character goes whatever it is; a bare "STRLEN(" leaves nothing to remove and yields
  // an empty argument.
  if (!rest.empty()) rest.remove_suffix(1);
  return std::string(rest);
}

// The text each function works on, as its rule reads it.
std::string FunctionText(Kind kind, std::string_view t, std::size_t prefix_length) {
  switch (kind) {
    case Kind::Strlen:
    case Kind::Total:
      return InnerArgument(t, prefix_length);
    case Kind::Exist:
      return std::string(common::Trim(InnerArgument(t, prefix_length)));
    case Kind::Sin:
    case Kind::Cos:
      return std::string(t.substr(prefix_length - 1));  // with its parentheses
    default:
      return std::string(t.substr(prefix_length));  // the ")" is skipped by the scanner
  }
}

// The first matching rule wins, so the order of the tests is part of the language. The plan is
// cached by text and must hold nothing that changes between runs, apart from the variable index
// that VariableValue fills in later.
TermPlan CompileTerm(Interpreter& in, std::string_view term) {
  GuardStack(in);
  TermPlan plan;
  std::string_view t = common::Trim(term);
  // Must come before the operator test: the "=" signs of "A==" stand at depth 0 and would make it
  // a rescan instead of the variable A.
  if (t.size() >= 2 && t.substr(t.size() - 2) == "==") t.remove_suffix(2);
  if (t.empty()) return plan;
  plan.text = std::string(t);
  // Must come before the function prefixes. "SIN(A)+1" starts with "SIN(" but is a sum, and would
  // otherwise pass "(A)+1" to the sine.
  if (TermRescansItself(t)) {
    plan.kind = Kind::Rescan;
    plan.expression = NumericExpressionPlan(in, t);
    return plan;
  }
  if (t[0] == '&') {
    plan.kind = Kind::NumericSlot;
    plan.text = std::string(t.substr(1));
    return plan;
  }
  for (const FunctionForm& f : kFunctions) {
    if (common::StartsWithUpper(t, f.prefix)) {
      plan.kind = f.kind;
      plan.text = FunctionText(f.kind, t, f.prefix.size());
      if (f.kind == Kind::Total) NoteTrap(in, {Trap::Total, std::string(t), {}});
      return plan;
    }
  }
  // Functions have been ruled out by now, so a remaining "(" can only mean an array element.
  if (t.find('(') != std::string_view::npos) {
    plan.kind = Kind::Array;
    plan.array = ArrayReferencePlan(in, t);
    return plan;
  }
  for (const NamedValue& v : kNamedValues) {
    // The match is exact and relies on the scanner's upper case. It comes before the variable
    // rule, so a variable called ROW cannot be read through a plain term.
    if (t == v.name) {
      plan.kind = Kind::Named;
      plan.named = v.id;
      return plan;
    }
  }
  if (t.back() == '$') {
    plan.kind = Kind::StringValue;
    plan.string_term = StringTermPlanFor(in, t);
    return plan;
  }
  plan.kind = Kind::Variable;
  // Number literals arrive here as well. "12" is treated as a variable name whose provisional
  // value, 12, stands as long as no such variable exists.
  plan.provisional = common::ReadLeadingNumber(t);
  plan.text = common::UpperCase(t);
  return plan;
}

// Scales a random draw by n, floors it and adds 1: with n = 6 and a draw of 0.5, floor(3.0) + 1
// gives 4. For positive n, a floored product that reaches n is pulled back, so 6 becomes 5 and the
// result is 6. With n = 0 the result is 1.
float RandomUpTo(Interpreter& in, float n) {
  double r = std::floor(platform::random::Next(in.machine) * double(n));
  if (n > 0 && r >= double(n)) r = std::floor(double(n)) - 1;
  return common::StoreFloat(r + 1);
}

// Returns 1 only while the left button is down and the pointer is inside the spot, edges included.
// Numbers outside 1 to kMaxSpots and spots with four zero edges give 0.
float HotLeft(Interpreter& in, float number) {
  int n = common::RoundToInt(number);
  if (n < 1 || n > HotSpotTable::kMaxSpots) return 0;
  const HotSpotTable::Spot& spot = in.hot_spots.spots[std::size_t(n)];
  if (spot.top == 0 && spot.bottom == 0 && spot.left == 0 && spot.right == 0) return 0;
  int row, column, left;
  if (in.display.vga_mode) {
    MouseReading m = ReadMousePixels(in);
    row = m.row_or_y;
    // The driver's x is halved before it is compared with the spot's columns. This rounds, while
    // MOUSEX truncates, so the two can differ for an odd x.
    column = common::RoundToInt(float(m.column_or_x) / 2.0f);
    left = m.left;
  } else {
    MouseReading m = ReadMouseCells(in);
    row = m.row_or_y;
    column = m.column_or_x;
    left = m.left;
  }
  return left && spot.top <= row && row <= spot.bottom && spot.left <= column &&
                 column <= spot.right
             ? 1.0f
             : 0.0f;
}

// The sum of elements 1 to the row length of the first array of the name, each read
// as name(k) reads it (from the last array of the name).
float ArrayTotal(Interpreter& in, std::string_view name) {
  int first = FindFirstArray(in, name);
  if (first == 0) return 0;
  const ArrayTable& t = in.variables.arrays;
  int rows = t.records[std::size_t(first)].row_length;
  int32_t base = t.records[std::size_t(FindArray(in, name))].base;
  float sum = 0;
  for (int k = 1; k <= rows; ++k) {
    float v = 0;
    // Elements are 4 bytes apart and element 1 lies at base + 4. The 64-bit arithmetic keeps a
    // large base from overflowing.
    if (auto element = ReadArrayFloat(in, int64_t(base) + 4 * int64_t(k))) {
      v = *element;
    } else {
      // An unreadable element is reported and counts as 0, and the loop goes on with the next one.
      ReportError(in, kErrorIllegalFunctionCall, in.current_line);
    }
    // The sum is narrowed to float after each addition, not once at the end; moving the rounding
    // could change the total.
    sum = common::StoreFloat(double(sum) + v);
  }
  return sum;
}

float DataFileAtEnd(Interpreter& in) {
  // With no file open for reading there is nothing left to read.
  if (in.data_file_mode != DataFileMode::Reading || !in.data_file.IsOpen()) return 1;
  return in.data_file.AtEnd() ? 1.0f : 0.0f;
}

float NamedValueOf(Interpreter& in, int id) {
  platform::Machine& m = in.machine;
  switch (id) {
    case kTimer:
      return float(platform::clock::SecondsSinceMidnight(m));
    case kUp:
      return 72;
    case kDown:
      return 80;
    case kLeft:
      return 75;
    case kRight:
      return 77;
    case kEsc:
      return 1;
    case kRow:
      return float(platform::video::Cursor(m).row + 1);
    case kCol:
      return float(platform::video::Cursor(m).column + 1);
    case kRandom:
      return RandomUpTo(in, 99);
    case kKey:
      // The result of TakeKey is dropped; the value of KEY is the port read that follows. Reading
      // KEY therefore has a side effect, and two reads in one expression are two separate events.
      platform::keyboard::TakeKey(m);
      return float(platform::keyboard::ReadPort60(m));
    case kMouseCol:
      return float(ReadMouseCells(in).column_or_x);
    case kMouseRow:
      return float(ReadMouseCells(in).row_or_y);
    case kMouseX:
      return float(ReadMousePixels(in).column_or_x / 2);
    case kMouseY:
      return float(ReadMousePixels(in).row_or_y);
    case kMouseLeft:
      return float(ReadMouseCells(in).left);
    case kMouseRight:
      return float(ReadMouseCells(in).right);
    case kHockey:
      return -1;
    case kEof:
      return DataFileAtEnd(in);
    default:
      return 0;
  }
}

// Index 0 means not found yet, so the lookup is repeated on each run until the variable exists.
// After that the index stays in the plan, which relies on a variable keeping its index for as long
// as the plan is used.
float VariableValue(Interpreter& in, TermPlan& plan) {
  if (plan.index == 0) {
    plan.index = NumericVariableIndex(in, plan.text);
    if (plan.index == 0) return plan.provisional;
  }
  return in.variables.numeric.values[std::size_t(plan.index)];
}

}  // namespace

// Uses the same cache and compiler as EvaluateNumericTerm, so both get their plans for a text from
// one place. The shared pointer lets the caller keep the plan.
std::shared_ptr<TermPlan> NumericTermPlan(Interpreter& in, std::string_view term) {
  return SharedPlanFor(in.plans, in.plans.terms, term,
                       [&in](std::string_view t) { return CompileTerm(in, t); });
}

// Rescans, arrays and string terms run plans built at compile time, while function arguments are
// kept as text and evaluated here on each run. The plan is not const because a variable term
// stores its index in it.
float RunTerm(Interpreter& in, TermPlan& plan) {
  switch (plan.kind) {
    case Kind::Zero:
      return 0;
    case Kind::Variable:
      return VariableValue(in, plan);
    case Kind::Rescan:
      return RunNumeric(in, *plan.expression);
    case Kind::NumericSlot:
      return float(NumericSlotOffset(in, plan.text).value_or(0));
    case Kind::Random:
      return RandomUpTo(in, EvaluateNumericExpression(in, plan.text));
    case Kind::Strlen:
      return float(EvaluateStringExpression(in, plan.text).size());
    case Kind::Sin:
      return common::StoreFloat(std::sin(double(EvaluateNumericExpression(in, plan.text))));
    case Kind::Cos:
      return common::StoreFloat(std::cos(double(EvaluateNumericExpression(in, plan.text))));
    case Kind::Exist:
      return platform::dos::AnyFileMatches(EvaluateStringExpression(in, plan.text)) ? 1.0f : 0.0f;
    case Kind::Total:
      if (in.warnings.enabled) Warn(in, Trap::Total, "TOTAL(" + plan.text + ")");
      return ArrayTotal(in, plan.text);
    case Kind::HotLeft:
      return HotLeft(in, EvaluateNumericExpression(in, plan.text));
    case Kind::Abs:
      return std::fabs(EvaluateNumericExpression(in, plan.text));
    case Kind::Array:
      return ReadElement(in, *plan.array);
    case Kind::Named:
      return NamedValueOf(in, plan.named);
    case Kind::StringValue: {
      // The scratch string is held only for this block, so the number is read from it before the
      // block ends.
      Scratch value(in.scratch);
      RunStringTerm(in, *plan.string_term, *value);
      return common::ReadLeadingNumber(*value);
    }
  }
  return 0;
}

float EvaluateNumericTerm(Interpreter& in, std::string_view t) {
  // Must outlive RunTerm: PlanFor returns a raw pointer, and this is the owner it can fill to keep
  // the plan alive during the run.
  std::shared_ptr<TermPlan> hold;
  TermPlan* plan = PlanFor(in.plans, in.plans.terms, t, hold,
                           [&in](std::string_view text) { return CompileTerm(in, text); });
  return RunTerm(in, *plan);
}

}  // namespace interp
