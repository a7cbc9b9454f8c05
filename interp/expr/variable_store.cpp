// Variables are found through a hash of the upper-cased name; since a name is
// created only when no entry matches it, each table holds a name once, and the
// hash gives exactly what a search of the whole table would.
#include "interp/expr/variable_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/array_stack.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/media/display.h"

namespace interp {

std::size_t NameIndex::Hash::operator()(std::string_view s) const noexcept {
  // 64-bit FNV-1a, folded to size_t where that is narrower (wasm).
  uint64_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ uint8_t(c)) * 1099511628211ULL;
  return std::size_t(h);
}

namespace {

// Upper-cases a trimmed name into `buffer` (names are short: no allocation).
std::string_view UpperName(std::string_view name, std::string& buffer) {
  common::UpperCaseInto(name, buffer);
  return buffer;
}

int IndexOf(const NameIndex& lookup, std::string_view upper_name) {
  auto it = lookup.index.find(upper_name);
  return it == lookup.index.end() ? 0 : it->second;
}

[[noreturn]] void OutOfVariableSpace(Interpreter& in) {
  ExecuteStatement(in, "SOUND BEEP");
  SayText(in, "QMARK: Fatal error, out of variable space!", 1);
  EndInterpreter(in, platform::kExitError);
}

ArrayRefPlan CompileArrayReference(Interpreter& in, std::string_view reference) {
  ArrayRefPlan plan;
  std::size_t open = reference.find('(');
  std::size_t comma = reference.find(',');
  if (comma != std::string_view::npos && comma > open) {
    plan.first = NumericExpressionPlan(in, reference.substr(open + 1, comma - open - 1));
    std::size_t end = reference.size() - 1;
    plan.second =
        NumericExpressionPlan(in, reference.substr(comma + 1, end > comma ? end - comma - 1 : 0));
  } else {
    plan.first = NumericExpressionPlan(in, reference.substr(open));
  }
  plan.name = common::UpperCase(common::TrimRight(reference.substr(0, open)));
  return plan;
}

// The array the reference names, found again once another array is prepared; 0
// after the error of none.
[[gnu::always_inline]] inline int ArrayOf(Interpreter& in, ArrayRefPlan& plan) {
  const ArrayTable& t = in.variables.arrays;
  // The last array of the name, until another array is prepared.
  if (plan.records_seen != t.count) [[unlikely]] {
    plan.record = FindArray(in, plan.name);
    plan.records_seen = t.count;
    plan.usual_seen = in.warnings.enabled ? -1 : t.count;
    plan.base = t.records[std::size_t(plan.record)].base;  // entry 0, unused, when none
  }
  if (plan.record == 0) ReportError(in, kErrorArrayNotFound, in.current_line);
  return plan.record;
}

// The four bytes at a byte offset of the array stack; nullptr after the error when
// they lie outside.
[[gnu::always_inline]] inline uint8_t* PlaceAt(Interpreter& in, int64_t offset) {
  if (!Inside(in.array_stack, offset)) {
    ReportError(in, kErrorIllegalFunctionCall, in.current_line);
    return nullptr;
  }
  return in.machine.memory.At(platform::kArrayStackBlock + uint32_t(offset));
}

// Under --warn: an element outside the array's dimensions is another's place.
[[gnu::noinline]] void CheckDimensions(Interpreter& in, const ArrayRefPlan& plan,
                                       const ArrayRecord& r, float first, float second) {
  if (first >= 0 && first <= r.row_length && second >= 0 && second <= r.second_dimension) return;
  std::string written = plan.name + "(" + common::NumberTextTrimmed(first);
  if (plan.second) written += ", " + common::NumberTextTrimmed(second);
  std::string declared = plan.name + "(" + std::to_string(r.row_length);
  if (r.second_dimension != 0) declared += ", " + std::to_string(r.second_dimension);
  Warn(in, Trap::OutsideArray, written + ")", declared + ")");
}

// The element of indices already evaluated; nullptr once an error has been reported.
[[gnu::always_inline]] inline uint8_t* ElementBytes(Interpreter& in, ArrayRefPlan& plan,
                                                    float first, float second) {
  int record = ArrayOf(in, plan);
  if (record == 0) return nullptr;
  const ArrayRecord& r = in.variables.arrays.records[std::size_t(record)];
  if (in.warnings.enabled) CheckDimensions(in, plan, r, first, second);
  // Whole indices, the usual ones, in integers: the same sum, exact either way.
  bool whole = std::fabs(first) < 2147483648.0f && std::fabs(second) < 2147483648.0f;
  int32_t i = whole ? int32_t(first) : 0, j = whole ? int32_t(second) : 0;
  if (whole && float(i) == first && float(j) == second) [[likely]] {
    return PlaceAt(in, int64_t(r.base) + 4 * int64_t(i) + int64_t(r.row_length) * 4 * int64_t(j));
  }
  return PlaceAt(in, common::SaturatingRound<int32_t>(double(r.base) + 4.0 * double(first) +
                                                      double(r.row_length) * 4.0 * double(second)));
}

// The element's bytes, its indices evaluated first; nullptr once an error has been
// reported, and nothing done after it.
[[gnu::noinline]] uint8_t* ElementAt(Interpreter& in, ArrayRefPlan& plan) {
  // Without the array stack no element has a place.
  if (!in.array_stack.allocated) {
    ReportError(in, kErrorIllegalFunctionCall, in.current_line);
    return nullptr;
  }
  float first = RunNumeric(in, *plan.first);
  float second = plan.second ? RunNumeric(in, *plan.second) : 0.0f;
  return ElementBytes(in, plan, first, second);
}

// The same element by the usual path alone, where nothing can go wrong: the array
// found before and still the one, one index that is a short whole number in a
// variable, and a place inside the block; its offset in integers at once. Anything
// else is nullptr, and ElementAt, which reads the same again, decides. It calls
// nothing, so it costs no frame.
[[gnu::always_inline]] inline uint8_t* UsualElement(Interpreter& in, const ArrayRefPlan& plan) {
  int32_t i;
  if (plan.second || plan.usual_seen != in.variables.arrays.count || plan.record == 0 ||
      !ShortWholeVariable(in.variables.numeric, *plan.first, i)) {
    return nullptr;
  }
  int64_t offset = int64_t(plan.base) + 4 * int64_t(i);
  if (!Inside(in.array_stack, offset)) return nullptr;
  return in.machine.memory.At(platform::kArrayStackBlock + uint32_t(offset));
}

}  // namespace

