// The tables of the numeric and string variables and the numeric arrays of a running
// program (variable_store.h reads and writes them). Names keep the letter case they
// were written in and are compared upper-cased; a hash of the upper-cased name finds
// them (names are unique in each table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace interp {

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

}  // namespace interp
