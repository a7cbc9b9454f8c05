// What the scanners decide from a text alone, kept so that the same text is not
// scanned again. Every decision of the evaluators that depends only on the text
// (which operator, which term, which function, where a name ends) is made once and
// recorded here; running a plan does only what depends on the values of the moment.
// Plans are kept per exact text, for the whole run, and never change meaning. A
// plan holds the plans it runs (shared, so a plan that is not kept frees its parts
// with it).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interp/diag/warnings.h"
#include "interp/expr/variable_store_state.h"

namespace interp {

struct Interpreter;
struct NumericPlan;
struct StringPlan;
struct ConditionPlan;

// A numeric term: a function, an array element, a named value or a variable.
struct ArrayRefPlan;
struct StringTermPlan;

struct TermPlan {
  enum class Kind : uint8_t {
    Zero,
    Rescan,
    NumericSlot,
    Random,
    Strlen,
    Sin,
    Cos,
    Exist,
    Total,
    HotLeft,
    Abs,
    Array,
    Named,
    StringValue,
    Variable,
  };
  Kind kind = Kind::Zero;
  std::string text;       // the term, or the text its rule works on
  int named = 0;          // Named: which value
  float provisional = 0;  // Variable: the number the term reads as
  int index = 0;          // Variable: its table index once it exists (0 for other kinds)
  std::shared_ptr<NumericPlan> expression;      // Rescan
  std::shared_ptr<ArrayRefPlan> array;          // Array
  std::shared_ptr<StringTermPlan> string_term;  // StringValue
};

// name(i) or name(i, j): where an element lies.
struct ArrayRefPlan {
  std::string name;  // the array's name, upper case, trailing blanks removed
  std::shared_ptr<NumericPlan> first, second;  // the index expressions (second: none)
  int record = 0;  // the array found, valid while the table has `records_seen`
  int records_seen = -1;
  int32_t base = 0;  // its byte offset in the array stack (records never change)
  // records_seen, for the usual path alone: under --warn it stays -1, so that every
  // access takes the path that compares the indices with the array's dimensions.
  int usual_seen = -1;
};

struct NumericPlan {
  enum class Kind : uint8_t { Literal, Condition, Scan };
  // Digits: the operand becomes exactly `text` (read once into `number`).
  enum class Code : uint8_t { Open, Close, End, Apply, Append, Digits, Term, TermThenStop };
  struct Op {
    Code code;
    char c = 0;
    std::string text;
    float number = 0;
    std::shared_ptr<TermPlan> term;
  };
  // The usual scans, run without the general loop: one operand in parentheses, or a
  // chain of operands with an operator between each two (one operand is a chain).
  enum class Shape : uint8_t { General, Chain, Parenthesised };
  Kind kind = Kind::Scan;
  Shape shape = Shape::General;
  // The procedure that runs the plan, chosen with it from its kind and shape, so that
  // running a plan tests nothing the text has decided (RunNumeric calls it).
  float (*run)(Interpreter& in, const NumericPlan& plan) = nullptr;
  float literal = 0;
  // A chain of one variable, the most frequent expression, or one in parentheses
  // (an element's index): its term.
  TermPlan* lone_variable = nullptr;
  std::shared_ptr<ConditionPlan> condition;
  std::vector<Op> ops;
  // What the scan saw that a beginner rarely means (a dropped minus, a number with
  // E). Under --warn `run` reports them first.
  std::vector<TrapNote> traps;
};

// A string term: a string function, a string variable or a named text.
struct StringTermPlan {
  enum class Kind : uint8_t {
    Empty,
    Number,
    StringSlot,
    Leftmost,
    Rightmost,
    Parse,
    Word,
    Repeat,
    Variable,
  };
  Kind kind = Kind::Empty;
  std::string original;  // the term as written (functions read their arguments from it)
  std::string upper;
  std::shared_ptr<TermPlan> number;  // Number
  int index = 0;                     // Variable: its table index once it exists
};

struct StringPlan {
  enum class Code : uint8_t { Literal, Term, Number, LineEnd, Stop, Remove };
  struct Op {
    Code code = Code::Literal;
    bool leading_space = false;     // Number: written with the sign place
    std::string text;               // Literal
    std::size_t rest_at = 0;        // Remove: where the rest starts in the trimmed expression
    bool removes_line_end = false;  // Remove: the rest holds a "!" of its own
    std::shared_ptr<StringTermPlan> term;
    std::shared_ptr<TermPlan> number;
  };
  std::vector<Op> ops;
};

struct ConditionPlan {
  enum class Kind : uint8_t { Or, And, CompareTexts, CompareNumbers };
  enum class Op : uint8_t { None, Equal, Less, Greater, LessEqual, GreaterEqual, Rough };
  Kind kind = Kind::CompareNumbers;
  Op op = Op::None;
  // The procedure that runs the plan, chosen with it (RunCondition calls it): whether
  // the condition holds.
  bool (*run)(Interpreter& in, const ConditionPlan& plan) = nullptr;
  std::shared_ptr<ConditionPlan> left_part;  // Or, And
  std::shared_ptr<ConditionPlan> right_part;
  std::shared_ptr<NumericPlan> left_number, right_number;  // CompareNumbers
  std::shared_ptr<StringPlan> left_text, right_text;       // CompareTexts
  std::string left, right;                                 // CompareTexts: the two sides
};

// Plans of one kind by exact text, kept for the whole run. Texts built while the
// program runs (a dynamic statement) get plans that are not kept, and past the cap
// nothing more is kept, so the table cannot grow without end.
template <typename Plan>
struct PlanCache {
  static constexpr std::size_t kMaxPlans = 1 << 16;
  // Longer texts are read afresh each time: finding them would cost what reading does.
  static constexpr std::size_t kMaxTextLength = 4096;
  std::unordered_map<std::string, std::shared_ptr<Plan>, NameIndex::Hash, NameIndex::Equal> plans;
  // Most texts are asked for again from the same place in memory (a program line):
  // a first look by address, confirmed by the text itself, saves the hashing.
  struct Recent {
    const char* data = nullptr;
    const std::string* key = nullptr;
    Plan* plan = nullptr;
  };
  // Lines find their statements through their line plans, so fewer places suffice.
  // Made at the first look: a run uses few of the kinds, and each table left
  // untouched is a page fault saved at the start.
  static constexpr std::size_t kRecent = 128;
  std::unique_ptr<std::array<Recent, kRecent>> recent;
  Recent& RecentFor(const char* data) {
    if (!recent) recent = std::make_unique<std::array<Recent, kRecent>>();
    return (*recent)[(reinterpret_cast<uintptr_t>(data) >> 3) & (kRecent - 1)];
  }
};

struct StatementPlan;

struct ExpressionPlans {
  PlanCache<StatementPlan> statements;
  PlanCache<NumericPlan> numeric;
  PlanCache<TermPlan> terms;
  PlanCache<ArrayRefPlan> arrays;
  PlanCache<StringPlan> strings;
  PlanCache<StringTermPlan> string_terms;
  PlanCache<ConditionPlan> conditions;
  int transient = 0;  // above 0: new plans are not kept
};

// Equal texts, quickly for the short ones most texts are.
inline bool SameText(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  std::size_t n = a.size();
  for (; n >= 8; n -= 8, x += 8, y += 8) {
    uint64_t p, q;
    std::memcpy(&p, x, 8);
    std::memcpy(&q, y, 8);
    if (p != q) return false;
  }
  for (; n > 0; --n) {
    if (*x++ != *y++) return false;
  }
  return true;
}

// The plan for `text`, made by `compile` (text -> Plan) the first time it is asked for
// and shared with the plans that run it.
template <typename Plan, typename Compile>
std::shared_ptr<Plan> SharedPlanFor(ExpressionPlans& all, PlanCache<Plan>& cache,
                                    std::string_view text, Compile&& compile) {
  if (text.size() > PlanCache<Plan>::kMaxTextLength) return std::make_shared<Plan>(compile(text));
  auto it = cache.plans.find(text);
  if (it != cache.plans.end()) return it->second;
  auto plan = std::make_shared<Plan>(compile(text));
  if (all.transient == 0 && cache.plans.size() < PlanCache<Plan>::kMaxPlans) {
    cache.plans.emplace(std::string(text), plan);
  }
  return plan;
}

// The same for running it now: a kept plan lives for the run; one that is not kept
// lives in `hold` while the caller runs it.
template <typename Plan, typename Compile>
Plan* PlanFor(ExpressionPlans& all, PlanCache<Plan>& cache, std::string_view text,
              std::shared_ptr<Plan>& hold, Compile&& compile) {
  auto& recent = cache.RecentFor(text.data());
  if (recent.key != nullptr && recent.data == text.data() && SameText(*recent.key, text)) {
    return recent.plan;
  }
  if (text.size() <= PlanCache<Plan>::kMaxTextLength) {
    auto it = cache.plans.find(text);
    if (it != cache.plans.end()) {
      recent = {text.data(), &it->first, it->second.get()};
      return it->second.get();
    }
  }
  hold = SharedPlanFor(all, cache, text, compile);
  return hold.get();
}

}  // namespace interp
