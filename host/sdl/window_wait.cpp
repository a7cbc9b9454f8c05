// Kept apart from the rest of the window: the X headers that SDL_syswm.h brings in
// define None, Bool and the like as macros.
#include "host/sdl/window_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace host::window {

int X11Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

void WaitForInput(int fd, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  poll(&ready, 1, timeout_ms);
}

}  // namespace host::window
