/*
 * Runs a command through /bin/sh in a child process, between the host's HandOver and TakeBack, and
 * returns its exit status, or -1 when there is none.
 */
#include "platform/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/host.h"
#include "platform/charset.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace platform::shell {

int Run(Machine& m, std::string_view command_cp437) {
  if (dos::Confined()) return -1;
  std::string command = charset::Utf8FromCp437(command_cp437);
#ifdef __EMSCRIPTEN__
  // A browser page has no processes to start.
  host::Diagnostic("there is no shell in the browser: SAY ... TO DOS did not run \"" + command +
                   "\"");
  (void)m;
  return -1;
#else
  m.host->HandOver();
  // Output still buffered at the fork would be copied into the child too.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the parent's exit handlers.
    _exit(127);
  }
  int status = -1;
  if (child > 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  m.host->TakeBack();
  m.video.dirty = true;
  return status;
#endif
}

}  // namespace platform::shell