void SetNumericVariable(Interpreter& in, std::string_view name, float value) {
  name = common::Trim(name);
  if (name.empty()) return;
  NumericVariableTable& t = in.variables.numeric;
  Scratch upper(in.scratch);
  std::string_view key = UpperName(name, *upper);
  if (int i = IndexOf(t.lookup, key)) {
    t.values[i] = value;
    return;
  }
  if (name.find('(') != std::string_view::npos) {
    std::shared_ptr<ArrayRefPlan> hold;
    ArrayRefPlan* plan = PlanFor(in.plans, in.plans.arrays, name, hold, [&in](std::string_view r) {
      return CompileArrayReference(in, r);
    });
    WriteElement(in, *plan, value);
    return;
  }
  if (t.count + 1 > NumericVariableTable::kCapacity) OutOfVariableSpace(in);
  ++t.count;
  t.names.emplace_back(name);
  t.values.push_back(value);
  t.lookup.index.emplace(std::string(key), t.count);
}

namespace {

template <typename Value>
void AssignString(Interpreter& in, std::string_view name, Value&& value) {
  name = common::Trim(name);
  if (name.empty()) return;
  StringVariableTable& t = in.variables.strings;
  Scratch upper(in.scratch);
  std::string_view key = UpperName(name, *upper);
  if (int i = IndexOf(t.lookup, key)) {
    if constexpr (std::is_same_v<std::decay_t<Value>, std::string>) {
      t.values[i].swap(value);
    } else {
      t.values[i].assign(value);
    }
    return;
  }
  if (t.count + 1 > StringVariableTable::kCapacity) OutOfVariableSpace(in);
  ++t.count;
  t.names.emplace_back(name);
  t.values.emplace_back(std::forward<Value>(value));
  t.lookup.index.emplace(std::string(key), t.count);
}

}  // namespace

void SetStringVariable(Interpreter& in, std::string_view name, std::string_view value) {
  AssignString(in, name, value);
}

void SetStringVariable(Interpreter& in, std::string_view name, std::string&& value) {
  AssignString(in, name, std::move(value));
}

int NumericVariableIndex(const Interpreter& in, std::string_view upper_name) {
  return IndexOf(in.variables.numeric.lookup, upper_name);
}

int StringVariableIndex(const Interpreter& in, std::string_view upper_name) {
  return IndexOf(in.variables.strings.lookup, upper_name);
}

