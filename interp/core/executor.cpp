// The executor decides what a statement is by fixed tests on its leading
// characters, in one fixed order: the first row of the dispatch table that
// matches runs. Statements run recursively (blocks, calls, WHEN actions).
#include "interp/core/executor.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/core/file_statements.h"
#include "interp/core/internal_keys.h"
#include "interp/core/interpreter.h"
#include "interp/core/statement_plan.h"
#include "interp/core/statements.h"
#include "interp/core/walk.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/conditions.h"
#include "interp/expr/string_expression.h"
#include "interp/media/display.h"
#include "interp/media/draw_statements.h"
#include "interp/media/screen_statements.h"
#include "interp/media/sound.h"

namespace interp {
namespace {

struct Statement {
  std::string_view s;  // as written
  std::string_view u;  // upper case
  StatementPlan* plan;
  std::size_t keyword = 0;  // the length of the text of the row that matched

  // What follows the row's text and `skip` more characters, as written or upper-cased;
  // empty when the statement ends before.
  std::string_view Rest(std::size_t skip = 0) const { return After(s, skip); }
  std::string_view UpperRest(std::size_t skip = 0) const { return After(u, skip); }
  std::string_view After(std::string_view text, std::size_t skip) const {
    return keyword + skip < text.size() ? text.substr(keyword + skip) : std::string_view();
  }
};

enum class Test { Key, Prefix, Equals, PrefixPadded, Custom };

using Handler = void (*)(Interpreter&, const Statement&);
using Predicate = bool (*)(const Interpreter&, const Statement&);

struct Row {
  Test test;
  std::string_view text;  // Key / Prefix / Equals / PrefixPadded
  Handler handler;
  Predicate predicate = nullptr;  // Custom
};

void Nothing(Interpreter&, const Statement&) {}

void End(Interpreter& in, const Statement&) {
  EndOfRun(in);
}
void Say(Interpreter& in, const Statement& st) {
  SayStatement(in, st.s);
}
void SayAt(Interpreter& in, const Statement& st) {
  SayAtStatement(in, st.s);
}
void Inc(Interpreter& in, const Statement& st) {
  IncStatement(in, st.u, 1);
}
void Dec(Interpreter& in, const Statement& st) {
  IncStatement(in, st.u, -1);
}
void Sound(Interpreter& in, const Statement& st) {
  SoundStatement(in, st.Rest());
}
void When(Interpreter& in, const Statement& st) {
  WhenStatement(in, st.s, st.u);
}
void Prepare(Interpreter& in, const Statement& st) {
  PrepareStatement(in, st.u);
}
void OtherwiseAlone(Interpreter& in, const Statement&) {
  ReportError(in, kErrorOtherwiseWithoutIf, in.current_line);
}
void SkipSub(Interpreter& in, const Statement&) {
  in.context.in_how_to = 0;
}
void SkipTo(Interpreter& in, const Statement& st) {
  JumpToLabel(in, st.Rest(1));  // past the blank after the keyword
}
void StringStatement(Interpreter& in, const Statement& st) {
  ExecuteStringStatement(in, st.Rest());
}
void SayToFile(Interpreter& in, const Statement& st) {
  SayToFileStatement(in, st.s);
}
void SayToDos(Interpreter& in, const Statement& st) {
  SayToDosStatement(in, st.s);
}
void HotSpot(Interpreter& in, const Statement& st) {
  HotSpotStatement(in, st.s);
}
void File(Interpreter& in, const Statement& st) {
  FileStatement(in, st.s);
}
void Get(Interpreter& in, const Statement& st) {
  GetStatement(in, st.u);
}
void Exe(Interpreter& in, const Statement& st) {
  ExeStatement(in, st.s);
}
void Pretend(Interpreter& in, const Statement& st) {
  PretendStatement(in, st.s, st.plan->call);
}
void Loop(Interpreter& in, const Statement& st) {
  LoopStatement(in, st.s);
}
void Launch(Interpreter& in, const Statement& st) {
  LaunchStatement(in, st.u);
}
void If(Interpreter& in, const Statement& st) {
  IfStatement(in, *st.plan);
}
void Use(Interpreter& in, const Statement& st) {
  UseStatement(in, st.UpperRest());
}
void Erase(Interpreter& in, const Statement& st) {
  EraseStatement(in, st.Rest());
}
void Draw(Interpreter& in, const Statement& st) {
  DrawStatement(in, st.Rest());
}
void Load(Interpreter& in, const Statement& st) {
  LoadStatement(in, st.Rest());
}
void Grab(Interpreter& in, const Statement& st) {
  GrabStatement(in, st.UpperRest());
}
void Advanced(Interpreter& in, const Statement& st) {
  AdvancedStatement(in, st.Rest());
}
void Dynamic(Interpreter& in, const Statement& st) {
  DynamicStatement(in, st.u);
}
void Assign(Interpreter& in, const Statement& st) {
  RunAssignment(in, *st.plan->assignment);
}

bool IsCycle(const Interpreter&, const Statement& st) {
  return st.u == "CYCLE" || (!st.s.empty() && st.s[0] == kCycleMarker);
}
bool IsPastTheEnd(const Interpreter& in) {
  return PastLastLine(in) && in.settings.immediate_mode_flag == 0;
}
bool PastTheEnd(const Interpreter& in, const Statement&) {
  return IsPastTheEnd(in);
}
bool IsDynamic(const Interpreter&, const Statement& st) {
  return !st.u.empty() && st.u[0] == '|';
}
bool IsEmpty(const Interpreter&, const Statement& st) {
  return st.u.empty();
}
bool HasEquals(const Interpreter&, const Statement& st) {
  return st.s.find('=') != std::string_view::npos;
}
bool IsComment(const Interpreter&, const Statement& st) {
  return !st.u.empty() && st.u[0] == '\'';
}

// In test order; the first row that matches wins.
constexpr Row kDispatchTable[] = {
    {Test::Key, kKeySay, Say},
    {Test::Key, kKeySayAt, SayAt},
    {Test::Key, kKeySayToFile, SayToFile},
    {Test::Key, kKeySayToDos, SayToDos},
    {Test::Key, "INC", Inc},
    {Test::Key, "DEC", Dec},
    {Test::Key, kKeyHotSpot, HotSpot},
    {Test::Key, kKeyFile, File},
    {Test::Key, "END", End},
    {Test::Key, "GET", Get},
    {Test::Key, "EXE", Exe},
    {Test::Key, kKeyPretendTo, Pretend},
    {Test::Key, kKeyLoop, Loop},
    {Test::Key, "PAL", Nothing},
    {Test::Key, kKeyUse, Use},
    {Test::Prefix, "SOUND ", Sound},
    {Test::Prefix, "ERASE ", Erase},
    {Test::Prefix, "DRAW ", Draw},
    {Test::Prefix, "LOAD ", Load},
    {Test::Prefix, "ADVANCED ", Advanced},
    {Test::Prefix, "WHEN", When},
    {Test::Prefix, "PREPARE ", Prepare},
    {Test::Prefix, "LAUNCH", Launch},
    {Test::Custom, "", Nothing, IsCycle},
    {Test::Equals, "LEARN", Nothing},
    {Test::Equals, "DONE", Nothing},
    {Test::Equals, "OTHERWISE", OtherwiseAlone},
    {Test::Prefix, "PICK", Nothing},
    {Test::PrefixPadded, "GRAB ", Grab},
    {Test::Prefix, "IF", If},
    {Test::Prefix, "SKIP SUB", SkipSub},
    {Test::Prefix, "SKIP TO", SkipTo},
    {Test::Prefix, "STRING ", StringStatement},
    {Test::Custom, "", End, PastTheEnd},
    {Test::Custom, "", Dynamic, IsDynamic},
    {Test::Custom, "", Nothing, IsEmpty},
    {Test::Custom, "", Assign, HasEquals},
    {Test::Custom, "", Nothing, IsComment},
};

bool Matches(const Interpreter& in, const Row& row, const Statement& st) {
  switch (row.test) {
    case Test::Key:
      return st.u.substr(0, 3) == row.text;
    case Test::Prefix:
      return st.u.substr(0, row.text.size()) == row.text;
    case Test::Equals:
      return st.u == row.text;
    case Test::PrefixPadded:
      return st.u.substr(0, 4) == row.text.substr(0, 4) && (st.u.size() == 4 || st.u[4] == ' ');
    case Test::Custom:
      return row.predicate(in, st);
  }
  return false;
}

constexpr std::size_t kRows = std::size(kDispatchTable);

// The first row from `from` on, before `to`, that matches by text alone.
int FirstTextRow(const Interpreter& in, const Statement& st, std::size_t from, std::size_t to) {
  for (std::size_t r = from; r < to; ++r) {
    if (Matches(in, kDispatchTable[r], st)) return int(r);
  }
  return -1;
}

std::size_t PastTheEndRow() {
  for (std::size_t r = 0; r < kRows; ++r) {
    if (kDispatchTable[r].predicate == PastTheEnd) return r;
  }
  return kRows;
}

// A statement's row from the table, or its error: the rows after the past-the-end
// row, whose choice depends on more than the text.
[[gnu::noinline]] void DispatchRow(Interpreter& in, StatementPlan& plan) {
  Statement st{plan.text, plan.upper, &plan};
  if (PastTheEnd(in, st)) return EndOfRun(in);
  if (plan.later_row < 0) return ReportError(in, kErrorUnknownStatement, in.current_line);
  const Row& row = kDispatchTable[std::size_t(plan.later_row)];
  st.keyword = row.text.size();
  row.handler(in, st);
}

// The rows before it: a procedure for each, which calls the row's handler directly.
template <std::size_t R>
void RunRow(Interpreter& in, StatementPlan& plan) {
  constexpr Handler handler = kDispatchTable[R].handler;
  handler(in, Statement{plan.text, plan.upper, &plan, kDispatchTable[R].text.size()});
}

template <std::size_t... R>
constexpr std::array<StatementPlan::Procedure, kRows> RowProcedures(std::index_sequence<R...>) {
  return {RunRow<R>...};
}
constexpr auto kRowProcedures = RowProcedures(std::make_index_sequence<kRows>());

// The procedure of the plan's row: the row's own, or the choice made at each run.
StatementPlan::Procedure ProcedureFor(const StatementPlan& plan) {
  return plan.row >= 0 ? kRowProcedures[std::size_t(plan.row)] : DispatchRow;
}

void RunWarned(Interpreter& in, StatementPlan& plan) {
  for (const TrapNote& note : plan.traps) Warn(in, note);
  ProcedureFor(plan)(in, plan);
}

StatementPlan CompileStatement(Interpreter& in, std::string_view s) {
  StatementPlan plan;
  plan.text = std::string(s);
  plan.upper = common::UpperCase(s);
  static const std::size_t past_the_end = PastTheEndRow();
  Statement st{plan.text, plan.upper, &plan};
  plan.row = FirstTextRow(in, st, 0, past_the_end);
  if (plan.row < 0) plan.later_row = FirstTextRow(in, st, past_the_end + 1, kRows);
  plan.run = ProcedureFor(plan);
  int chosen = plan.row >= 0 ? plan.row : plan.later_row;
  if (chosen >= 0 && kDispatchTable[std::size_t(chosen)].handler == Assign) {
    plan.assignment = std::make_unique<AssignmentPlan>(CompileAssignment(in, plan.text));
  }
  if (in.warnings.enabled) plan.traps = StatementTraps(plan.text);
  if (!plan.traps.empty()) plan.run = RunWarned;
  return plan;
}

// The rows are tried in order; only the past-the-end row depends on more than the
// text, so the choice among the others is made once per text.
[[gnu::always_inline]] inline void Dispatch(Interpreter& in, StatementPlan& plan) {
  // Assignments, the most frequent statements, come after the past-the-end row.
  if (plan.assignment) {
    if (IsPastTheEnd(in)) return EndOfRun(in);
    return RunAssignment(in, *plan.assignment);
  }
  plan.run(in, plan);
}

void Trace(Interpreter& in) {
  int n = in.context.in_how_to == 1 ? in.context.how_to_line : in.current_line;
  ConsolePrint(in, "<" + std::to_string(n) + ">", true);
}

// What every statement does before it runs: the checks, the WHEN handlers, the trace.
[[gnu::always_inline]] inline void BeforeStatement(Interpreter& in) {
  GuardStack(in);
  platform::StatementTick(in.machine);
  if (in.when.count > 0 && in.context.in_how_to == 0) CheckWhenHandlers(in);
  if (in.settings.trace_mode == 1) Trace(in);
  in.loop_break = 0;
}

[[gnu::noinline]] void ExecuteWithChecks(Interpreter& in, StatementPlan& plan) {
  BeforeStatement(in);
  Dispatch(in, plan);
}

}  // namespace

void PlanOperands(Interpreter& in, StatementPlan& plan) {
  int row = plan.row >= 0 ? plan.row : plan.later_row;
  if (row < 0) return;
  Handler handler = kDispatchTable[std::size_t(row)].handler;
  if (handler == Say) PlanSayOperand(in, plan.text);
  if (handler == If) PlanIfCondition(in, plan);
  if (handler == Loop) PlanLoopBounds(in, plan.text);
}

std::shared_ptr<StatementPlan> StatementPlanOf(Interpreter& in, std::string_view s) {
  return SharedPlanFor(in.plans, in.plans.statements, s,
                       [&in](std::string_view t) { return CompileStatement(in, t); });
}

void ExecuteStatement(Interpreter& in, std::string_view s) {
  if (s.empty()) return;
  BeforeStatement(in);
  // The plan keeps its own copy of the text, which a statement may change in the table.
  std::shared_ptr<StatementPlan> hold;
  StatementPlan* plan = PlanFor(in.plans, in.plans.statements, s, hold,
                                [&in](std::string_view t) { return CompileStatement(in, t); });
  Dispatch(in, *plan);
}

// When none of the checks before a statement has anything to do, the usual case, all
// they leave is the tick and the cleared loop break; this path calls nothing before
// the statement's own procedure, so it needs no frame of its own.
void ExecutePlan(Interpreter& in, StatementPlan& plan) {
  platform::Machine& m = in.machine;
  if (platform::StackLow(m.stack) || m.clock.poll_countdown <= in.quick_above ||
      m.keyboard.break_trap) [[unlikely]] {
    return ExecuteWithChecks(in, plan);
  }
  --m.clock.poll_countdown;
  in.loop_break = 0;
  Dispatch(in, plan);
}

void RunProgram(Interpreter& in) {
  while (++in.current_line <= in.lines.line_count) {
    const LinePlan& line = MainLinePlanAt(in, in.current_line);
    // An empty line runs nothing, but a long stretch of them still comes to the checks.
    if (line.Has(LinePlan::kEmpty)) {
      platform::PassTick(in.machine);
      continue;
    }
    in.when_busy = 0;
    ExecuteLine(in, line);
    in.when_busy = 0;
  }
}

int SplitWords(Interpreter& in, std::string_view t) {
  return SplitWordsInto(in.words.words, t);
}

int SplitWordsInto(std::vector<std::string>& w, std::string_view t) {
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
    // However many handlers a program registers, the checks come round between them.
    platform::PassTick(in.machine);
    // Copies: an action may register further handlers.
    std::string condition = in.when.handlers[std::size_t(i)].condition;
    if (EvaluateCondition(in, condition)) {
      std::string action = in.when.handlers[std::size_t(i)].action;
      ExecuteStatement(in, action);
    }
  }
  in.when_busy = 0;
}

}  // namespace interp
