// The face of the virtual PC: what a host shows and what it feeds back.
// A host knows nothing of the PC's programs; it sees plain views of the
// screen memory and hands over input as characters, named keys and mouse
// events. The platform turns those into BIOS keys and driver coordinates.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

using Clock = std::chrono::steady_clock;

// Keys that are not characters, as a keyboard or a keys script names them.
enum class KeyName : uint8_t {
  None, Enter, Esc, Tab, Backspace, Up, Down, Left, Right, Home, End, PgUp, PgDn,
  Insert, Delete, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, CtrlC, CtrlBreak,
};

struct InputEvent {
  enum class Kind : uint8_t { Char, Key, MouseMove, MouseButton };
  Kind kind = Kind::Char;
  char32_t ch = 0;              // Char: a Unicode character
  KeyName key = KeyName::None;  // Key
  int x = 0, y = 0;             // MouseMove: driver coordinates (x 0-639, y 0-199)
  int button = 0;               // MouseButton: 0 left, 1 right
  bool down = false;            // MouseButton: pressed or released
};

// What the display shows, as views into the virtual PC's memory.
struct ScreenView {
  int video_mode = 3;                 // 03h text or 13h graphics
  const uint8_t* text = nullptr;      // 4000 bytes: character, attribute
  const uint8_t* vga = nullptr;       // 64,000 bytes: one palette index per pixel
  const uint8_t* palette = nullptr;   // 768 bytes: 6-bit red, green, blue
  int cursor_row = 0, cursor_column = 0;  // 0-based
  bool cursor_visible = false;
  int cursor_start = 6, cursor_end = 7;   // scan lines of the cursor shape
  bool mouse_shown = false;
  int mouse_x = 0, mouse_y = 0;           // driver coordinates
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen; called whenever it may have changed, cheap when it did not.
  virtual void Present(const ScreenView&) {}

  // Returns the next input event, waiting until `deadline` at the latest; nothing when
  // none arrived in time. A deadline in the past only looks.
  virtual std::optional<InputEvent> NextInput(Clock::time_point /*deadline*/) { return {}; }

  // True once no further input can ever arrive (standard input at its end, no keyboard).
  virtual bool InputEnded() const { return true; }

  // Appends UTF-8 text to the plain stream (standard output for the plain host).
  virtual void WriteStream(std::string_view /*utf8*/) {}

  // Starts sounding a tone; the platform does the timing and calls StopTone.
  virtual void StartTone(int /*frequency_hz*/) {}
  virtual void StopTone() {}

  // Handles pending window-system events; called every few milliseconds while code runs.
  virtual void Pump() {}

  // True when this host delivers mouse events (a mouse query then looks at its input).
  virtual bool HasMouse() const { return false; }

  // Gives the terminal to a command the program runs (everything shown so far is out
  // first); TakeBack restores the display when the command is done.
  virtual void HandOver() {}
  virtual void TakeBack() {}

  // Gives the terminal or window back before the process ends.
  virtual void Shutdown() {}
};

enum class Display { Auto, Window, Terminal, Plain, Headless };

// The name diagnostics on standard error begin with (the program's own name).
const char* ProgramName();

// Writes "<program>: <line>" and a line end to standard error.
void Diagnostic(std::string_view line);

// Makes the host for `display`; Auto picks the best one available. Never fails:
// a host that cannot start falls back to a lesser one with one line on standard error.
std::unique_ptr<Host> MakeHost(Display display);

}  // namespace host
