// Reading and writing the numeric and string variables and the numeric arrays of a
// running program, in the tables of variable_store_state.h, by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// Assigns a numeric variable, or an array element when the name holds "(".
// A new variable past the capacity is the fatal out-of-space failure.
void SetNumericVariable(Interpreter& in, std::string_view name, float value);
// Assigns a string variable (the value is copied; the rvalue form may take it).
void SetStringVariable(Interpreter& in, std::string_view name, std::string_view value);
void SetStringVariable(Interpreter& in, std::string_view name, std::string&& value);
inline void SetStringVariable(Interpreter& in, std::string_view name, const char* value) {
  SetStringVariable(in, name, std::string_view(value));
}

// Look-ups by name, letter case ignored; nothing when there is no such variable.
std::optional<float> FindNumericVariable(const Interpreter& in, std::string_view name);
const std::string* FindStringVariable(const Interpreter& in, std::string_view name);
// The same for a name already in upper case and trimmed (the evaluators' hot path).
std::optional<float> FindNumericVariableUpper(const Interpreter& in, std::string_view upper_name);
const std::string* FindStringVariableUpper(const Interpreter& in, std::string_view upper_name);

// A variable's table index (0 when there is none), by its upper-cased trimmed name.
// Variables are never removed, so an index found once stays the variable's place.
int NumericVariableIndex(const Interpreter& in, std::string_view upper_name);
int StringVariableIndex(const Interpreter& in, std::string_view upper_name);

// The address-of value: 4 x table index for a numeric variable, 2 x table index
// for a string variable (names with "$"); nothing when no variable has the name.
std::optional<int> NumericSlotOffset(const Interpreter& in, std::string_view name);
std::optional<int> StringSlotOffset(const Interpreter& in, std::string_view name);

// Element access by a reference name(i) or name(i, j).
float ReadArrayElement(Interpreter& in, std::string_view reference);

// The last array record with that name (letter case ignored), 0 when there is none.
int FindArray(const Interpreter& in, std::string_view name);
// The first record with that name (TOTAL( uses it), 0 when there is none.
int FindFirstArray(const Interpreter& in, std::string_view name);

// PREPARE name(d1) / name(d1, d2): a new array record with room for every element
// inside its dimensions. Errors are reported for the current line.
void DeclareArray(Interpreter& in, std::string_view upper_name, float d1, float d2);

}  // namespace interp
