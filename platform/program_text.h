// Program files as code page 437 lines, whether a DOS editor wrote them (code page
// 437 bytes) or one of today's (UTF-8). Old files keep working byte for byte: only a
// text that is UTF-8 throughout and holds a character beyond ASCII is taken for
// UTF-8, and a code page 437 text of any length almost never is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::program_text {

// A line of a UTF-8 text that held characters without a code page 437 code; each of
// them became "?".
struct Unmapped {
  int line = 0;               // the file's line, from 1
  std::u32string characters;  // each once, in the order they first appear
};

struct Text {
  std::vector<std::string> lines;  // code page 437
  std::vector<Unmapped> unmapped;
};

// The physical lines of a program file, as they are: a line ends at a carriage return
// (a line feed after it is skipped) or at a line feed, and a Ctrl-Z ends the file.
std::vector<std::string> SplitLines(std::string_view file_bytes);

// The lines of a program file: a line ends at a carriage return (a line feed after
// it is skipped) or at a line feed, and a Ctrl-Z ends the file. A UTF-8 text (see
// above; a byte-order mark alone makes one) loses its leading byte-order mark and
// each character becomes its code; any other text stays as it is.
Text Decode(std::string_view file_bytes);

// The same for a file's physical lines (SplitLines), already split.
Text DecodeLines(std::vector<std::string> lines);

// DecodeLines's lines, each line of its `unmapped` named on standard error as a line
// of the program file `dos_name`.
std::vector<std::string> DecodeReporting(std::vector<std::string> lines, std::string_view dos_name);

// The lines of the program file `dos_name` as DecodeReporting gives them. Nothing when
// the file cannot be read.
std::optional<std::vector<std::string>> Read(std::string_view dos_name);

}  // namespace platform::program_text
