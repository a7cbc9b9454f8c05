// The numeric scanner: one pass, left to right, one accumulator. Operands are
// texts: digits typed in the expression, or a name's value written as a number
// (7 significant digits). A name's value is kept as that rounded value until a
// character is appended to it, which then needs the text itself.
#include "interp/expr/numeric_expression.h"

#include <cmath>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/conditions.h"
#include "interp/expr/numeric_scan.h"

namespace interp {
namespace {

constexpr int kErrorDivideByZero = 19;

struct Operand {
  std::string* text;
  bool holds_value = false;  // the text would be NumberText(value)
  float value = 0;

  void Clear() {
    text->clear();
    holds_value = false;
  }
  void SetValue(float v) {
    text->clear();
    holds_value = true;
    value = common::RoundToSevenDigits(v);
  }
  void Append(char c) {
    if (holds_value) {
      common::AppendNumberText(*text, value, true);
      holds_value = false;
    }
    *text += c;
  }
  float Read() const { return holds_value ? value : common::ReadLeadingNumber(*text); }
};

struct Scanner {
  Interpreter& in;
  Operand operand;
  float accumulator = 0;
  char pending = '+';
  bool after_operand = false;
  bool paren_open = false;
  float saved_accumulator = 0;
  char saved_pending = '+';
};

// The one place where arithmetic happens.
void ApplyPendingOperator(Scanner& s, char new_operator) {
  float v = s.operand.Read();
  s.operand.Clear();
  double a = s.accumulator;
  switch (s.pending) {
    case '+': s.accumulator = common::StoreFloat(a + v); break;
    case '-':
    case kSubtractionMark: s.accumulator = common::StoreFloat(a - v); break;
    case '*': s.accumulator = common::StoreFloat(a * v); break;
    case '/':
    case '%':
      if (v == 0) {
        ReportError(s.in, kErrorDivideByZero, s.in.current_line);
        return;  // accumulator and pending operator stay
      }
      s.accumulator = common::StoreFloat(s.pending == '/' ? a / v : std::fmod(a, double(v)));
      break;
    case '^': s.accumulator = common::StoreFloat(std::pow(a, double(v))); break;
    default: break;
  }
  s.pending = new_operator;
}

bool IsNameEnd(char c) {
  switch (c) {
    case '=': case '+': case '-': case '*': case '^': case '\\': case '/': case '%': case ' ':
    case '!': case kSubtractionMark:
      return true;
    default:
      return false;
  }
}

// The position just past the ")" that balances the "(" at `open`, or npos.
std::size_t PastBalancing(std::string_view u, std::size_t open) {
  int depth = 0;
  for (std::size_t k = open; k < u.size(); ++k) {
    if (u[k] == '(') ++depth;
    if (u[k] == ')' && --depth == 0) return k + 1;
  }
  return std::string_view::npos;
}

// Reads the name that starts at `start`; returns the position scanning goes on at,
// or npos when the text ends before a join's ")" (the expression is then done).
// A name that would hand the whole expression back to this scanner unchanged is
// read in turn instead: without the join, cut before any bracket.
std::size_t ReadName(Scanner& s, std::string_view u, std::size_t start, std::string& name) {
  std::size_t end = start;
  while (end < u.size() && !IsNameEnd(u[end])) ++end;
  std::size_t paren = u.substr(start, end - start).find('(');
  if (paren != std::string_view::npos) {
    std::size_t past = PastBalancing(u, start + paren);
    end = past == std::string_view::npos ? u.size() : past;
  }
  name.assign(u.substr(start, end - start));
  std::size_t next = end;
  if (!name.empty() && name.back() == ')' && name.find('(') == std::string::npos) {
    name.pop_back();
    next = end - 1;
  }
  std::string_view whole = common::Trim(u.substr(0, u.size() - 2));
  bool join = next + 1 < u.size() && u[next + 1] == '(' && u.find('(') != 2;
  if (join) {
    std::size_t close = u.find(')', next + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    std::string joined = name;
    for (std::size_t k = next; k <= close; ++k) {
      char c = u[k];
      joined += (c == '-' && s.after_operand) ? kSubtractionMark : c;
    }
    if (!(common::Trim(joined) == whole && TermRescansItself(joined))) {
      name = std::move(joined);
      return close + 1;
    }
  }
  if (common::Trim(name) == whole && TermRescansItself(name)) {
    std::size_t cut = name.find_first_of("[]");
    if (cut != std::string::npos) {
      name.resize(cut);
      return start + cut;
    }
  }
  return next;
}

float Scan(Interpreter& in, std::string_view u) {
  Scratch operand_text(in.scratch);
  Scratch name(in.scratch);
  Scanner s{in, Operand{&*operand_text}};
  std::size_t i = 0;
  // The last character (the terminator's second "=") is never examined.
  while (i + 1 < u.size()) {
    char c = u[i++];
    if (c == '-' && s.after_operand) c = kSubtractionMark;
    switch (c) {
      case '(':
        if (s.paren_open) break;
        s.operand.Clear();
        s.after_operand = false;
        s.saved_accumulator = s.accumulator;
        s.saved_pending = s.pending;
        s.accumulator = 0;
        s.pending = '+';
        s.paren_open = true;
        break;
      case ')':
        if (!s.paren_open) break;
        ApplyPendingOperator(s, s.pending);
        s.pending = s.saved_pending;
        s.operand.SetValue(s.accumulator);
        s.accumulator = s.saved_accumulator;
        ApplyPendingOperator(s, ')');
        s.paren_open = false;
        break;
      case '=':
      case '\r':
        if (s.paren_open) break;
        ApplyPendingOperator(s, '=');
        return s.accumulator;
      case '+': case '*': case '/': case '^': case '%': case kSubtractionMark:
        ApplyPendingOperator(s, c);
        s.after_operand = false;
        break;
      case '-': case '.': case '0': case '1': case '2': case '3': case '4': case '5': case '6':
      case '7': case '8': case '9':
        s.operand.Append(c);
        s.after_operand = true;
        break;
      default:
        if ((c >= 'A' && c <= 'Z') || c == '&') {
          std::size_t next = ReadName(s, u, i - 1, *name);
          float value = EvaluateNumericTerm(in, *name);
          if (next == std::string_view::npos) return s.accumulator;
          s.operand.SetValue(value);
          s.after_operand = true;
          i = next;
        }
        break;
    }
  }
  return s.accumulator;
}

bool HasConditionMark(std::string_view e) {
  return e.find_first_of("<>=~") != std::string_view::npos ||
         e.find(" OR ") != std::string_view::npos || e.find(" AND ") != std::string_view::npos ||
         e.find(" BUT ") != std::string_view::npos;
}

// A literal number, which the scanner would read as it stands.
bool IsPlainLiteral(std::string_view e) {
  std::size_t i = 0;
  if (i < e.size() && e[i] == '-') ++i;
  bool digit = false, point = false;
  for (; i < e.size(); ++i) {
    char c = e[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A number written with an exponent that reads back to the same text.
bool IsCanonicalExponentNumber(std::string_view e) {
  if (e.empty() || e.size() > 40 || e.find_first_of("ED") == std::string_view::npos) return false;
  char buf[48];
  e.copy(buf, e.size());
  buf[e.size()] = 0;
  char* end = nullptr;
  double d = std::strtod(buf, &end);
  if (end == buf) return false;
  return common::NumberTextWithDigits(d, 15) == e;
}

}  // namespace

float EvaluateNumericExpression(Interpreter& in, std::string_view e) {
  GuardStack(in);
  if (IsPlainLiteral(e) || IsCanonicalExponentNumber(e)) return common::ReadLeadingNumber(e);
  if (HasConditionMark(e)) return EvaluateCondition(in, e);
  Scratch u(in.scratch);
  common::UpperCaseInto(e, *u);
  *u += "==";
  return Scan(in, *u);
}

}  // namespace interp
