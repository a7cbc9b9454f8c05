// The numeric scanner: one pass, left to right, one accumulator. Operands are
// texts: digits typed in the expression, or a name's value written as a number
// (7 significant digits). The pass over the text is made once per text into a
// plan of steps; running the plan does the arithmetic with the values of the moment.
#include "interp/expr/numeric_expression.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/evaluators.h"

namespace interp {
namespace {

using Code = NumericPlan::Code;

// ---- Reading the text into a plan.

bool IsNameEnd(char c) {
  switch (c) {
    case '=':
    case '+':
    case '-':
    case '*':
    case '^':
    case '\\':
    case '/':
    case '%':
    case ' ':
    case '!':
    case kSubtractionMark:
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

struct ScanReader {
  std::string_view u;       // the upper-cased text with its "==" terminator
  std::string_view whole;   // the text itself, trimmed
  std::size_t first_paren;  // where the text's first "(" is
  bool after_operand = false;
  bool paren_open = false;
  bool operand_empty = true;
};

// A name that would hand the whole expression back to this scanner unchanged.
bool RepeatsItself(const ScanReader& r, std::string_view name) {
  return name.size() >= r.whole.size() && common::Trim(name) == r.whole && TermRescansItself(name);
}

// Reads the name that starts at `start`; returns the position scanning goes on at,
// or npos when the text ends before a join's ")" (the expression is then done).
// A name that would repeat itself is read in turn instead: without the join, cut
// before any bracket.
std::size_t ReadName(const ScanReader& r, std::size_t start, std::string& name) {
  std::string_view u = r.u;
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
  // One character, then a parenthesised group: the group joins the name.
  if (next + 1 < u.size() && u[next + 1] == '(' && r.first_paren != 2) {
    std::size_t close = u.find(')', next + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    std::string joined = name;
    for (std::size_t k = next; k <= close; ++k) {
      joined += (u[k] == '-' && r.after_operand) ? kSubtractionMark : u[k];
    }
    if (!RepeatsItself(r, joined)) {
      name = std::move(joined);
      return close + 1;
    }
  }
  if (RepeatsItself(r, name)) {
    std::size_t cut = name.find_first_of("[]");
    if (cut != std::string::npos) {
      name.resize(cut);
      return start + cut;
    }
  }
  return next;
}

void Emit(NumericPlan& plan, Code code, char c = 0) {
  plan.ops.push_back({code, c, {}, 0, {}});
}

void EmitAppend(ScanReader& r, NumericPlan& plan, char c) {
  // Characters typed into an empty operand are its whole text: read it once.
  if (r.operand_empty) {
    plan.ops.push_back({Code::Digits, 0, std::string(1, c), 0, {}});
  } else if (plan.ops.back().code == Code::Digits) {
    plan.ops.back().text += c;
  } else {
    Emit(plan, Code::Append, c);
  }
  r.operand_empty = false;
}

bool IsSignOnly(std::string_view digits) {
  return !digits.empty() && digits.find_first_not_of('-') == std::string_view::npos;
}

// What was typed just before a name or a bracket, which then takes its place.
const std::string* LostOperand(const ScanReader& r, const NumericPlan& plan) {
  if (r.operand_empty || plan.ops.empty() || plan.ops.back().code != Code::Digits) return nullptr;
  return &plan.ops.back().text;
}

void AddTrap(Interpreter& in, NumericPlan& plan, TrapNote note) {
  NoteTrap(in, note);
  if (in.warnings.enabled) plan.traps.push_back(std::move(note));  // read by RunWarned alone
}

// A name read right after typed characters: a sign is lost, and so is a number
// whose exponent the scanner takes for a name (1E3, 1E+3).
void NoteNameTraps(Interpreter& in, const ScanReader& r, NumericPlan& plan, const std::string& name,
                   std::size_t next) {
  const std::string* typed = LostOperand(r, plan);
  if (typed == nullptr) return;
  if (IsSignOnly(*typed)) return AddTrap(in, plan, {Trap::MinusDropped, "-" + name, name});
  if (name[0] != 'E' || typed->find_first_of("0123456789") == std::string::npos) return;
  std::string written = *typed + name;
  if (name.size() == 1) {
    if (next == std::string_view::npos) return;
    std::string_view u = r.u;
    std::size_t end = next;
    if (end < u.size() && (u[end] == '+' || u[end] == '-')) ++end;
    while (end < u.size() && u[end] >= '0' && u[end] <= '9') ++end;
    if (end <= next + 1) return;
    written += u.substr(next, end - next);
  } else if (name[1] < '0' || name[1] > '9') {
    return;
  }
  // The hint writes the number out in digits, as the scanner reads numbers.
  double value = std::strtod(written.c_str(), nullptr);
  AddTrap(in, plan, {Trap::NumberWithE, written, common::NumberTextWithDigits(value, 15)});
}

void CompileScan(Interpreter& in, std::string_view u, NumericPlan& plan) {
  ScanReader r{u, common::Trim(u.substr(0, u.size() - 2)), u.find('(')};
  std::string name;
  std::size_t i = 0;
  // The last character (the terminator's second "=") is never examined.
  while (i + 1 < u.size()) {
    char c = u[i++];
    if (c == '-' && r.after_operand) c = kSubtractionMark;
    switch (c) {
      case '(':
        if (r.paren_open) break;
        if (const std::string* typed = LostOperand(r, plan); typed && IsSignOnly(*typed)) {
          AddTrap(in, plan, {Trap::MinusDropped, "-(", "(...)"});
        }
        Emit(plan, Code::Open);
        r.after_operand = false;
        r.paren_open = true;
        r.operand_empty = true;
        break;
      case ')':
        if (!r.paren_open) break;
        Emit(plan, Code::Close);
        r.paren_open = false;
        r.operand_empty = true;
        break;
      case '=':
      case '\r':
        if (r.paren_open) break;
        Emit(plan, Code::End);
        return;
      case '+':
      case '*':
      case '/':
      case '^':
      case '%':
      case kSubtractionMark:
        Emit(plan, Code::Apply, c);
        r.after_operand = false;
        r.operand_empty = true;
        break;
      case '-':
      case '.':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        EmitAppend(r, plan, c);
        r.after_operand = true;
        break;
      default:
        if ((c >= 'A' && c <= 'Z') || c == '&') {
          std::size_t next = ReadName(r, i - 1, name);
          NoteNameTraps(in, r, plan, name, next);
          plan.ops.push_back({next == std::string_view::npos ? Code::TermThenStop : Code::Term,
                              0,
                              {},
                              0,
                              NumericTermPlan(in, name)});
          if (next == std::string_view::npos) return;
          r.after_operand = true;
          r.operand_empty = false;
          i = next;
        }
        break;
    }
  }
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

bool IsOperand(const NumericPlan::Op& op) {
  return op.code == Code::Digits || op.code == Code::Term;
}

// The value of a chain of one operand, or of one operand in parentheses: it joins the
// empty accumulator, and a group's value re-enters as its text would.
[[gnu::always_inline]] inline float ValueOfOne(const NumericPlan& plan, float operand) {
  float value = common::StoreFloat(0.0 + double(operand));
  if (plan.shape == NumericPlan::Shape::Chain) return value;
  return common::StoreFloat(0.0 + double(common::RoundToSevenDigits(value)));
}

// Operand (Apply operand)... End.
bool IsChain(const std::vector<NumericPlan::Op>& ops) {
  if (ops.size() < 2 || ops.size() % 2 != 0 || ops.back().code != Code::End) return false;
  for (std::size_t i = 0; i + 1 < ops.size(); i += 2) {
    if (!IsOperand(ops[i])) return false;
    if (i + 2 < ops.size() && ops[i + 1].code != Code::Apply) return false;
  }
  return true;
}

NumericPlan::Shape ShapeOf(const std::vector<NumericPlan::Op>& ops) {
  if (IsChain(ops)) return NumericPlan::Shape::Chain;
  if (ops.size() == 4 && ops[0].code == Code::Open && IsOperand(ops[1]) &&
      ops[2].code == Code::Close && ops[3].code == Code::End) {
    return NumericPlan::Shape::Parenthesised;
  }
  return NumericPlan::Shape::General;
}

using Procedure = float (*)(Interpreter& in, const NumericPlan& plan);
Procedure ProcedureFor(const NumericPlan& plan);

// Under --warn, a plan with traps: they are reported, then it runs as it would.
float RunWarned(Interpreter& in, const NumericPlan& plan) {
  for (const TrapNote& note : plan.traps) Warn(in, note);
  return ProcedureFor(plan)(in, plan);
}

NumericPlan CompileNumeric(Interpreter& in, std::string_view e) {
  GuardStack(in);
  NumericPlan plan;
  if (IsPlainLiteral(e) || IsCanonicalExponentNumber(e)) {
    plan.kind = NumericPlan::Kind::Literal;
    plan.literal = common::ReadLeadingNumber(e);
  } else if (HasConditionMark(e)) {
    plan.kind = NumericPlan::Kind::Condition;
    plan.condition = ConditionPlanFor(in, e);
  } else {
    std::string u = common::UpperCase(e) + "==";
    CompileScan(in, u, plan);
    for (NumericPlan::Op& op : plan.ops) {
      if (op.code == Code::Digits) op.number = common::ReadLeadingNumber(op.text);
    }
    plan.shape = ShapeOf(plan.ops);
    std::size_t at = plan.shape == NumericPlan::Shape::Parenthesised ? 1 : 0;
    bool lone = plan.shape == NumericPlan::Shape::Parenthesised ||
                (plan.shape == NumericPlan::Shape::Chain && plan.ops.size() == 2);
    if (lone && plan.ops[at].code == Code::Term &&
        plan.ops[at].term->kind == TermPlan::Kind::Variable) {
      plan.lone_variable = plan.ops[at].term.get();
    }
    // Digits alone (" 2", an argument or a comparison's side): the chain's value is
    // always the number, so the plan is that literal.
    if (plan.shape == NumericPlan::Shape::Chain && plan.ops.size() == 2 &&
        plan.ops[0].code == Code::Digits) {
      plan.kind = NumericPlan::Kind::Literal;
      plan.literal = ValueOfOne(plan, plan.ops[0].number);
    }
  }
  plan.run = ProcedureFor(plan);
  if (!plan.traps.empty()) plan.run = RunWarned;
  return plan;
}

// ---- Running a plan.

// The operand: typed characters, or a name's value (kept as the number its text
// would read as, until a character is appended to it).
class Operand {
 public:
  void Clear() {
    kind_ = Kind::Empty;
    text_.clear();
  }
  void SetValue(float v) {
    kind_ = Kind::Value;
    value_ = common::RoundToSevenDigits(v);
  }
  void SetDigits(const std::string& text, float number) {
    kind_ = Kind::Digits;
    digits_ = &text;
    value_ = number;
  }
  void Append(char c) {
    if (kind_ == Kind::Value) common::AppendNumberText(text_, value_, true);
    if (kind_ == Kind::Digits) text_ = *digits_;
    kind_ = Kind::Text;
    text_ += c;
  }
  float Read() const {
    switch (kind_) {
      case Kind::Empty:
        return 0;
      case Kind::Text:
        return common::ReadLeadingNumber(text_);
      default:
        return value_;
    }
  }

 private:
  enum class Kind : uint8_t { Empty, Value, Digits, Text };
  Kind kind_ = Kind::Empty;
  float value_ = 0;
  const std::string* digits_ = nullptr;
  std::string text_;
};

struct Scan {
  Interpreter& in;
  Operand operand;
  float accumulator = 0;
  char pending = '+';
};

// The library's functions, apart, so that what calls them stays small.
[[gnu::noinline]] float FloatRemainder(float a, float v) {
  return common::StoreFloat(std::fmod(double(a), double(v)));
}
[[gnu::noinline]] float Power(double a, float v) {
  return common::StoreFloat(std::pow(a, double(v)));
}

// The remainder with the sign of the dividend; whole numbers the quick way.
inline float Remainder(float a, float v) {
  if (a > -2e9f && a < 2e9f && v > -2e9f && v < 2e9f) {
    auto ia = int32_t(a), iv = int32_t(v);
    if (float(ia) == a && float(iv) == v) return float(ia % iv);
  }
  return FloatRemainder(a, v);
}

// The one place where arithmetic happens. False for a division by zero. Inline: it
// is most of what a short expression does.
[[gnu::always_inline]] inline bool Arithmetic(char op, float accumulator, float v, float& result) {
  double a = accumulator;
  switch (op) {
    case '+':
      result = common::StoreFloat(a + v);
      break;
    case '-':
    case kSubtractionMark:
      result = common::StoreFloat(a - v);
      break;
    case '*':
      result = common::StoreFloat(a * v);
      break;
    case '/':
    case '%':
      if (v == 0) return false;
      result = op == '/' ? common::StoreFloat(a / v) : Remainder(accumulator, v);
      break;
    case '^':
      result = Power(a, v);
      break;
    default:
      result = accumulator;
      break;
  }
  return true;
}

void ApplyPendingOperator(Scan& s, char new_operator) {
  float v = s.operand.Read();
  s.operand.Clear();
  if (!Arithmetic(s.pending, s.accumulator, v, s.accumulator)) {
    ReportError(s.in, kErrorDivideByZero, s.in.current_line);
    return;  // accumulator and pending operator stay
  }
  s.pending = new_operator;
}

// An operand of a shaped scan: typed digits, or a term's value as its text would be.
// A variable's value and an element's are read here, without the term runner: they
// are most operands.
inline float OperandValue(Interpreter& in, const NumericPlan::Op& op) {
  if (op.code == Code::Digits) return op.number;
  TermPlan& term = *op.term;
  float v = term.index != 0 ? in.variables.numeric.values[std::size_t(term.index)]
            : term.kind == TermPlan::Kind::Array ? ReadElement(in, *term.array)
                                                 : RunTerm(in, term);
  return common::RoundToSevenDigits(v);
}

// What the general scan does for operands joined by operators, left to right: each
// operator applies when the next one (or the end) comes, and one that fails (a
// division by zero) leaves the value and stays the pending operator. A chain starts
// with its first operand joined to the empty accumulator; each step takes the next
// operand (op) and the operator after it.
struct ChainState {
  float accumulator;
  char pending;
};

[[gnu::always_inline]] inline ChainState StartChain(Interpreter& in, const NumericPlan::Op* op) {
  return {common::StoreFloat(0.0 + double(OperandValue(in, op[0]))), op[1].c};
}

// The pending operator applied to the operand at `op`; false, after its error, when
// it fails.
[[gnu::always_inline]] inline bool ApplyPending(Interpreter& in, ChainState& s,
                                                const NumericPlan::Op* op) {
  float v = OperandValue(in, op[0]);
  if (s.pending == '+') {  // the most frequent operator, before the switch
    s.accumulator = common::StoreFloat(double(s.accumulator) + double(v));
    return true;
  }
  if (Arithmetic(s.pending, s.accumulator, v, s.accumulator)) return true;
  ReportError(in, kErrorDivideByZero, in.current_line);
  return false;
}

float RunChain(Interpreter& in, const NumericPlan& plan) {
  const NumericPlan::Op* op = plan.ops.data();
  const NumericPlan::Op* end = op + plan.ops.size();
  ChainState s = StartChain(in, op);
  for (op += 2; op != end; op += 2) {
    if (ApplyPending(in, s, op)) s.pending = op[1].c;
  }
  return s.accumulator;
}

// The procedures a plan is run by (NumericPlan::run). Each is a function of its own,
// so that the variable and literal ones, which run most often, carry none of the
// registers and stack of the others.

float RunOperators(Interpreter& in, const NumericPlan& plan) {
  GuardStack(in);
  return RunChain(in, plan);
}

// Two operands and one operator, the most frequent chain, and three and two: the
// chain's steps without its loop.
float RunPair(Interpreter& in, const NumericPlan& plan) {
  GuardStack(in);
  const NumericPlan::Op* op = plan.ops.data();
  ChainState s = StartChain(in, op);
  ApplyPending(in, s, op + 2);
  return s.accumulator;
}

float RunTriple(Interpreter& in, const NumericPlan& plan) {
  GuardStack(in);
  const NumericPlan::Op* op = plan.ops.data();
  ChainState s = StartChain(in, op);
  if (ApplyPending(in, s, op + 2)) s.pending = op[3].c;
  ApplyPending(in, s, op + 4);
  return s.accumulator;
}

// A pair whose operands the text shows to be digits, variables or elements, with its
// operator: the pair's steps for those kinds alone, so that nothing is tested that the
// text has decided. A variable that has no place in the table yet, and a divisor of
// 0, take RunPair, which reads both operands again and does and reports what it always
// does. Reading a variable changes nothing, so that is only ever done before; an
// element reports what it reports as it is read, so an element is never read before
// something that could still hand the pair over.
enum class Side : uint8_t { Digits, Variable, Element };

template <Side side>
[[gnu::always_inline]] inline bool ReadSide(Interpreter& in, const NumericPlan::Op& op, float& v) {
  if constexpr (side == Side::Digits) {
    v = op.number;
  } else if constexpr (side == Side::Element) {
    v = common::RoundToSevenDigits(ReadElement(in, *op.term->array));
  } else {
    int index = op.term->index;
    if (index == 0) [[unlikely]]
      return false;
    v = common::RoundToSevenDigits(in.variables.numeric.values[std::size_t(index)]);
  }
  return true;
}

// The chain's accumulator after its first operand: 0 + v. A value read from a variable
// or an element has been rounded, which leaves it finite and never -0, so it is v.
template <Side side>
[[gnu::always_inline]] inline float Started(float v) {
  if constexpr (side == Side::Digits) return common::StoreFloat(0.0 + double(v));
  return v;
}

template <char op>
[[gnu::always_inline]] inline float Joined(float accumulator, float v) {
  if constexpr (op == '+') return common::StoreFloat(double(accumulator) + v);
  if constexpr (op == '-') return common::StoreFloat(double(accumulator) - v);
  return common::StoreFloat(double(accumulator) * v);
}

// `op` is one of + - * / % (the subtracting minus reads as -).
// Run through its pointer, never inlined, so a procedure that hands over to it keeps
// no frame of its own.
template <char op, Side left, Side right>
[[gnu::noinline]] float RunKnownPair(Interpreter& in, const NumericPlan& plan) {
  // Digits and variables are read without calling anything: the statement's own
  // guard covers them.
  if constexpr (left == Side::Element || right == Side::Element) GuardStack(in);
  const NumericPlan::Op* ops = plan.ops.data();
  float a, b;
  if (!ReadSide<left>(in, ops[0], a) || !ReadSide<right>(in, ops[2], b)) [[unlikely]]
    return RunPair(in, plan);
  float accumulator = Started<left>(a);
  if constexpr (op == '+' || op == '-' || op == '*') return Joined<op>(accumulator, b);
  if (b == 0) [[unlikely]]
    return RunPair(in, plan);
  if constexpr (op == '/') return common::StoreFloat(double(accumulator) / b);
  // Most remainders are of short whole numbers, which the reading has just tested.
  if (int32_t n, d; common::IsShortWhole(accumulator, n) && common::IsShortWhole(b, d))
    return float(n % d);
  return Remainder(accumulator, b);
}

// I % 3, the usual remainder: a short whole number is its own rounding, so the
// integers are taken at once; anything else goes the known pair's way. Apart, so that
// the usual case needs no frame.
float RunShortRemainder(Interpreter& in, const NumericPlan& plan) {
  const NumericPlan::Op* ops = plan.ops.data();
  int index = ops[0].term->index;
  int32_t n, d;
  if (index != 0 && common::IsShortWhole(in.variables.numeric.values[std::size_t(index)], n) &&
      common::IsShortWhole(ops[2].number, d) && d != 0) {
    return float(n % d);
  }
  return RunKnownPair<'%', Side::Variable, Side::Digits>(in, plan);
}

// Only the pairs that cannot hand over after an element was read: an element read
// last in a pair that cannot fail, or first before digits (never 0 as a divisor here).
template <char op, Side left>
Procedure KnownPairWithLeft(Side right) {
  if (right == Side::Variable) return RunKnownPair<op, left, Side::Variable>;
  if constexpr (op == '%' && left == Side::Variable) {
    if (right == Side::Digits) return RunShortRemainder;
  }
  if (right == Side::Digits) return RunKnownPair<op, left, Side::Digits>;
  if constexpr (op == '/' || op == '%') {
    return RunPair;
  } else {
    return RunKnownPair<op, left, Side::Element>;
  }
}

template <char op>
Procedure KnownPairFor(Side left, Side right) {
  if (left == Side::Variable) return KnownPairWithLeft<op, Side::Variable>(right);
  if (left == Side::Digits) return KnownPairWithLeft<op, Side::Digits>(right);
  return right == Side::Digits ? RunKnownPair<op, Side::Element, Side::Digits> : RunPair;
}

std::optional<Side> SideOf(const NumericPlan::Op& op) {
  if (op.code == Code::Digits) return Side::Digits;
  if (op.code != Code::Term) return std::nullopt;
  if (op.term->kind == TermPlan::Kind::Variable) return Side::Variable;
  if (op.term->kind == TermPlan::Kind::Array) return Side::Element;
  return std::nullopt;
}

// Three operands of those kinds joined by +, - or *, which cannot fail: the chain's
// two steps, each operand read by its kind.
[[gnu::always_inline]] inline bool ReadEither(Interpreter& in, const NumericPlan::Op& op,
                                              float& v) {
  return op.code == Code::Digits ? ReadSide<Side::Digits>(in, op, v)
                                 : ReadSide<Side::Variable>(in, op, v);
}

template <char first, char second>
float RunKnownTriple(Interpreter& in, const NumericPlan& plan) {
  const NumericPlan::Op* ops = plan.ops.data();
  float a, b, c;
  if (!ReadEither(in, ops[0], a) || !ReadEither(in, ops[2], b) || !ReadEither(in, ops[4], c))
      [[unlikely]] {
    return RunTriple(in, plan);
  }
  return Joined<second>(Joined<first>(common::StoreFloat(0.0 + double(a)), b), c);
}

// The operator of a chain step as the known chains spell it: both minus signs
// subtract; 0 for the others.
char PlainOperator(char c) {
  if (c == kSubtractionMark) return '-';
  return c == '+' || c == '-' || c == '*' ? c : 0;
}

template <char first>
Procedure KnownTripleFor(char second) {
  if (second == '+') return RunKnownTriple<first, '+'>;
  if (second == '-') return RunKnownTriple<first, '-'>;
  return RunKnownTriple<first, '*'>;
}

// The procedure of a chain of three operands.
Procedure TripleProcedureFor(const NumericPlan& plan) {
  for (std::size_t i : {0, 2, 4}) {
    std::optional<Side> side = SideOf(plan.ops[i]);
    if (!side || *side == Side::Element) return RunTriple;
  }
  char first = PlainOperator(plan.ops[1].c), second = PlainOperator(plan.ops[3].c);
  if (first == 0 || second == 0) return RunTriple;
  if (first == '+') return KnownTripleFor<'+'>(second);
  if (first == '-') return KnownTripleFor<'-'>(second);
  return KnownTripleFor<'*'>(second);
}

// The procedure of a chain of two operands.
Procedure PairProcedureFor(const NumericPlan& plan) {
  std::optional<Side> left = SideOf(plan.ops[0]), right = SideOf(plan.ops[2]);
  if (!left || !right) return RunPair;
  char op = plan.ops[1].c == kSubtractionMark ? '-' : plan.ops[1].c;
  // Divided by the digits 0, the pair always hands over: it is RunPair's.
  if ((op == '/' || op == '%') && *right == Side::Digits && plan.ops[2].number == 0) return RunPair;
  switch (op) {
    case '+':
      return KnownPairFor<'+'>(*left, *right);
    case '-':
      return KnownPairFor<'-'>(*left, *right);
    case '*':
      return KnownPairFor<'*'>(*left, *right);
    case '/':
      return KnownPairFor<'/'>(*left, *right);
    case '%':
      return KnownPairFor<'%'>(*left, *right);
    default:
      return RunPair;
  }
}

float RunOneOperand(Interpreter& in, const NumericPlan& plan) {
  GuardStack(in);
  return ValueOfOne(plan,
                    OperandValue(in, plan.ops[plan.shape == NumericPlan::Shape::Chain ? 0 : 1]));
}

// A variable that exists: its value as its text would be, nothing else to run.
float RunLoneVariable(Interpreter& in, const NumericPlan& plan) {
  if (int32_t n; ShortWholeVariable(in.variables.numeric, plan, n)) [[likely]]
    return float(n);
  if (int index = plan.lone_variable->index; index != 0) {
    return ValueOfOne(plan,
                      common::RoundToSevenDigits(in.variables.numeric.values[std::size_t(index)]));
  }
  return RunOneOperand(in, plan);
}

float RunLiteral(Interpreter&, const NumericPlan& plan) {
  return plan.literal;
}

float RunConditionValue(Interpreter& in, const NumericPlan& plan) {
  return RunCondition(in, *plan.condition) ? 1.0f : 0.0f;
}

float RunScan(Interpreter& in, const NumericPlan& plan) {
  GuardStack(in);
  Scan s{in, {}};
  float saved_accumulator = 0;
  char saved_pending = '+';
  for (const NumericPlan::Op& op : plan.ops) {
    switch (op.code) {
      case Code::Open:
        s.operand.Clear();
        saved_accumulator = s.accumulator;
        saved_pending = s.pending;
        s.accumulator = 0;
        s.pending = '+';
        break;
      case Code::Close:
        ApplyPendingOperator(s, s.pending);
        s.pending = saved_pending;
        s.operand.SetValue(s.accumulator);
        s.accumulator = saved_accumulator;
        ApplyPendingOperator(s, ')');
        break;
      case Code::End:
        ApplyPendingOperator(s, '=');
        return s.accumulator;
      case Code::Apply:
        ApplyPendingOperator(s, op.c);
        break;
      case Code::Append:
        s.operand.Append(op.c);
        break;
      case Code::Digits:
        s.operand.SetDigits(op.text, op.number);
        break;
      case Code::Term:
        s.operand.SetValue(RunTerm(in, *op.term));
        break;
      case Code::TermThenStop:
        RunTerm(in, *op.term);
        return s.accumulator;
    }
  }
  return s.accumulator;
}

Procedure ProcedureFor(const NumericPlan& plan) {
  switch (plan.kind) {
    case NumericPlan::Kind::Literal:
      return RunLiteral;
    case NumericPlan::Kind::Condition:
      return RunConditionValue;
    case NumericPlan::Kind::Scan:
      break;
  }
  if (plan.lone_variable != nullptr) return RunLoneVariable;
  switch (plan.shape) {
    case NumericPlan::Shape::Chain:
      switch (plan.ops.size()) {
        case 2:
          return RunOneOperand;
        case 4:
          return PairProcedureFor(plan);
        case 6:
          return TripleProcedureFor(plan);
        default:
          return RunOperators;
      }
    case NumericPlan::Shape::Parenthesised:
      return RunOneOperand;
    case NumericPlan::Shape::General:
      break;
  }
  return RunScan;
}

}  // namespace

std::shared_ptr<NumericPlan> NumericExpressionPlan(Interpreter& in, std::string_view expression) {
  return SharedPlanFor(in.plans, in.plans.numeric, expression,
                       [&in](std::string_view e) { return CompileNumeric(in, e); });
}

float EvaluateNumericExpression(Interpreter& in, std::string_view e) {
  std::shared_ptr<NumericPlan> hold;
  NumericPlan* plan = PlanFor(in.plans, in.plans.numeric, e, hold,
                              [&in](std::string_view t) { return CompileNumeric(in, t); });
  return RunNumeric(in, *plan);
}

}  // namespace interp
