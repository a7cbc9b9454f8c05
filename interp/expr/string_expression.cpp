// The string scanner: literals are copied, unquoted terms evaluated and joined.
// Separators are single characters; "!" is a line end, "," ends the expression,
// and "-" removes what follows from what came before.
#include "interp/expr/string_expression.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/numeric_expression.h"

namespace interp {
namespace {

// A term is a number or a text by one rule: with "(", a text when a "$" stands
// before its first "("; without, a text when it holds a "$".
bool IsTextTerm(std::string_view term) {
  std::size_t paren = term.find('(');
  std::size_t dollar = term.find('$');
  if (paren == std::string_view::npos) return dollar != std::string_view::npos;
  return dollar < paren;
}

void AppendTerm(Interpreter& in, std::string_view term, std::string& out, bool leading_space) {
  if (IsTextTerm(term)) {
    AppendStringTerm(in, term, out);
    return;
  }
  Scratch upper(in.scratch);
  common::UpperCaseInto(common::Trim(term), *upper);
  common::AppendNumberText(out, EvaluateNumericTerm(in, *upper), leading_space);
}

void Flush(Interpreter& in, std::string& pending, std::string& out) {
  if (pending.empty()) return;
  AppendTerm(in, pending, out, false);
  pending.clear();
}

void RemoveAll(std::string& text, std::string_view what) {
  if (what.empty()) return;
  std::string result;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
    result.append(text, from, at - from);
  }
  result.append(text, from);
  text.swap(result);
}

// Copies the literal that opens at `open` into `out`; returns the position of its
// closing quotation mark (or the end of the text).
std::size_t CopyLiteral(std::string_view e, std::size_t open, std::string& out) {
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

}  // namespace

void AppendStringExpression(Interpreter& in, std::string_view expression, std::string& out) {
  GuardStack(in);
  std::string_view e = common::Trim(expression);
  if (e.find_first_of("\"+-; !") == std::string_view::npos) {
    if (!e.empty()) AppendTerm(in, e, out, false);
    return;
  }
  if (e == "\"\"") return;
  Scratch pending_text(in.scratch);
  std::string& pending = *pending_text;
  std::size_t start = out.size();
  for (std::size_t p = 0; p < e.size(); ++p) {
    char c = e[p];
    switch (c) {
      case '+': case ';': case '&':
        Flush(in, pending, out);
        break;
      case '!':
        Flush(in, pending, out);
        out += '\r';
        break;
      case ',':
        Flush(in, pending, out);
        return;
      case '-': {
        Flush(in, pending, out);
        std::string removed = EvaluateStringExpression(in, e.substr(p + 1));
        std::string mine = out.substr(start);
        RemoveAll(mine, removed);
        out.resize(start);
        out += mine;
        return;
      }
      case ' ':
        if (!pending.empty()) {
          AppendTerm(in, pending, out, true);
          pending.clear();
        }
        break;
      case '"':
        Flush(in, pending, out);
        p = CopyLiteral(e, p, out);
        break;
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
  if (!pending.empty() && pending != "TO" && pending != "FILE") AppendTerm(in, pending, out, false);
}

std::string EvaluateStringExpression(Interpreter& in, std::string_view expression) {
  std::string out;
  AppendStringExpression(in, expression, out);
  return out;
}

}  // namespace interp
