// The executor decides what a statement is by fixed tests on its leading
// characters, in one fixed order: the first row of the dispatch table that
// matches runs. Statements run recursively (blocks, calls, WHEN actions).
#include "interp/core/executor.h"

#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/core/file_statements.h"
#include "interp/core/interpreter.h"
#include "interp/core/statements.h"
#include "interp/diag/end_of_run.h"
#include "interp/expr/conditions.h"
#include "interp/expr/string_expression.h"
#include "interp/media/display.h"
#include "interp/media/sound.h"

namespace interp {
namespace {

constexpr int kErrorUnknownStatement = 1;
constexpr int kErrorOtherwiseWithoutIf = 73;
constexpr char kCycleMarker = char(254);

struct Statement {
  std::string_view s;  // as written
  std::string_view u;  // upper case
};

enum class Test { Key, Prefix, Equals, PrefixPadded, Custom };

using Handler = void (*)(Interpreter&, const Statement&);
using Predicate = bool (*)(const Interpreter&, const Statement&);

struct Row {
  Test test;
  std::string_view text;  // Key / Prefix / Equals / PrefixPadded
  Handler handler;
  Predicate predicate = nullptr;  // Custom
  // Custom rows: the first characters of U they can match ("" any, "\0" only empty U).
  std::string_view firsts = {};
};

void Nothing(Interpreter&, const Statement&) {}
void NotYet(Interpreter& in, const Statement&) {
  ReportError(in, kErrorUnknownStatement, in.current_line);
}

void End(Interpreter& in, const Statement&) { EndOfRun(in); }
void Say(Interpreter& in, const Statement& st) { SayStatement(in, st.s); }
void SayAt(Interpreter& in, const Statement& st) { SayAtStatement(in, st.s); }
void Inc(Interpreter& in, const Statement& st) { IncStatement(in, st.u, 1); }
void Dec(Interpreter& in, const Statement& st) { IncStatement(in, st.u, -1); }
void Sound(Interpreter& in, const Statement& st) { SoundStatement(in, st.s.substr(6)); }
void When(Interpreter& in, const Statement& st) { WhenStatement(in, st.s, st.u); }
void Prepare(Interpreter& in, const Statement& st) { PrepareStatement(in, st.u); }
void OtherwiseAlone(Interpreter& in, const Statement&) {
  ReportError(in, kErrorOtherwiseWithoutIf, in.current_line);
}
void SkipSub(Interpreter& in, const Statement&) { in.context.in_how_to = 0; }
void SkipTo(Interpreter& in, const Statement& st) {
  JumpToLabel(in, st.s.size() > 8 ? st.s.substr(8) : std::string_view());
}
void StringStatement(Interpreter& in, const Statement& st) {
  ExecuteStringStatement(in, st.s.substr(7));
}
void SayToFile(Interpreter& in, const Statement& st) { SayToFileStatement(in, st.s); }
void SayToDos(Interpreter& in, const Statement& st) { SayToDosStatement(in, st.s); }
void HotSpot(Interpreter& in, const Statement& st) { HotSpotStatement(in, st.s); }
void File(Interpreter& in, const Statement& st) { FileStatement(in, st.s); }
void Get(Interpreter& in, const Statement& st) { GetStatement(in, st.u); }
void Pretend(Interpreter& in, const Statement& st) { PretendStatement(in, st.s); }
void Loop(Interpreter& in, const Statement& st) { LoopStatement(in, st.s); }
void Launch(Interpreter& in, const Statement& st) { LaunchStatement(in, st.u); }
void If(Interpreter& in, const Statement& st) { IfStatement(in, st.s); }
void Dynamic(Interpreter& in, const Statement& st) { DynamicStatement(in, st.u); }
void Assign(Interpreter& in, const Statement& st) { Assignment(in, st.s); }

bool IsCycle(const Interpreter&, const Statement& st) {
  return st.u == "CYCLE" || (!st.s.empty() && st.s[0] == kCycleMarker);
}
bool PastTheEnd(const Interpreter& in, const Statement&) {
  return in.current_line > in.lines.line_count && in.settings.immediate_mode_flag == 0;
}
bool IsDynamic(const Interpreter&, const Statement& st) { return !st.u.empty() && st.u[0] == '|'; }
bool IsEmpty(const Interpreter&, const Statement& st) { return st.u.empty(); }
bool HasEquals(const Interpreter&, const Statement& st) {
  return st.s.find('=') != std::string_view::npos;
}
bool IsComment(const Interpreter&, const Statement& st) { return !st.u.empty() && st.u[0] == '\''; }

// In test order; the first row that matches wins.
const Row kDispatchTable[] = {
    {Test::Key, "SAY", Say},
    {Test::Key, "SAT", SayAt},
    {Test::Key, "STF", SayToFile},
    {Test::Key, "SHL", SayToDos},
    {Test::Key, "INC", Inc},
    {Test::Key, "DEC", Dec},
    {Test::Key, "HOT", HotSpot},
    {Test::Key, "FIL", File},
    {Test::Key, "END", End},
    {Test::Key, "GET", Get},
    {Test::Key, "EXE", NotYet},
    {Test::Key, "SUB", Pretend},
    {Test::Key, "LOP", Loop},
    {Test::Key, "PAL", Nothing},
    {Test::Key, "USE", NotYet},
    {Test::Prefix, "SOUND ", Sound},
    {Test::Prefix, "ERASE ", NotYet},
    {Test::Prefix, "DRAW ", NotYet},
    {Test::Prefix, "LOAD ", NotYet},
    {Test::Prefix, "ADVANCED ", NotYet},
    {Test::Prefix, "WHEN", When},
    {Test::Prefix, "PREPARE ", Prepare},
    {Test::Prefix, "LAUNCH", Launch},
    {Test::Custom, "", Nothing, IsCycle, "C\xFE"},
    {Test::Equals, "LEARN", Nothing},
    {Test::Equals, "DONE", Nothing},
    {Test::Equals, "OTHERWISE", OtherwiseAlone},
    {Test::Prefix, "PICK", Nothing},
    {Test::PrefixPadded, "GRAB ", NotYet},
    {Test::Prefix, "IF", If},
    {Test::Prefix, "SKIP SUB", SkipSub},
    {Test::Prefix, "SKIP TO", SkipTo},
    {Test::Prefix, "STRING ", StringStatement},
    {Test::Custom, "", End, PastTheEnd},
    {Test::Custom, "", Dynamic, IsDynamic, "|"},
    {Test::Custom, "", Nothing, IsEmpty, std::string_view("\0", 1)},
    {Test::Custom, "", Assign, HasEquals},
    {Test::Custom, "", Nothing, IsComment, "'"},
};

bool Matches(const Interpreter& in, const Row& row, const Statement& st) {
  switch (row.test) {
    case Test::Key: return st.u.substr(0, 3) == row.text;
    case Test::Prefix: return st.u.substr(0, row.text.size()) == row.text;
    case Test::Equals: return st.u == row.text;
    case Test::PrefixPadded:
      return st.u.substr(0, 4) == row.text.substr(0, 4) &&
             (st.u.size() == 4 || st.u[4] == ' ');
    case Test::Custom: return row.predicate(in, st);
  }
  return false;
}

// For each first character of U (256: empty U), the rows that can match it, in
// table order: the same first match as trying every row, with fewer tests.
struct RowIndex {
  std::array<std::vector<uint8_t>, 257> rows;
  RowIndex() {
    for (std::size_t r = 0; r < std::size(kDispatchTable); ++r) {
      const Row& row = kDispatchTable[r];
      for (int first = 0; first <= 256; ++first) {
        if (CanStartWith(row, first)) rows[std::size_t(first)].push_back(uint8_t(r));
      }
    }
  }
  static bool CanStartWith(const Row& row, int first) {
    if (row.test != Test::Custom) return first < 256 && uint8_t(row.text[0]) == first;
    if (row.firsts.empty()) return true;
    if (row.firsts == std::string_view("\0", 1)) return first == 256;
    return first < 256 && row.firsts.find(char(first)) != std::string_view::npos;
  }
};

void Dispatch(Interpreter& in, const Statement& st) {
  static const RowIndex index;
  int first = st.u.empty() ? 256 : uint8_t(st.u[0]);
  for (uint8_t r : index.rows[std::size_t(first)]) {
    const Row& row = kDispatchTable[r];
    if (Matches(in, row, st)) {
      row.handler(in, st);
      return;
    }
  }
  ReportError(in, kErrorUnknownStatement, in.current_line);
}

void Trace(Interpreter& in) {
  int n = in.context.in_how_to == 1 ? in.context.how_to_line : in.current_line;
  ConsolePrint(in, "<" + std::to_string(n) + ">", true);
}

}  // namespace

void ExecuteStatement(Interpreter& in, std::string_view s) {
  if (s.empty()) return;
  GuardStack(in);
  platform::StatementTick(in.machine);
  if (in.when.count > 0 && in.context.in_how_to == 0) CheckWhenHandlers(in);
  if (in.settings.trace_mode == 1) Trace(in);
  in.loop_break = 0;
  // The text may live in a table the statement changes: work on a copy.
  Scratch text(in.scratch);
  text->assign(s);
  Scratch upper(in.scratch);
  common::UpperCaseInto(*text, *upper);
  Dispatch(in, Statement{*text, *upper});
}

void RunProgram(Interpreter& in) {
  while (++in.current_line <= in.lines.line_count) {
    in.when_busy = 0;
    ExecuteStatement(in, in.lines.At(in.current_line));
    in.when_busy = 0;
  }
}

int SplitWords(Interpreter& in, std::string_view t) {
  std::vector<std::string>& w = in.words.words;
  auto put = [&w](int index, std::string_view word) {
    if (index >= int(w.size())) w.resize(std::size_t(index) + 1);
    w[std::size_t(index)].assign(word);
  };
  if (t.find(' ') == std::string_view::npos) {
    put(1, t);
    return 1;
  }
  int count = 1;
  for (std::size_t space; (space = t.find(' ')) != std::string_view::npos;) {
    ++count;
    std::string_view word = common::Trim(t.substr(0, space));
    put(count - 1, word);
    t.remove_prefix(word.size() + 1);
  }
  put(count, t);
  return count;
}

void CheckWhenHandlers(Interpreter& in) {
  if (in.when_busy == 1) return;
  in.when_busy = 1;
  int count = in.when.count;
  for (int i = 1; i <= count; ++i) {
    // Copies: an action may register further handlers.
    std::string condition = in.when.handlers[std::size_t(i)].condition;
    if (EvaluateCondition(in, condition) != 0) {
      std::string action = in.when.handlers[std::size_t(i)].action;
      ExecuteStatement(in, action);
    }
  }
  in.when_busy = 0;
}

}  // namespace interp
