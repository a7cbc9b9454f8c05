#include <cerrno>
#include <cstdio>
#include <string>

#include "host/host.h"

namespace host {

const char* ProgramName() {
  return program_invocation_short_name;
}

void Diagnostic(std::string_view line) {
  // The plain stream so far goes first, so that where both streams reach one place
  // (2>&1) a message follows what led to it.
  std::fflush(stdout);
  std::string text = ProgramName();
  text += ": ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace host
