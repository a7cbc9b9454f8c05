// Running statements: the run loop, the dispatch of one statement, WHEN handlers
// and the word splitter.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace interp {

struct Interpreter;
struct StatementPlan;

void RunProgram(Interpreter& in);
void ExecuteStatement(Interpreter& in, std::string_view statement);
// The same for a statement's plan (a line's, line_plans.h), which lives while it runs.
void ExecutePlan(Interpreter& in, StatementPlan& plan);
// The plan of a statement's text, from the plans by text.
std::shared_ptr<StatementPlan> StatementPlanOf(Interpreter& in, std::string_view statement);
void CheckWhenHandlers(Interpreter& in);
// Plans the texts a statement's scanners read first, without running it (--check):
// an assignment's are planned with the statement, SAY's, IF's and LOOP's here.
void PlanOperands(Interpreter& in, StatementPlan& plan);

// Fills the word list (entries 1 .. count) and returns the count.
int SplitWords(Interpreter& in, std::string_view text);
// The same into a list of one's own.
int SplitWordsInto(std::vector<std::string>& words, std::string_view text);

}  // namespace interp
