// Loading: pass 1 reads the file's lines into the line store (comments stripped, lines
// trimmed, one-line IFs split, PREPARE of plain variables done); pass 2 moves HOW TO
// subprograms into their table, rewrites every line and checks its brackets.
#include "interp/core/loader.h"

#include <string>

#include "common/cp437.h"
#include "interp/asm/assembler.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/variable_store.h"
#include "interp/media/display.h"
#include "platform/bound_file.h"
#include "platform/program_text.h"

namespace interp {
namespace {

void StoreLine(Interpreter& in, std::string line) {
  LineStore& store = in.lines;
  int n = ++store.line_count;
  if (common::StartsWithUpper(line, "PREPARE ") && line.find('(') == std::string::npos) {
    SetNumericVariable(in, std::string_view(line).substr(8), 0);
    store.Slot(n).clear();
    return;
  }
  std::size_t do_at = line.find(" DO ");
  if (common::StartsWithExact(line, "IF ") && do_at != std::string::npos) {
    store.Slot(n).clear();
    store.Slot(n + 1) = line.substr(0, do_at + 1);
    store.Slot(n + 2) = line.substr(do_at + 4);
    store.Slot(n + 3) = "DONE";
    store.line_count += 3;
    return;
  }
  std::string_view t = common::Trim(line);
  if (common::EqualsUpper(t, "DONE")) {
    line = "DONE";
  } else if (common::EqualsUpper(t, "OTHERWISE")) {
    line = "OTHERWISE";
  }
  store.Slot(n) = std::move(line);
}

void ReadPass(Interpreter& in, std::vector<std::string> file_lines) {
  for (std::string& raw : file_lines) {
    StripComment(raw);
    StoreLine(in, std::string(common::Trim(raw)));
  }
}

// A limit of the program's tables: one line naming it, and the load ends.
[[noreturn]] void TableFull(Interpreter& in, const std::string& what, int line) {
  LoadRefusal(in, "QMARK: " + what + " (line " + std::to_string(line) + "). Aborting.");
}

bool IsBlockStart(std::string_view entry) {
  return common::EqualsUpper(entry, "ASM {");
}

// ASM { ... }: the bytes of the block's lines, between PUSHA and POPA and a far
// return, become the EXE line on the "ASM {" entry; the lines and the "}" are
// emptied. A block without "}" runs to the last line. Returns the "}" entry.
int CollectMachineCode(Interpreter& in, int start) {
  constexpr char kPushAll = char(0x60), kPopAll = char(0x61), kFarReturn = char(0xCB);
  LineStore& store = in.lines;
  std::string code(1, kPushAll);
  int saved_line = in.current_line;
  int i = start + 1;
  for (; i <= store.line_count && store.At(i) != "}"; ++i) {
    in.current_line = i;  // a fault of the assembler names the line
    code += AssembleLine(in, store.At(i));
    store.Slot(i).clear();
  }
  in.current_line = saved_line;
  store.Slot(i).clear();
  store.Slot(start) = "EXE " + code + kPopAll + kFarReturn;
  return i;
}

void MoveSubprogram(Interpreter& in, int i, int last) {
  LineStore& store = in.lines;
  HowToTable& t = in.how_to;
  std::string header(common::TrimLeft(std::string_view(store.At(i)).substr(6)));
  store.Slot(i).clear();
  if (t.count == HowToTable::kMaxSubprograms) {
    TableFull(
        in, "More than " + std::to_string(HowToTable::kMaxSubprograms) + " HOW TO subprograms", i);
  }
  ++t.count;
  t.version = NewTextVersion();
  t.subprograms.emplace_back();
  HowToTable::Subprogram& sub = t.subprograms.back();
  sub.rows[0] = common::UpperCase(header);
  sub.header_line = i;
  if (header.find_first_of("!*%&^[]`") != std::string::npos) {
    ReportError(in, kErrorIllegalSymbol, i);
    EndInterpreter(in, platform::kExitError);
  }
  for (int j = i + 1, k = 1; j <= last; ++j, ++k) {
    if (k > HowToTable::kBodyRows) {
      TableFull(in, "A HOW TO body longer than " + std::to_string(HowToTable::kBodyRows) + " lines",
                i);
    }
    // A block in the body is assembled here, where the main pass will not see it.
    bool block = IsBlockStart(store.At(j));
    if (block) CollectMachineCode(in, j);
    std::string line = store.At(j);
    if (!block) PreprocessLine(in, line, j);
    store.Slot(j) = line;
    sub.rows[std::size_t(k)] = line;
    if (common::EqualsUpper(line, "LEARN")) break;
    store.Slot(j).clear();
  }
}

// Square brackets outside quotes become parentheses; the depth must come back to 0.
void CheckBrackets(Interpreter& in, int i) {
  std::string& line = in.lines.Slot(i);
  int depth = 0;
  bool quoted = false;
  for (char& c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\'') break;
    if (c == '[') c = '(';
    if (c == ']') c = ')';
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
  if (depth != 0) {
    ReportError(in, kErrorParenthesisMismatch, i);
    EndInterpreter(in, platform::kExitError);
  }
}

void ProcessPass(Interpreter& in, int last) {
  for (int i = 1; i <= last; ++i) {
    // The "}" entry left is empty: nothing of the rest of the pass changes it.
    if (IsBlockStart(in.lines.At(i))) {
      i = CollectMachineCode(in, i);
      continue;
    }
    if (common::StartsWithUpper(in.lines.At(i), "HOW TO")) MoveSubprogram(in, i, last);
    std::string line = in.lines.At(i);
    PreprocessLine(in, line, i);
    in.lines.Slot(i) = std::move(line);
    CheckBrackets(in, i);
  }
}

}  // namespace

// The decoding looks at all the lines together, as it does at a file's.
std::vector<std::string> ReadBoundProgram(const platform::bound::BoundFile& file) {
  return platform::program_text::DecodeLines(file.lines).lines;
}

std::string WithProgramExtension(std::string name) {
  if (name.find('.') == std::string::npos) name += ".QM";
  return name;
}

std::optional<std::vector<std::string>> ReadProgramFile(std::string& name) {
  name = WithProgramExtension(std::move(name));
  return platform::program_text::Read(name);
}

void LoadProgram(Interpreter& in, std::vector<std::string> file_lines) {
  ReadPass(in, std::move(file_lines));
  ProcessPass(in, in.lines.line_count);
}

}  // namespace interp