std::optional<float> FindNumericVariableUpper(const Interpreter& in, std::string_view upper_name) {
  const NumericVariableTable& t = in.variables.numeric;
  if (int i = IndexOf(t.lookup, upper_name)) return t.values[i];
  return std::nullopt;
}

const std::string* FindStringVariableUpper(const Interpreter& in, std::string_view upper_name) {
  const StringVariableTable& t = in.variables.strings;
  if (int i = IndexOf(t.lookup, upper_name)) return &t.values[i];
  return nullptr;
}

std::optional<float> FindNumericVariable(const Interpreter& in, std::string_view name) {
  return FindNumericVariableUpper(in, common::UpperCase(common::Trim(name)));
}

const std::string* FindStringVariable(const Interpreter& in, std::string_view name) {
  return FindStringVariableUpper(in, common::UpperCase(common::Trim(name)));
}

std::optional<int> NumericSlotOffset(const Interpreter& in, std::string_view name) {
  int i = IndexOf(in.variables.numeric.lookup, common::UpperCase(common::Trim(name)));
  if (i == 0) return std::nullopt;
  return 4 * i;
}

std::optional<int> StringSlotOffset(const Interpreter& in, std::string_view name) {
  int i = IndexOf(in.variables.strings.lookup, common::UpperCase(common::Trim(name)));
  if (i == 0) return std::nullopt;
  return 2 * i;
}

float ReadArrayElement(Interpreter& in, std::string_view reference) {
  reference = common::Trim(reference);
  if (!reference.empty() && reference.back() == ',') reference.remove_suffix(1);
  if (reference.find('(') == std::string_view::npos) return 0.0f;
  std::shared_ptr<ArrayRefPlan> hold;
  ArrayRefPlan* plan = PlanFor(in.plans, in.plans.arrays, reference, hold,
                               [&in](std::string_view r) { return CompileArrayReference(in, r); });
  return ReadElement(in, *plan);
}

std::shared_ptr<ArrayRefPlan> ArrayReferencePlan(Interpreter& in, std::string_view reference) {
  reference = common::Trim(reference);
  if (!reference.empty() && reference.back() == ',') reference.remove_suffix(1);
  return SharedPlanFor(in.plans, in.plans.arrays, reference,
                       [&in](std::string_view r) { return CompileArrayReference(in, r); });
}

float ReadElement(Interpreter& in, ArrayRefPlan& plan) {
  const uint8_t* bytes = UsualElement(in, plan);
  if (bytes == nullptr) [[unlikely]]
    bytes = ElementAt(in, plan);
  float v = 0.0f;
  if (bytes != nullptr) std::memcpy(&v, bytes, 4);
  return v;
}

void WriteElement(Interpreter& in, ArrayRefPlan& plan, float value) {
  uint8_t* bytes = UsualElement(in, plan);
  if (bytes == nullptr) [[unlikely]]
    bytes = ElementAt(in, plan);
  if (bytes != nullptr) std::memcpy(bytes, &value, 4);
}

namespace {

int SearchArrays(const Interpreter& in, std::string_view name, bool last) {
  std::string key = common::UpperCase(common::TrimRight(name));
  const ArrayTable& t = in.variables.arrays;
  int found = 0;
  for (int i = 1; i <= t.count; ++i) {
    if (t.records[i].name == key) {
      found = i;
      if (!last) break;
    }
  }
  return found;
}

}  // namespace

int FindArray(const Interpreter& in, std::string_view name) {
  return SearchArrays(in, name, true);
}

int FindFirstArray(const Interpreter& in, std::string_view name) {
  return SearchArrays(in, name, false);
}

void DeclareArray(Interpreter& in, std::string_view upper_name, float d1, float d2) {
  auto rows = uint16_t(common::RoundToInt16(d1));
  auto second = uint16_t(common::RoundToInt16(d2));
  uint64_t bytes = 4ULL * (uint64_t(rows) + 1) * (uint64_t(second) + 1);
  auto base = bytes <= ArrayStack::kFullBytes ? ReserveArray(in, uint32_t(bytes)) : std::nullopt;
  if (!base) {
    ReportError(in, kErrorIllegalFunctionCall, in.current_line);
    return;
  }
  ArrayRecord r;
  r.name = std::string(common::TrimRight(upper_name.substr(0, 32)));
  r.row_length = rows;
  r.second_dimension = second;
  r.base = int32_t(*base);
  ArrayTable& t = in.variables.arrays;
  t.records.push_back(std::move(r));
  ++t.count;
}

}  // namespace interp
