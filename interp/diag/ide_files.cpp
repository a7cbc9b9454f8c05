/*
 * Writes the two text files that carry a run's variables and its error to the development
 * environment. Both writers first close the program's data file, then build the whole content in
 * one string from the variable store, and hand it to a shared helper that opens, writes and
 * reports failure.
 */
#include "interp/diag/ide_files.h"

#include <string>

#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "platform/dos.h"

namespace interp {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void WriteFile(Interpreter& in, std::string_view name, const std::string& bytes) {
  platform::dos::File f;
  // A failed open skips the write, and either failure raises the same fault.
  if (!f.OpenWrite(name) || !f.Write(bytes)) FileFault(in, "cannot write " + std::string(name));
}

void CloseAllFiles(Interpreter& in) {
  in.data_file.Close();
  in.data_file_mode = DataFileMode::Closed;
}

}  // namespace

void WriteVariableSwapFile(Interpreter& in) {
  CloseAllFiles(in);
  const VariableStore& v = in.variables;
  std::string out;
  auto number = [&out](float x) {
    out += common::NumberText(x) + " ";
    out += kLineEnd;
  };
  auto text = [&out](const std::string& s) {
    out += s;
    out += kLineEnd;
  };
  number(float(v.numeric.count));
  // Table entries are numbered from 1, so the loop includes the count itself.
  for (int i = 1; i <= v.numeric.count; ++i) {
    text(v.numeric.names[std::size_t(i)]);
    number(v.numeric.values[std::size_t(i)]);
  }
  number(float(v.strings.count));
  for (int i = 1; i <= v.strings.count; ++i) {
    text(v.strings.names[std::size_t(i)]);
    text(v.strings.values[std::size_t(i)]);
  }
  WriteFile(in, "varswap.dat", out);
}

void WriteErrorFile(Interpreter& in, int number, int line) {
  CloseAllFiles(in);
  const VariableStore& v = in.variables;
  std::string out = common::NumberText(float(line)) + "," + common::NumberText(float(number));
  out += kLineEnd;
  // The string count precedes the numeric count, the reverse of varswap.dat, and only string rows
  // follow, each with its value before its name.
  out += common::PrintedNumberText(float(v.strings.count));
  out += kLineEnd;
  out += common::PrintedNumberText(float(v.numeric.count));
  out += kLineEnd;
  for (int i = 1; i <= v.strings.count; ++i) {
    out +=
        "\"" + v.strings.values[std::size_t(i)] + "\",\"" + v.strings.names[std::size_t(i)] + "\"";
    out += kLineEnd;
  }
  WriteFile(in, "error.dat", out);
}

}  // namespace interp
