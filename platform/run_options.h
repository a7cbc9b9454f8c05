// The host options of both programs (`--name=value`, before the DOS command tail).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace platform {

struct RunOptions {
  host::Display display = host::Display::Auto;
  std::string keys_file;
  bool virtual_time = false;
  double timeout_seconds = 0;  // 0: none
  double pace = 0;             // statements a second; 0: full speed
  std::string screen_dump, screen_raw, vga_dump, screenshot, sound_log, wav, record;
  std::string scaling = "aspect";
  bool help = false, version = false;
  // qmark only: warnings on standard error while the program runs; or, instead of a
  // run, the warnings its text shows.
  bool warn = false, check = false;
};

struct ParsedCommandLine {
  RunOptions options;
  // The DOS command tail in code page 437, arguments joined with single blanks.
  std::string tail;
  std::string error;  // a wrong host option: one line naming it
};

// Host options first; the first argument that is not one, and everything after it,
// is the DOS command tail. Arguments that contain "/" and name an existing file or
// directory (as they stand or with ".QM" added) reach the tail with "\" for "/".
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text for a program (`program` is "qmark" or "qmred").
std::string HostOptionsHelp(const std::string& program);

}  // namespace platform
