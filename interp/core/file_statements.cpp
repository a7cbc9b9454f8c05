// The program's one data file: FILE TO / FROM / CLOSE, SAY ... TO FILE, and the
// lines GET ... FROM FILE reads.
#include "interp/core/file_statements.h"

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"

namespace interp {
namespace {

void CloseDataFile(Interpreter& in) {
  in.data_file.Close();
  in.data_file_mode = DataFileMode::Closed;
}

}  // namespace

// FILE TO name | FILE FROM name | FILE CLOSE
void FileStatement(Interpreter& in, std::string_view s) {
  std::string_view t = common::Trim(s.size() > 4 ? s.substr(4) : std::string_view());
  if (common::StartsWithUpper(t, "TO ")) {
    CloseDataFile(in);
    in.data_file_name = EvaluateStringExpression(in, t.substr(3));
    if (!in.data_file.OpenWrite(in.data_file_name)) {
      FileFault(in, "cannot create " + in.data_file_name + ": " + platform::dos::LastErrorText());
    }
    in.data_file_mode = DataFileMode::Writing;
  } else if (common::StartsWithUpper(t, "FROM ")) {
    CloseDataFile(in);
    std::string name = EvaluateStringExpression(in, t.substr(5));
    if (!in.data_file.OpenRead(name)) {
      ReportError(in, kErrorFileError, in.current_line);
      return;
    }
    in.data_file_mode = DataFileMode::Reading;
  } else if (common::StartsWithUpper(t, "CLOSE")) {
    CloseDataFile(in);
  } else {
    ReportError(in, kErrorMissingParameters, in.current_line);
  }
}

// SAY expression TO FILE (written as STF expression)
void SayToFileStatement(Interpreter& in, std::string_view s) {
  std::string_view a = s.size() > 4 ? s.substr(4) : std::string_view();
  std::string text = a.find_first_of("\"$") != std::string_view::npos
                         ? EvaluateStringExpression(in, a)
                         : common::NumberTextTrimmed(EvaluateNumericExpression(in, a));
  if (in.data_file_mode != DataFileMode::Writing) {
    ReportError(in, kErrorFileError, in.current_line);
    return;
  }
  // Flushed at once: nothing written is lost if the run ends abruptly.
  if (!in.data_file.Write(text + "\r\n") || !in.data_file.Flush()) {
    FileFault(in, "cannot write " + in.data_file_name + ": " + platform::dos::LastErrorText());
  }
}

DataLine ReadDataLine(Interpreter& in, std::string& line, std::size_t longest) {
  if (in.data_file_mode != DataFileMode::Reading || !in.data_file.IsOpen()) {
    ReportError(in, kErrorFileError, in.current_line);
    return DataLine::NotOpen;
  }
  if (in.data_file.AtEnd() || !in.data_file.ReadLine(line, longest)) return DataLine::AtEnd;
  return DataLine::Read;
}

void CloseProgramFiles(Interpreter& in) {
  CloseDataFile(in);
}

}  // namespace interp
