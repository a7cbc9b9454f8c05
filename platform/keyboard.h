// The keyboard as the BIOS keeps it: the type-ahead buffer of (scan code, ASCII)
// words in the BIOS data area, the last scan code at port 60h, the shift and lock
// flags, the insert state, and the Ctrl+Break / Ctrl+C trap.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Machine;

struct KeyboardState {
  uint8_t port60 = 0;            // last scan code seen, bit 7 set on release
  bool release_pending = false;  // port 60h shows the break code at the next read
  double release_at = 0;         // ... made at this run second or later
  bool insert_on = false;
  bool break_trap = false;  // Ctrl+Break or Ctrl+C seen, not yet handled
  // Texts given to the function keys F1-F10: a key with a text gives its characters.
  std::array<std::string, 11> function_key_text;
  std::deque<uint16_t> expanding;  // the rest of a function key's text
};

namespace keyboard {

// A BIOS key word: scan code in the high byte, ASCII in the low byte.
inline uint8_t Ascii(uint16_t key) {
  return uint8_t(key);
}
inline uint8_t Scan(uint16_t key) {
  return uint8_t(key >> 8);
}

// Puts a key into the type-ahead buffer (dropped when the buffer is full) and shows
// its make code at port 60h, its break code at the next read of the port.
void PushKey(Machine& m, uint16_t key, bool show_make_code = true);

// Takes the next key without waiting: from the buffer, or, when it is empty, the
// next key the input source has ready now. Nothing when there is none.
std::optional<uint16_t> TakeKey(Machine& m);

// As TakeKey, but the key stays to be taken.
std::optional<uint16_t> PeekKey(Machine& m);

// Waits for a key without using the processor. Nothing when input has ended
// (the caller decides what that means). Ctrl+Break during the wait runs the trap.
std::optional<uint16_t> WaitKey(Machine& m);

// As WaitKey, but input having ended ends the run with exit status 3.
uint16_t WaitKeyOrEnd(Machine& m);

// For loops that poll the keyboard and the mouse: waits, without using the processor,
// until new input may be there (a key, a mouse move or button). Ctrl+Break during the
// wait runs the trap; input having ended ends the run with exit status 3.
void WaitForInput(Machine& m);

// Reads port 60h (a pending release shows from the read after the make code).
uint8_t ReadPort60(Machine& m);

uint8_t ShiftFlags(const Machine& m);

// Gives function key `number` (1-10) a text that it types from now on.
void SetFunctionKeyText(Machine& m, int number, std::string_view text);

// Ctrl+Break / Ctrl+C: sets the trap (also from SIGINT).
void RaiseBreak(Machine& m);

// Installs the SIGINT handler that raises the trap.
void InstallBreakSignal();

// Turns a SIGINT that arrived since the last call into the trap.
void PollBreakSignal(Machine& m);

// When the trap is set: clears it and calls the machine's break handler.
void CheckBreak(Machine& m);

}  // namespace keyboard
}  // namespace platform
