// Conditions split at " OR ", then " AND " (" BUT " reads as " AND "), then at
// the first comparison character; texts or numbers are compared by what the
// operands look like.
#include "interp/expr/conditions.h"

#include <algorithm>
#include <cmath>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"

namespace interp {
namespace {

// The first occurrence of `word` (" OR ", given in upper case) without regard to case.
std::size_t FindWord(std::string_view c, std::string_view word) {
  for (std::size_t p = 0; p + word.size() <= c.size(); ++p) {
    if (common::StartsWithUpper(c.substr(p), word)) return p;
  }
  return std::string_view::npos;
}

enum class Op { None, Equal, Less, Greater, LessEqual, GreaterEqual, Rough };

struct Comparison {
  std::string_view left, right;
  Op op = Op::None;
};

Comparison SplitComparison(std::string_view c) {
  std::size_t p = c.find_first_of("=<>~");
  if (p == std::string_view::npos) return {c, {}, Op::None};
  char a = c[p];
  char b = p + 1 < c.size() ? c[p + 1] : '\0';
  Op op;
  std::size_t width = 2;
  if (a == '=' && b == '>') {
    op = Op::GreaterEqual;
  } else if (a == '=' && b == '<') {
    op = Op::LessEqual;
  } else if (a == '<' && b == '=') {
    op = Op::LessEqual;
  } else if (a == '>' && b == '=') {
    op = Op::GreaterEqual;
  } else {
    width = 1;
    op = a == '=' ? Op::Equal : a == '<' ? Op::Less : a == '>' ? Op::Greater : Op::Rough;
  }
  return {c.substr(0, p), c.substr(p + width), op};
}

template <typename T>
bool Holds(Op op, const T& l, const T& r) {
  switch (op) {
    case Op::Equal: return l == r;
    case Op::Less: return l < r;
    case Op::Greater: return l > r;
    case Op::LessEqual: return l <= r;
    case Op::GreaterEqual: return l >= r;
    default: return false;
  }
}

bool CompareTexts(Interpreter& in, const Comparison& k) {
  std::string l = EvaluateStringExpression(in, k.left);
  std::string r = EvaluateStringExpression(in, k.right);
  if (k.op == Op::None) return !l.empty();
  if (k.op == Op::Rough) return RoughlyEqualTexts(l, r) == 1;
  // Byte order by character code: compare as unsigned bytes.
  auto as_bytes = [](const std::string& s) {
    return std::basic_string_view<unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  return Holds(k.op, as_bytes(l), as_bytes(r));
}

bool CompareNumbers(Interpreter& in, const Comparison& k) {
  float l = EvaluateNumericExpression(in, k.left);
  float r = EvaluateNumericExpression(in, k.right);
  if (k.op == Op::None) return l != 0;
  if (k.op == Op::Rough) return RoughlyEqualNumbers(l, r) == 1;
  return Holds(k.op, l, r);
}

}  // namespace

float EvaluateCondition(Interpreter& in, std::string_view c) {
  GuardStack(in);
  if (std::size_t p = FindWord(c, " OR "); p != std::string_view::npos) {
    int right = int(EvaluateCondition(in, c.substr(p + 4)));
    int left = int(EvaluateCondition(in, c.substr(0, p + 1)));
    return float(left | right);
  }
  std::size_t and_at = FindWord(c, " AND ");
  std::size_t but_at = FindWord(c, " BUT ");
  if (std::size_t p = std::min(and_at, but_at); p != std::string_view::npos) {
    int right = int(EvaluateCondition(in, c.substr(p + 5)));
    int left = int(EvaluateCondition(in, c.substr(0, p + 1)));
    return float(left & right);
  }
  Comparison k = SplitComparison(c);
  bool text = k.left.find_first_of("\"$") != std::string_view::npos ||
              k.right.find_first_of("\"$") != std::string_view::npos;
  return (text ? CompareTexts(in, k) : CompareNumbers(in, k)) ? 1.0f : 0.0f;
}

float RoughlyEqualNumbers(float a, float b) {
  if (a > 32767 || b > 32767) {
    a = common::StoreFloat(double(a) / 3);
    b = common::StoreFloat(double(b) / 3);
  }
  // Rounded values beyond 16 bits are compared as the wider integers they are.
  if (std::nearbyint(a) == std::nearbyint(b)) return 1;
  return std::floor(a) == std::floor(b) ? 1.0f : 0.0f;
}

float RoughlyEqualTexts(std::string_view a, std::string_view b) {
  std::string left = common::UpperCase(common::Trim(a));
  std::string right;
  for (char c : common::UpperCase(common::Trim(b))) {
    if (std::string_view("!@#$%^&*[]()-+=|\\/*`~").find(c) == std::string_view::npos) right += c;
  }
  return left == right ? 1.0f : 0.0f;
}

}  // namespace interp
