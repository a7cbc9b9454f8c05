// The block statements: each walks the lines of its block itself.
#pragma once

#include <memory>
#include <string_view>

namespace interp {

struct Interpreter;
struct CallPlan;
struct StatementPlan;

void IfStatement(Interpreter& in, StatementPlan& plan);
// The condition of an IF statement's plan, made once (at its first run).
void PlanIfCondition(Interpreter& in, StatementPlan& plan);
void LoopStatement(Interpreter& in, std::string_view s);
// Plans the expressions of a LOOP header as LOOP would read them, without running it.
void PlanLoopBounds(Interpreter& in, std::string_view s);
// `plan` is the call's own, made at its first run from `s`.
void PretendStatement(Interpreter& in, std::string_view s, std::unique_ptr<CallPlan>& plan);

}  // namespace interp
