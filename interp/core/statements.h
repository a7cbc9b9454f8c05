// The statements the executor carries out itself, each given the whole statement
// text `s` (after the load-time rewrites) and its upper-cased form `u`.
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

void SayStatement(Interpreter& in, std::string_view s);
// Plans SAY's expression as SAY would read it, without running it.
void PlanSayOperand(Interpreter& in, std::string_view s);
void SayAtStatement(Interpreter& in, std::string_view s);
void IncStatement(Interpreter& in, std::string_view u, float step);
void PrepareStatement(Interpreter& in, std::string_view u);
void DynamicStatement(Interpreter& in, std::string_view u);
void WhenStatement(Interpreter& in, std::string_view s, std::string_view u);
void JumpToLabel(Interpreter& in, std::string_view label);
void GetStatement(Interpreter& in, std::string_view u);
// The variable a GET statement (upper case) reads into, as GET finds it.
std::string GetVariableName(std::string_view u);
void HotSpotStatement(Interpreter& in, std::string_view s);
void LaunchStatement(Interpreter& in, std::string_view u);
void SayToDosStatement(Interpreter& in, std::string_view s);
void ExeStatement(Interpreter& in, std::string_view s);

}  // namespace interp
