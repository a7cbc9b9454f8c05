// The face of the virtual PC: what a host shows and what it feeds back.
// A host knows nothing of the PC's programs; it sees plain views of the
// screen memory and hands over input as characters, named keys and mouse
// events. The platform turns those into BIOS keys and driver coordinates.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace host {

using Clock = std::chrono::steady_clock;

// Keys that are not characters, as a keyboard or a keys script names them.
enum class KeyName : uint8_t {
  None,
  Enter,
  Esc,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  CtrlC,
  CtrlBreak,
};

// Keyboards that report presses and releases (a window) send Scan events for every
// key, for port 60h and the shift and lock flags, besides the Char or Key event of
// what the press types.
struct InputEvent {
  enum class Kind : uint8_t { Char, Key, MouseMove, MouseButton, Scan };
  Kind kind = Kind::Char;
  char32_t ch = 0;              // Char: a Unicode character
  KeyName key = KeyName::None;  // Key
  int x = 0, y = 0;             // MouseMove: driver coordinates (x 0-639, y 0-199)
  int button = 0;               // MouseButton: 0 left, 1 right
  bool down = false;            // MouseButton, Scan: pressed or released
  uint8_t make = 0;             // Scan: the key's set-1 make code (without any E0 prefix)
  bool extended = false;        // Scan: an E0 key (grey arrows, right Ctrl and Alt ...)
};

// Ctrl+C and Ctrl+Break interrupt the program rather than wait in the keyboard.
inline bool IsBreak(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::Char) return event.ch == 3;
  return event.kind == InputEvent::Kind::Key &&
         (event.key == KeyName::CtrlC || event.key == KeyName::CtrlBreak);
}

// The sixteen colours of the text screen (attribute colour index -> 8-bit RGB).
struct Rgb {
  uint8_t r, g, b;
};
extern const Rgb kTextColours[16];

// What the display shows, as views into the virtual PC's memory.
struct ScreenView {
  int video_mode = 3;                     // 03h text or 13h graphics
  const uint8_t* text = nullptr;          // 4000 bytes: character, attribute
  const uint8_t* vga = nullptr;           // 64,000 bytes: one palette index per pixel
  const uint8_t* palette = nullptr;       // 768 bytes: 6-bit red, green, blue
  int cursor_row = 0, cursor_column = 0;  // 0-based
  bool cursor_visible = false;
  int cursor_start = 6, cursor_end = 7;  // scan lines of the cursor shape
  bool mouse_shown = false;
  int mouse_x = 0, mouse_y = 0;       // driver coordinates
  const uint8_t* font8x16 = nullptr;  // 256 glyphs of 16 rows, bit 7 the leftmost pixel
  const char32_t* glyphs = nullptr;   // the Unicode character of each of the 256 codes
};

// What the display shows, at the VGA's own 640 x 400 (text: 8 x 16 cells; mode 13h:
// each pixel doubled both ways), as RGB bytes. `blink_on` is the phase of blinking
// characters and the cursor.
void RenderScreen(const ScreenView& view, bool blink_on, std::vector<uint8_t>& rgb);
// The 256 colour registers (6-bit values) as 8-bit RGB.
std::array<Rgb, 256> PaletteOf(const ScreenView& view);
constexpr int kRenderWidth = 640;
constexpr int kRenderHeight = 400;

// Writes RGB pixels as a PNG file; false with `error` set when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen; called whenever it may have changed, cheap when it did not.
  virtual void Present(const ScreenView&) {}

  // Returns the next input event, waiting until `deadline` at the latest; nothing when
  // none arrived in time. A deadline in the past only looks.
  virtual std::optional<InputEvent> NextInput(Clock::time_point /*deadline*/) { return {}; }

  // Sleeps until `deadline` (the platform's rests: pauses, sounds, the pace). A host
  // whose page must go on meanwhile (a browser's) hands it the time instead.
  virtual void SleepUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

  // True once no further input can ever arrive (standard input at its end, no keyboard).
  virtual bool InputEnded() const { return true; }

  // Appends UTF-8 text to the plain stream (standard output for the plain host).
  virtual void WriteStream(std::string_view /*utf8*/) {}

  // Starts sounding a tone; the platform does the timing and calls StopTone.
  virtual void StartTone(int /*frequency_hz*/) {}
  virtual void StopTone() {}

  // Plays the bytes of a WAV file in the background, over the speaker; data the audio
  // device cannot play is skipped without a word.
  virtual void PlayWav(std::string_view /*wav*/) {}

  // Handles pending window-system events; called every few milliseconds while code runs.
  virtual void Pump() {}

  // True when a Ctrl+C or Ctrl+Break waits among the pending input, so that it can
  // interrupt a program that reads no input.
  virtual bool BreakWaiting() const { return false; }

  // True when this host delivers mouse events (a mouse query then looks at its input).
  virtual bool HasMouse() const { return false; }

  // True when the host sends Scan events for presses and releases; otherwise the
  // platform shows each key's release at the keyboard read after its press.
  virtual bool ReportsKeyReleases() const { return false; }

  // True when the keys come from a keyboard that repeats a held key but reports no
  // releases (a terminal): the platform then holds each press for a moment.
  virtual bool RepeatsHeldKeys() const { return false; }

  // The requests for another pace since the last call, from keys of the host's own
  // (a window's Ctrl+F11 and Ctrl+F12): -1 for each slower, +1 for each faster.
  virtual int TakePaceSteps() { return 0; }
  // The pace the run goes at, in statements a second (0: full speed), for the host to
  // show.
  virtual void ShowPace(double /*statements_per_second*/) {}

  // True once the user closed the window: the run ends at once.
  virtual bool QuitRequested() const { return false; }

  // The run ended without a closing key wait of its own (a fatal error, the usage
  // page): keep its last screen readable (a window stays open until a key or the close
  // button; a terminal prints the screen's last lines after it is restored).
  virtual void ShowLastScreen(const ScreenView&) {}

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

enum class Scaling { Aspect, Integer, Stretch };

struct HostSettings {
  Display display = Display::Auto;
  Scaling scaling = Scaling::Aspect;
};

// Makes the host the settings ask for; Auto picks a window where a graphical display
// is available (DISPLAY or WAYLAND_DISPLAY), else a terminal when standard output is
// one, else the plain stream. Never fails: a host that cannot start falls back to a
// lesser one (window, terminal, plain) with one line on standard error.
std::unique_ptr<Host> MakeHost(const HostSettings& settings);

}  // namespace host
