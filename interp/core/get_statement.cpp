#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/executor.h"
#include "interp/core/file_statements.h"
#include "interp/core/interpreter.h"
#include "interp/core/statements.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"
#include "interp/media/display.h"
#include "interp/media/line_editor.h"

namespace interp {
namespace {

constexpr int kDefaultMaximum = 60;

// What a number field refuses: letters and the marks that cannot be part of a number.
const std::string& NumericInputForbidden() {
  static const std::string set = [] {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    s += "=+*!#$%^&()~_;':\\|@`";
    for (int b : {0xC8, 0x9D, 0xA0, 0xA1, 0xA3, 0xA4, 0xA6, 0xA8, 0xAD, 0xB0,
                  0xB3, 0xB5, 0xB9, 0xBB, 0xBD, 0xBC, 0xBE, 0xBF, 0xC0, 0xC1,
                  0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xCA, 0xCB, 0xCE, 0xD0, 0xD1}) {
      s += char(b);
    }
    return s;
  }();
  return set;
}

struct GetForm {
  std::string name;
  int maximum = 0;
  std::string forbidden;
  bool line_end = false;
  bool from_file = false;
};

// GET's words, read without evaluating: the texts after each AS, in order.
struct GetWords {
  GetForm form;
  std::vector<std::string> lengths;
};

GetWords ScanWords(std::string_view u, std::vector<std::string>& words) {
  GetWords g;
  GetForm& f = g.form;
  // A WHEN action keeps the blanks that pad it to its field: words split from them
  // would be empty, and the last one would take the name's place.
  u = common::TrimRight(u);
  if (u.size() >= 9 && u.substr(u.size() - 9) == "FROM FILE") {
    u.remove_suffix(std::min<std::size_t>(u.size(), 10));
    f.from_file = true;
  }
  int n = SplitWordsInto(words, common::TrimLeft(u.size() > 3 ? u.substr(3) : std::string_view()));
  if (words.size() < std::size_t(n) + 2) words.resize(std::size_t(n) + 2);
  for (int i = 1; i <= n; ++i) {
    const std::string& w = words[std::size_t(i)];
    if (w == "AS") {
      g.lengths.push_back(words[std::size_t(++i)]);
    } else if (w == "LIMIT") {
      f.forbidden = words[std::size_t(++i)];
    } else if (w == "!") {
      f.line_end = true;
    } else {
      f.name = w;
    }
  }
  for (std::string& w : words) w.clear();
  return g;
}

GetForm ReadForm(Interpreter& in, std::string_view u) {
  GetWords g = ScanWords(u, in.words.words);
  GetForm& f = g.form;
  for (const std::string& length : g.lengths) {
    // The field's length is a 16-bit integer: at most 32,767 characters.
    f.maximum = common::SaturatingRound<int16_t>(EvaluateNumericExpression(in, length));
  }
  if (f.maximum == 0) f.maximum = kDefaultMaximum;
  return f;
}

}  // namespace

std::string GetVariableName(std::string_view u) {
  std::vector<std::string> words;
  return ScanWords(u, words).form.name;
}

// GET name [AS length] [LIMIT characters] [!] [FROM FILE]
void GetStatement(Interpreter& in, std::string_view u) {
  GetForm f = ReadForm(in, u);
  double t0 = platform::clock::SecondsSinceMidnight(in.machine);
  if (f.name.find('$') != std::string::npos) {
    if (f.from_file) {
      std::string line;
      // A field without a length of its own still holds no more than a text can.
      std::size_t longest = f.maximum > 0 ? std::size_t(f.maximum) : kLongestText;
      DataLine got = ReadDataLine(in, line, longest);
      if (got == DataLine::NotOpen) return;
      if (got == DataLine::AtEnd) {
        SetStringVariable(in, f.name, "");
        return;
      }
      SetStringVariable(in, f.name, std::move(line));
    } else {
      SetStringVariable(in, f.name, ReadLine(in, "", f.maximum, f.forbidden));
      if (f.line_end) SayText(in, "", 1);
    }
  } else {
    std::string text = ReadLine(in, "", f.maximum, NumericInputForbidden());
    SetNumericVariable(in, f.name, common::ReadLeadingNumber(text));
    if (f.line_end) SayText(in, "", 1);
  }
  double elapsed = platform::clock::SecondsSinceMidnight(in.machine) - t0;
  SetNumericVariable(in, "TIME", float(elapsed));
}

}  // namespace interp
