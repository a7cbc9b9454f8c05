// The string scanner: literals are copied, unquoted terms evaluated and joined.
// Separators are single characters; "!" is a line end, "," ends the expression,
// and "-" removes what follows from what came before. The scan is made once per
// text into a plan of pieces to join.
#include "interp/expr/string_expression.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"

namespace interp {
namespace {

using Code = StringPlan::Code;

StringPlan::Op OpOf(Code code) {
  StringPlan::Op op;
  op.code = code;
  return op;
}

// A term is a number or a text by one rule: with "(", a text when a "$" stands
// before its first "("; without, a text when it holds a "$".
bool IsTextTerm(std::string_view term) {
  std::size_t paren = term.find('(');
  std::size_t dollar = term.find('$');
  if (paren == std::string_view::npos) return dollar != std::string_view::npos;
  return dollar < paren;
}

void EmitTerm(Interpreter& in, StringPlan& plan, std::string_view term, bool leading_space) {
  StringPlan::Op op = OpOf(Code::Term);
  if (IsTextTerm(term)) {
    op.term = StringTermPlanFor(in, term);
  } else {
    op.code = Code::Number;
    op.leading_space = leading_space;
    op.number = NumericTermPlan(in, common::UpperCase(common::Trim(term)));
  }
  plan.ops.push_back(std::move(op));
}

void Flush(Interpreter& in, StringPlan& plan, std::string& pending) {
  if (pending.empty()) return;
  EmitTerm(in, plan, pending, false);
  pending.clear();
}

void EmitLiteral(StringPlan& plan, std::string text) {
  if (!plan.ops.empty() && plan.ops.back().code == Code::Literal) {
    plan.ops.back().text += text;
  } else {
    StringPlan::Op op = OpOf(Code::Literal);
    op.text = std::move(text);
    plan.ops.push_back(std::move(op));
  }
}

// Reads the literal that opens at `open`; returns the position of its closing
// quotation mark (or the end of the text).
std::size_t ReadLiteral(std::string_view e, std::size_t open, std::string& out) {
  std::size_t p = open;
  if (p + 1 < e.size() && e[p + 1] == '"' &&
      std::count(e.begin() + std::ptrdiff_t(p) + 1, e.end(), '"') > 1) {
    ++p;
    out += '"';
  }
  while (++p < e.size()) {
    if (e[p] != '"') {
      out += e[p];
    } else if (p + 1 < e.size() && e[p + 1] == '"') {
      out += '"';
      ++p;
    } else {
      return p;
    }
  }
  return e.size();
}

// The position of the ")" that matches the "(" at `open`, or the last position.
std::size_t MatchingParen(std::string_view e, std::size_t open) {
  int depth = 0;
  for (std::size_t k = open; k < e.size(); ++k) {
    if (e[k] == '(') ++depth;
    if (e[k] == ')' && --depth == 0) return k;
  }
  return e.size() - 1;
}

StringPlan CompileString(Interpreter& in, std::string_view expression) {
  GuardStack(in);
  StringPlan plan;
  std::string_view e = common::Trim(expression);
  if (e.find_first_of("\"+-; !") == std::string_view::npos) {
    if (!e.empty()) EmitTerm(in, plan, e, false);
    return plan;
  }
  if (e == "\"\"") return plan;
  std::string pending;
  for (std::size_t p = 0; p < e.size(); ++p) {
    char c = e[p];
    switch (c) {
      case '+':
      case ';':
      case '&':
        Flush(in, plan, pending);
        break;
      case '!':
        Flush(in, plan, pending);
        plan.ops.push_back(OpOf(Code::LineEnd));
        break;
      case ',':
        Flush(in, plan, pending);
        plan.ops.push_back(OpOf(Code::Stop));
        return plan;
      case '-': {
        Flush(in, plan, pending);
        StringPlan::Op op = OpOf(Code::Remove);
        op.rest_at = p + 1;
        op.removes_line_end = TextOutsideQuotes(e.substr(p + 1)).find('!') != std::string::npos;
        if (op.removes_line_end) NoteTrap(in, {Trap::RemoveTakesAll, std::string(e.substr(p)), {}});
        plan.ops.push_back(std::move(op));
        return plan;
      }
      case ' ':
        if (!pending.empty()) {
          EmitTerm(in, plan, pending, true);
          pending.clear();
        }
        break;
      case '"': {
        Flush(in, plan, pending);
        std::string literal;
        p = ReadLiteral(e, p, literal);
        EmitLiteral(plan, std::move(literal));
        break;
      }
      default:
        if (c == '(') {
          std::size_t close = MatchingParen(e, p);
          pending.append(e.substr(p, close - p + 1));
          p = close;
        } else {
          pending += c;
        }
        break;
    }
  }
  // A bare TO or FILE left at the end belongs to the statement, not the text.
  if (!pending.empty() && pending != "TO" && pending != "FILE") EmitTerm(in, plan, pending, false);
  return plan;
}

void RemoveAll(std::string& text, std::size_t from, std::string_view what) {
  if (what.empty()) return;
  std::string result;
  std::size_t at;
  std::size_t start = from;
  while ((at = text.find(what, from)) != std::string::npos) {
    result.append(text, from, at - from);
    from = at + what.size();
  }
  result.append(text, from);
  text.resize(start);
  text += result;
}

}  // namespace

std::shared_ptr<StringPlan> StringExpressionPlan(Interpreter& in, std::string_view expression) {
  return SharedPlanFor(in.plans, in.plans.strings, expression,
                       [&in](std::string_view e) { return CompileString(in, e); });
}

void TextTooLong(Interpreter& in) {
  IllegalFunctionCall(in,
                      "a text may hold at most " + std::to_string(kLongestText) + " characters");
}

namespace {

void JoinPieces(Interpreter& in, const StringPlan& plan, std::string_view expression,
                std::string& out, std::size_t first, std::size_t start) {
  for (std::size_t k = first; k < plan.ops.size(); ++k) {
    const StringPlan::Op& op = plan.ops[k];
    switch (op.code) {
      case Code::Literal:
        out += op.text;
        break;
      case Code::Term:
        // A term may be as long as a text: the join checks after each, so it never
        // holds more than one past the limit. The other pieces are short.
        RunStringTerm(in, *op.term, out);
        CheckTextLength(in, out.size() - start);
        break;
      case Code::Number:
        common::AppendNumberText(out, RunTerm(in, *op.number), op.leading_space);
        break;
      case Code::LineEnd:
        out += '\r';
        break;
      case Code::Stop:
        return;
      case Code::Remove: {
        if (op.removes_line_end && in.warnings.enabled) {
          Warn(in, Trap::RemoveTakesAll,
               std::string(common::Trim(expression).substr(op.rest_at - 1)));
        }
        Scratch removed(in.scratch);
        AppendStringExpression(in, common::Trim(expression).substr(op.rest_at), *removed);
        RemoveAll(out, start, *removed);
        return;
      }
    }
  }
}

}  // namespace

void RunString(Interpreter& in, const StringPlan& plan, std::string_view expression,
               std::string& out, std::size_t first) {
  GuardStack(in);
  std::size_t start = out.size();
  JoinPieces(in, plan, expression, out, first, start);
  CheckTextLength(in, out.size() - start);
}

void AppendStringExpression(Interpreter& in, std::string_view expression, std::string& out) {
  std::shared_ptr<StringPlan> hold;
  StringPlan* plan = PlanFor(in.plans, in.plans.strings, expression, hold,
                             [&in](std::string_view e) { return CompileString(in, e); });
  RunString(in, *plan, expression, out);
}

std::string EvaluateStringExpression(Interpreter& in, std::string_view expression) {
  std::string out;
  AppendStringExpression(in, expression, out);
  return out;
}

}  // namespace interp
