// Choosing the host: the one asked for, or the best available, falling back to a
// lesser one (window, terminal, plain) with one line on standard error.
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "host/headless_host.h"
#include "host/host.h"
#include "host/plain_host.h"
#include "host/terminal/terminal_host.h"
#include "host/window_host.h"

namespace host {
namespace {

// A variable set to an empty string counts as unset, so an empty DISPLAY with no WAYLAND_DISPLAY
// gives false.
bool HasGraphicalDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::unique_ptr<Host> TerminalOrPlain(const HostSettings& settings, bool say_why) {
  std::string error;
  if (auto terminal = MakeTerminalHost(settings, error)) return terminal;
  if (say_why) Diagnostic(error + "; using the plain display");
  return std::make_unique<PlainHost>();
}

// Each step down prints its own line: a window that fails, followed by a terminal host that fails
// too, gives two lines before the plain host.
std::unique_ptr<Host> WindowOrLess(const HostSettings& settings) {
  std::string error;
  if (auto window = MakeWindowHost(settings, error)) return window;
  // Both ends must be a terminal; with output piped to another program, say, the choice is the
  // plain host.
  bool terminal = isatty(STDOUT_FILENO) && isatty(STDIN_FILENO);
  Diagnostic(error + (terminal ? "; using the terminal display" : "; using the plain display"));
  return terminal ? TerminalOrPlain(settings, true) : std::make_unique<PlainHost>();
}

}  // namespace

std::unique_ptr<Host> MakeHost(const HostSettings& settings) {
  switch (settings.display) {
    case Display::Headless:
      return std::make_unique<HeadlessHost>();
    case Display::Plain:
      return std::make_unique<PlainHost>();
    case Display::Window:
      return WindowOrLess(settings);
    // No isatty test here: a terminal asked for by name is tried at once, and only its failure
    // leads to the plain host.
    case Display::Terminal:
      return TerminalOrPlain(settings, true);
    case Display::Auto:
      break;
  }
  if (HasGraphicalDisplay()) return WindowOrLess(settings);
  if (isatty(STDOUT_FILENO) && isatty(STDIN_FILENO)) return TerminalOrPlain(settings, true);
  return std::make_unique<PlainHost>();
}

}  // namespace host
