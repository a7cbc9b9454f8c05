// The numeric and string variables and the numeric arrays of a running program.
// Names keep the letter case they were written in and are compared upper-cased;
// a hash of the upper-cased name finds them (names are unique in each table).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace interp {

struct Interpreter;

struct NameIndex {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
  };
  std::unordered_map<std::string, int, Hash, Equal> index;  // upper-cased name -> table index
};

struct NumericVariableTable {
  static constexpr int kCapacity = 150;
  std::vector<std::string> names = std::vector<std::string>(1);  // entries 1 .. count
  std::vector<float> values = std::vector<float>(1);
  int count = 0;
  NameIndex lookup;
};

struct StringVariableTable {
  static constexpr int kCapacity = 100;
  std::vector<std::string> names = std::vector<std::string>(1);
  std::vector<std::string> values = std::vector<std::string>(1);
  int count = 0;
  NameIndex lookup;
};

struct ArrayRecord {
  std::string name;  // upper case, at most 32 characters, trailing blanks removed
  uint16_t row_length = 0;
  uint16_t second_dimension = 0;
  int32_t base = 0;  // byte offset in the array stack
};

struct ArrayTable {
  std::vector<ArrayRecord> records = std::vector<ArrayRecord>(1);  // entries 1 .. count
  int count = 0;
};

struct VariableStore {
  NumericVariableTable numeric;
  StringVariableTable strings;
  ArrayTable arrays;
};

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
