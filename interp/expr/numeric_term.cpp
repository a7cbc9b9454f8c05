// Numeric terms: functions, array elements, named values and variables. The
// scanner passes terms in upper case.
#include <cmath>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/numeric_scan.h"
#include "interp/expr/string_expression.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/video.h"

namespace interp {

bool TermRescansItself(std::string_view t) {
  int depth = 0;
  for (char c : t) {
    switch (c) {
      case '(': ++depth; break;
      case ')': --depth; break;
      case '[': case ']': case '*': case '=': case '-': case '+': case '^': case '%': case '>':
      case '<': case '~': case '/': case kSubtractionMark:
        if (depth == 0) return true;
        break;
      default: break;
    }
  }
  return false;
}

MouseReading ReadMousePixels(Interpreter& in) {
  platform::mouse::Status st = platform::mouse::Query(in.machine);
  return MouseReading{(st.buttons & 2) ? 1 : 0, (st.buttons & 1) ? 1 : 0, st.y, st.x};
}

MouseReading ReadMouseCells(Interpreter& in) {
  MouseReading r = ReadMousePixels(in);
  r.row_or_y = r.row_or_y / 8 + 1;
  r.column_or_x = r.column_or_x / 8 + 1;
  return r;
}

namespace {

float RandomUpTo(Interpreter& in, float n) {
  double r = std::floor(platform::random::Next(in.machine) * double(n));
  if (n > 0 && r >= double(n)) r = std::floor(double(n)) - 1;
  return common::StoreFloat(r + 1);
}

float HotLeft(Interpreter& in, float number) {
  int n = common::RoundToInt(number);
  if (n < 1 || n > 20) return 0;
  const HotSpotTable::Spot& spot = in.hot_spots.spots[n];
  if (spot.top == 0 && spot.bottom == 0 && spot.left == 0 && spot.right == 0) return 0;
  int row, column, left;
  if (in.display.vga_mode) {
    MouseReading m = ReadMousePixels(in);
    row = m.row_or_y;
    column = common::RoundToInt(float(m.column_or_x) / 2.0f);
    left = m.left;
  } else {
    MouseReading m = ReadMouseCells(in);
    row = m.row_or_y;
    column = m.column_or_x;
    left = m.left;
  }
  return left && spot.top <= row && row <= spot.bottom && spot.left <= column && column <= spot.right
             ? 1.0f
             : 0.0f;
}

// The text between an argument's "(" and the term's last character.
std::string_view InnerArgument(std::string_view t, std::size_t prefix_length) {
  std::string_view rest = t.substr(prefix_length);
  if (!rest.empty()) rest.remove_suffix(1);
  return rest;
}

float ArrayTotal(Interpreter& in, std::string_view name) {
  int record = FindFirstArray(in, name);
  if (record == 0) return 0;
  int rows = in.variables.arrays.records[record].row_length;
  std::string reference;
  float sum = 0;
  for (int k = 1; k <= rows; ++k) {
    reference.assign(name);
    reference += '(';
    reference += std::to_string(k);
    reference += ')';
    sum = common::StoreFloat(double(sum) + ReadArrayElement(in, reference));
  }
  return sum;
}

bool Function(Interpreter& in, std::string_view t, float& result) {
  using common::StartsWithUpper;
  if (StartsWithUpper(t, "RANDOM(")) {
    result = RandomUpTo(in, EvaluateNumericExpression(in, t.substr(7)));
  } else if (StartsWithUpper(t, "STRLEN(")) {
    result = float(EvaluateStringExpression(in, InnerArgument(t, 7)).size());
  } else if (StartsWithUpper(t, "SIN(")) {
    result = common::StoreFloat(std::sin(double(EvaluateNumericExpression(in, t.substr(3)))));
  } else if (StartsWithUpper(t, "COS(")) {
    result = common::StoreFloat(std::cos(double(EvaluateNumericExpression(in, t.substr(3)))));
  } else if (StartsWithUpper(t, "EXIST(")) {
    std::string name = EvaluateStringExpression(in, common::Trim(InnerArgument(t, 6)));
    result = platform::dos::AnyFileMatches(name) ? 1.0f : 0.0f;
  } else if (StartsWithUpper(t, "TOTAL(")) {
    result = ArrayTotal(in, InnerArgument(t, 6));
  } else if (StartsWithUpper(t, "HOTLEFT(")) {
    result = HotLeft(in, EvaluateNumericExpression(in, t.substr(8)));
  } else if (StartsWithUpper(t, "ABS(")) {
    result = std::fabs(EvaluateNumericExpression(in, t.substr(4)));
  } else {
    return false;
  }
  return true;
}

float DataFileAtEnd(Interpreter& in) {
  // With no file open for reading there is nothing left to read.
  if (in.data_file_mode != 2 || !in.data_file.IsOpen()) return 1;
  return in.data_file.AtEnd() ? 1.0f : 0.0f;
}

bool NamedValue(Interpreter& in, std::string_view t, float& result) {
  platform::Machine& m = in.machine;
  if (t == "TIMER") {
    result = float(platform::clock::SecondsSinceMidnight(m));
  } else if (t == "UP") {
    result = 72;
  } else if (t == "DOWN") {
    result = 80;
  } else if (t == "LEFT") {
    result = 75;
  } else if (t == "RIGHT") {
    result = 77;
  } else if (t == "ESC") {
    result = 1;
  } else if (t == "ROW") {
    result = float(platform::video::Cursor(m).row + 1);
  } else if (t == "COL") {
    result = float(platform::video::Cursor(m).column + 1);
  } else if (t == "RANDOM") {
    result = RandomUpTo(in, 99);
  } else if (t == "KEY") {
    platform::keyboard::TakeKey(m);
    result = float(platform::keyboard::ReadPort60(m));
  } else if (t == "MOUSECOL") {
    result = float(ReadMouseCells(in).column_or_x);
  } else if (t == "MOUSEROW") {
    result = float(ReadMouseCells(in).row_or_y);
  } else if (t == "MOUSEX") {
    result = float(ReadMousePixels(in).column_or_x / 2);
  } else if (t == "MOUSEY") {
    result = float(ReadMousePixels(in).row_or_y);
  } else if (t == "MOUSELEFT") {
    result = float(ReadMouseCells(in).left);
  } else if (t == "MOUSERIGHT") {
    result = float(ReadMouseCells(in).right);
  } else if (t == "HOCKEY") {
    result = -1;
  } else if (t == "EOF") {
    result = DataFileAtEnd(in);
  } else {
    return false;
  }
  return true;
}

}  // namespace

float EvaluateNumericTerm(Interpreter& in, std::string_view t) {
  t = common::Trim(t);
  if (t.empty()) return 0;
  if (t.size() >= 2 && t.substr(t.size() - 2) == "==") t.remove_suffix(2);
  if (TermRescansItself(t)) return EvaluateNumericExpression(in, t);
  if (t[0] == '&') return float(NumericSlotOffset(in, t.substr(1)).value_or(0));
  float result = 0;
  if (Function(in, t, result)) return result;
  if (t.find('(') != std::string_view::npos) return ReadArrayElement(in, t);
  if (NamedValue(in, t, result)) return result;
  if (t.back() == '$') return common::ReadLeadingNumber(EvaluateStringTerm(in, t));
  float provisional = common::ReadLeadingNumber(t);
  Scratch upper(in.scratch);
  common::UpperCaseInto(t, *upper);
  if (auto v = FindNumericVariableUpper(in, *upper)) return *v;
  return provisional;
}

}  // namespace interp
