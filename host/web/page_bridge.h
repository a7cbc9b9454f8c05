// The calls between the web host and the page that runs it (web/quillmark.js). The
// page keeps a queue of its input events and the sound; the host takes the events
// when the program looks for input, so nothing calls into the program from outside
// while it runs or waits.
#pragma once

#include <cstdint>
#include <string>

namespace host::web {

// True when a page is there to draw on and listen to (not under node).
bool PageAttached();

// One event the page saw, in the order it saw them.
struct PageEvent {
  enum Kind : int { None = 0, KeyDown, KeyUp, MouseMove, MouseButton, Stop };
  Kind kind = None;
  int x = 0, y = 0;   // MouseMove: a point of the 640 x 400 picture
  int button = 0;     // MouseButton: 0 left, 1 right
  bool down = false;  // MouseButton
  bool ctrl = false, left_alt = false, alt_gr = false, num_lock = false;
  std::string code;  // KeyDown, KeyUp: KeyboardEvent.code
  std::string key;   // KeyDown: KeyboardEvent.key (a character, or a key's name)
};

// The oldest event not taken yet; kind None when there is none.
PageEvent TakePageEvent();

// Gives the page the time until `ms` milliseconds have passed or an event arrives;
// 0 only lets it run what is due (drawing, its buttons).
void WaitForPage(double ms);

// Shows the rectangle [x0, x1) x [y0, y1) of 640 x 400 RGBA pixels in the page's canvas.
void DrawCanvas(const uint8_t* rgba, int x0, int y0, int x1, int y1);

// Tells the page that the run is over (the host goes): the module's exit comes next.
void PageRunEnded();

// The speaker: a square wave at `frequency_hz` (0: silence), and a WAV file's bytes.
void PageTone(int frequency_hz);
void PagePlayWav(const uint8_t* bytes, int size);

}  // namespace host::web
