// String terms: the string functions, string variables and the named texts.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_reporter.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"
#include "platform/keyboard.h"

namespace interp {

// Counts bracket depth, raising it before the test and lowering it before the test, so an opening
// bracket is blanked with its contents while the closing one that returns to `level` stays. With
// level 0, "A(1,2),3" becomes "A    ),3": the nested comma is gone and the one left keeps its
// position, so it can index the original text.
std::string BlankNested(std::string_view text, uint8_t level) {
  std::string out(text);
  if (text.find_first_of("()[]") == std::string_view::npos) return out;
  uint8_t depth = 0;
  for (char& c : out) {
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      --depth;
    }
    if (depth > level) c = ' ';
  }
  return out;
}

namespace {

// The second argument after a separating comma: one blank after the comma is the
// written form and is skipped; an argument written without it is read in full.
std::string_view AfterComma(std::string_view args, std::size_t comma) {
  std::string_view rest = args.substr(comma + 1);
  if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  return rest;
}

// `args` still ends with the term's closing parenthesis, since the caller removes only the
// function's prefix. Without a comma outside brackets nothing is appended.
void AppendLeftOrRight(Interpreter& in, std::string_view args, bool left, std::string& out) {
  std::size_t comma = BlankNested(args, 0).find(',');
  if (comma == std::string::npos) return;
  std::string value = EvaluateStringExpression(in, args.substr(0, comma));
  std::string count_text(AfterComma(args, comma));
  // Blanks the closing parenthesis left in the arguments: for "A$, 3)" the count text goes from
  // "3)" to "3 ".
  if (!count_text.empty()) count_text.back() = ' ';
  // The count wraps to 16 bits, so -1 becomes 65535 and takes the whole of any text up to that
  // length.
  auto n = std::size_t(uint16_t(common::RoundToInt(EvaluateNumericExpression(in, count_text))));
  if (n >= value.size()) {
    out += value;
  } else {
    out.append(left ? value.substr(0, n) : value.substr(value.size() - n));
  }
}

// Expects a text already trimmed. Words are one more than the blanks, less one for each pair of
// adjacent blanks: "A  B" has two blanks and one pair, so 2 + 1 - 1 = 2.
std::string WordCount(std::string_view s) {
  if (s.empty()) return "0";
  if (s.find(' ') == std::string_view::npos) return "1";
  int spaces = int(std::count(s.begin(), s.end(), ' '));
  int pairs = 0;
  for (std::size_t k = 0; k + 1 < s.size(); ++k) {
    if (s[k] == ' ' && s[k + 1] == ' ') {
      ++pairs;
      // Steps past the second blank, so that no blank is counted in two pairs.
      ++k;
    }
  }
  return std::to_string(spaces + 1 - pairs);
}

// Words are numbered from 1, and each pass cuts one word and the blank after it from the front of
// `s`.
std::string NthWord(std::string_view s, int n) {
  int count = 0;
  for (std::size_t space; (space = s.find(' ')) != std::string_view::npos;) {
    std::string_view word = common::Trim(s.substr(0, space));
    if (++count == n) return std::string(word);
    s.remove_prefix(std::min(s.size(), word.size() + 1));
  }
  // The last word has no blank after it, so the loop leaves it in `s`: for "A B C" and n = 3 the
  // loop ends with count 2 and "C" remaining. A text without blanks is returned whole whatever n
  // is.
  if (count == 0 || n == count + 1) return std::string(s);
  return "";
}

// Without a comma, `substr` up to npos takes all of `args` as the text, and n stays 0, which asks
// for the number of words instead of a word.
void AppendWord(Interpreter& in, std::string_view args, std::string& out) {
  std::size_t comma = args.find(',');
  std::string s(common::Trim(EvaluateStringExpression(in, args.substr(0, comma))));
  int n = 0;
  if (comma != std::string_view::npos) {
    // Only the low 8 bits are kept, so 256 reads as 0 and gives the word count.
    n = uint8_t(common::RoundToInt(EvaluateNumericExpression(in, AfterComma(args, comma))));
  }
  out += n == 0 ? WordCount(s) : NthWord(s, n);
}

char CharacterCode(Interpreter& in, float value) {
  int code = common::RoundToInt(value);
  // Tested before the narrowing to char, which would otherwise turn 300 into character 44.
  if (code < 0 || code > 255) IllegalFunctionCall(in, "STRING$: character code outside 0 to 255");
  return char(code);
}

// One argument gives the character of that code; two give a count and what to repeat.
void AppendRepeated(Interpreter& in, std::string_view upper_args, std::string& out) {
  std::size_t comma = upper_args.find(',');
  if (comma == std::string_view::npos) {
    out += CharacterCode(in, EvaluateNumericExpression(in, upper_args));
    return;
  }
  int count = common::RoundToInt16(EvaluateNumericExpression(in, upper_args.substr(0, comma)));
  std::string_view part = upper_args.substr(comma + 1);
  char c;
  // A quotation mark or "$" makes the second argument a text, of which only the first character is
  // repeated: 3 and "AB" give "AAA". Otherwise it is a character code.
  if (part.find_first_of("\"$") != std::string_view::npos) {
    std::string text = EvaluateStringExpression(in, part);
    if (text.empty()) return;  // no character to repeat
    c = text[0];
  } else {
    c = CharacterCode(in, EvaluateNumericExpression(in, part));
  }
  // Tested before the cast, because a negative count would become a huge size.
  if (count > 0) out.append(std::size_t(count), c);
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Names must arrive in upper case. Returns false, with `out` untouched, when the name is none of
// these.
bool AppendNamedText(Interpreter& in, std::string_view u, std::string& out) {
  if (u == "TIME$") {
    platform::clock::DateTime t = platform::clock::Now(in.machine);
    out += TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
  } else if (u == "DATE$") {
    platform::clock::DateTime t = platform::clock::Now(in.machine);
    out += TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + std::to_string(t.year);
  } else if (u == "UP$") {
    // The explicit length keeps the leading NUL, at which a plain C string would end as empty.
    out += std::string("\0H", 2);
  } else if (u == "DOWN$") {
    out += std::string("\0P", 2);
  } else if (u == "LEFT$") {
    out += std::string("\0K", 2);
  } else if (u == "RIGHT$") {
    out += std::string("\0M", 2);
  } else if (u == "ESC$") {
    out += '\x1B';
  } else if (u == "ENTER$") {
    out += '\r';
  } else if (u == "KEY$") {
    if (auto key = platform::keyboard::TakeKey(in.machine)) {
      uint8_t ascii = platform::keyboard::Ascii(*key);
      // A key without a character becomes NUL and its scan code, the same two-character form as
      // UP$ and the other arrows, so programs can compare them. With no key taken, nothing is
      // appended.
      if (ascii == 0) {
        out += '\0';
        out += char(platform::keyboard::Scan(*key));
      } else {
        out += char(ascii);
      }
    }
  } else if (u == "COMMAND$") {
    out += in.settings.command_tail;
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace {

using Kind = StringTermPlan::Kind;

struct StringFunction {
  std::string_view prefix;
  Kind kind;
};

// The parenthesis is part of each prefix, so a variable named WORD$ is not mistaken for the
// function. RunStringTerm cuts these prefixes off by fixed lengths, which must change along with
// the names here.
constexpr StringFunction kStringFunctions[] = {
    {"LEFTMOST$(", Kind::Leftmost}, {"RIGHTMOST$(", Kind::Rightmost}, {"PARSE$(", Kind::Parse},
    {"WORD$(", Kind::Word},         {"STRING$(", Kind::Repeat},
};

StringTermPlan CompileStringTerm(Interpreter& in, std::string_view term) {
  StringTermPlan plan;
  std::string_view t = common::Trim(term);
  plan.original = std::string(t);
  plan.upper = common::UpperCase(t);
  std::string_view u = plan.upper;
  if (u.empty()) return plan;
  if (u.find('$') == std::string_view::npos) {
    plan.kind = Kind::Number;
    plan.number = NumericTermPlan(in, u);
  } else if (u[0] == '&') {
    plan.kind = Kind::StringSlot;
  } else {
    // Assumed unless a function prefix matches. Whether the variable exists is left to the run,
    // since a kept plan may be older than the variable.
    plan.kind = Kind::Variable;
    for (const StringFunction& f : kStringFunctions) {
      if (u.substr(0, f.prefix.size()) == f.prefix) plan.kind = f.kind;
    }
  }
  return plan;
}

// The variable of the name, or else the named text of the name.
void AppendVariableOrNamed(Interpreter& in, StringTermPlan& plan, std::string& out) {
  // Index 0 means not found yet. The lookup repeats on each run until the variable exists; then
  // its index stays in the plan. A variable therefore takes precedence over a named text of the
  // same name.
  if (plan.index == 0) {
    plan.index = StringVariableIndex(in, plan.upper);
    if (plan.index == 0) {
      AppendNamedText(in, plan.upper, out);
      return;
    }
  }
  out += in.variables.strings.values[std::size_t(plan.index)];
}

}  // namespace

std::shared_ptr<StringTermPlan> StringTermPlanFor(Interpreter& in, std::string_view term) {
  return SharedPlanFor(in.plans, in.plans.string_terms, term,
                       [&in](std::string_view t) { return CompileStringTerm(in, t); });
}

void RunStringTerm(Interpreter& in, StringTermPlan& plan, std::string& out) {
  std::string_view t = plan.original;
  std::string_view u = plan.upper;
  switch (plan.kind) {
    case Kind::Empty:
      break;
    case Kind::Number:
      common::AppendNumberText(out, RunTerm(in, *plan.number), false);
      break;
    case Kind::StringSlot:
      if (auto offset = StringSlotOffset(in, u.substr(1)))
        common::AppendNumberText(out, float(*offset), true);
      break;
    case Kind::Leftmost:
      AppendLeftOrRight(in, t.substr(10), true, out);
      break;
    case Kind::Rightmost:
      AppendLeftOrRight(in, t.substr(11), false, out);
      break;
    case Kind::Parse:
      break;  // recognised, and yields nothing
    case Kind::Word:
      // Drops the 6 characters of the prefix and the closing parenthesis, 7 in all: "WORD$(A$, 2)"
      // leaves "A$, 2".
      AppendWord(in, t.substr(6, t.size() - 7), out);
      break;
    case Kind::Repeat:
      AppendRepeated(in, u.substr(8, u.size() - 9), out);
      break;
    case Kind::Variable:
      AppendVariableOrNamed(in, plan, out);
      break;
  }
}

void AppendStringTerm(Interpreter& in, std::string_view term, std::string& out) {
  // Owns a plan that the cache does not keep, so it must outlive the call to RunStringTerm.
  std::shared_ptr<StringTermPlan> hold;
  StringTermPlan* plan = PlanFor(in.plans, in.plans.string_terms, term, hold,
                                 [&in](std::string_view t) { return CompileStringTerm(in, t); });
  RunStringTerm(in, *plan, out);
}

std::string EvaluateStringTerm(Interpreter& in, std::string_view term) {
  std::string out;
  AppendStringTerm(in, term, out);
  return out;
}

void ExecuteStringStatement(Interpreter& in, std::string_view statement) {
  std::string_view s = common::Trim(statement);
  if (s.substr(0, 6) == "UPPER ") {
    std::string_view name = s.substr(6);
    // The name is both source and target: its value is read in full before the variable is set.
    SetStringVariable(in, name, common::UpperCase(EvaluateStringTerm(in, name)));
  } else if (s.substr(0, 7) == "LENGTH ") {
    // The length is handed back through the numeric variable RETURN: a term yielding "HELLO" sets
    // it to 5.
    SetNumericVariable(in, "RETURN", float(EvaluateStringTerm(in, s.substr(7)).size()));
  } else {
    ReportError(in, kErrorFunctionNotFound, in.current_line);
  }
}

}  // namespace interp
