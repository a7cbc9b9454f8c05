// Waiting for the window system without SDL_WaitEventTimeout on X. SDL 2.26 wakes
// that wait with a message to the window sent over a second connection, and may still
// send it when the wait has already timed out; arriving after the window is destroyed,
// it draws a BadWindow error, and Xlib's answer to that is to end the process.
#pragma once

#include <SDL.h>

namespace host::window {

// The file descriptor of the window's X connection; -1 on other window systems.
int X11Connection(SDL_Window* window);

// Waits up to `timeout_ms` for input on `fd` (events SDL has pumped are already taken).
void WaitForInput(int fd, int timeout_ms);

}  // namespace host::window
