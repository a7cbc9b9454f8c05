// Giving the terminal back on every way out. The normal ways (the end of the run, a
// fatal error, Ctrl+C) return through the host's Shutdown; a signal that ends the
// process does not, so its handler writes the reset sequences worked out when the
// screen was taken (curses itself is not safe inside a signal handler), sets the
// shell's terminal modes and raises the signal again under its former action.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/terminal/terminal_parts.h"
#include "host/utf8.h"

namespace host::terminal {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
                            SIGBUS,  SIGFPE, SIGILL,  SIGSYS,  SIGXCPU};
constexpr std::size_t kStreamLines = 25;
constexpr std::size_t kStreamLineBytes = 1024;
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

// Everything a signal handler needs, set up beforehand.
struct RestoreState {
  char reset[512] = {};
  std::size_t reset_size = 0;
  char clear_picture[64] = {};
  std::size_t clear_picture_size = 0;
  termios shell_mode{};
  volatile sig_atomic_t owned = 0;
  volatile sig_atomic_t picture_shown = 0;
  bool armed = false;
  bool exit_hook = false;
  struct sigaction previous[kSignalCount] = {};
  bool kept[kSignalCount] = {};  // previous[i] holds the action before curses started
  bool replaced[kSignalCount] = {};
  int saved_stderr = -1;  // the terminal, while standard error is held
  int held_stderr = -1;   // what was written to standard error meanwhile
};

RestoreState state;

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= std::size_t(n);
  }
}

// Clears the picture when it is on a screen that stays (async-signal-safe).
void ClearPictureNow() {
  if (!state.picture_shown) return;
  state.picture_shown = 0;
  WriteAll(STDOUT_FILENO, state.clear_picture, state.clear_picture_size);
}

// Gives the screen back: async-signal-safe, so both the handlers and exit use it.
void RestoreNow() {
  if (!state.owned) return;
  state.owned = 0;
  WriteAll(STDOUT_FILENO, state.reset, state.reset_size);
  ClearPictureNow();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &state.shell_mode);
}

// Puts standard error back on the terminal and writes out what it held (also safe
// in a signal handler: only dup2, lseek, read and write).
void ReleaseHeld() {
  if (state.held_stderr < 0) return;
  dup2(state.saved_stderr, STDERR_FILENO);
  close(state.saved_stderr);
  state.saved_stderr = -1;
  int held = state.held_stderr;
  state.held_stderr = -1;
  if (lseek(held, 0, SEEK_SET) == 0) {
    char buffer[4096];
    for (;;) {
      ssize_t n = read(held, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      WriteAll(STDERR_FILENO, buffer, std::size_t(n));
    }
  }
  close(held);
}

void OnFatalSignal(int signal_number) {
  int saved_errno = errno;
  RestoreNow();
  ReleaseHeld();
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signal_number && state.replaced[i]) {
      sigaction(signal_number, &state.previous[i], nullptr);
      state.replaced[i] = false;
    }
  }
  raise(signal_number);
  errno = saved_errno;
}

void AtExit() {
  RestoreNow();
  ReleaseHeld();
}

bool SameTerminal(int a, int b) {
  struct stat first = {};
  struct stat second = {};
  if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
  return S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

}  // namespace

void KeepSignalActions() {
  if (state.armed) return;
  for (int i = 0; i < kSignalCount; ++i) {
    state.kept[i] = sigaction(kSignals[i], nullptr, &state.previous[i]) == 0;
  }
}

void ArmRestore(const std::string& reset, const std::string& clear_picture,
                const termios& shell_mode) {
  state.reset_size = std::min(reset.size(), sizeof state.reset);
  std::memcpy(state.reset, reset.data(), state.reset_size);
  state.clear_picture_size = std::min(clear_picture.size(), sizeof state.clear_picture);
  std::memcpy(state.clear_picture, clear_picture.data(), state.clear_picture_size);
  state.shell_mode = shell_mode;
  if (!state.exit_hook) state.exit_hook = std::atexit(AtExit) == 0;
  if (state.armed) return;
  state.armed = true;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (int i = 0; i < kSignalCount; ++i) {
    // A signal the user chose to ignore (nohup) stays ignored.
    if (!state.kept[i] || state.previous[i].sa_handler == SIG_IGN) continue;
    state.replaced[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void WriteToTerminal(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

void SetScreenOwned(bool owned) {
  state.owned = owned ? 1 : 0;
}

void SetPictureShown(bool shown) {
  state.picture_shown = shown ? 1 : 0;
}

void ClearShownPicture() {
  ClearPictureNow();
}

void DisarmRestore() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (state.replaced[i]) sigaction(kSignals[i], &state.previous[i], nullptr);
    state.replaced[i] = false;
  }
  state.armed = false;
}

void HoldStandardError() {
  if (state.held_stderr >= 0 || !SameTerminal(STDOUT_FILENO, STDERR_FILENO)) return;
  int held = memfd_create("qmark-stderr", MFD_CLOEXEC);
  if (held < 0) return;
  std::fflush(stderr);
  int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || dup2(held, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(held);
    return;
  }
  state.saved_stderr = saved;
  state.held_stderr = held;
}

void ReleaseStandardError() {
  std::fflush(stderr);
  ReleaseHeld();
}

void StreamTail::Add(std::string_view utf8) {
  for (char ch : utf8) {
    if (ch != '\n') {
      if (line_.size() < kStreamLineBytes) line_ += ch;
      continue;
    }
    lines_.push_back(std::move(line_));
    line_.clear();
    if (lines_.size() > kStreamLines) lines_.pop_front();
  }
}

std::string StreamTail::Text() const {
  std::deque<std::string> lines = lines_;
  if (!line_.empty()) lines.push_back(line_);
  while (lines.size() > kStreamLines) lines.pop_front();
  for (std::string& line : lines) {
    std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
  }
  while (!lines.empty() && lines.front().empty()) lines.pop_front();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

std::string LastScreenText(const ScreenView& view) {
  std::string lines[25];
  int first = -1, last = -1;
  for (int row = 0; row < 25; ++row) {
    std::string& line = lines[row];
    for (int column = 0; column < 80; ++column) {
      char32_t ch = view.glyphs[view.text[(row * 80 + column) * 2]];
      AppendUtf8(line, ch == 0 ? U' ' : ch);
    }
    std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    if (line.empty()) continue;
    if (first < 0) first = row;
    last = row;
  }
  std::string text;
  for (int row = first; row >= 0 && row <= last; ++row) text += lines[row] + '\n';
  return text;
}

}  // namespace host::terminal
