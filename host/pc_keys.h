// The PC's keyboard as hosts that see key positions report it (a window's SDL
// scancodes, a browser page's KeyboardEvent.code): set-1 make codes for the keyboard
// port and flags, and what each press types besides its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/host.h"

namespace host::keys {

struct PcKey {
  uint8_t make = 0;       // set-1 make code, without the E0 prefix
  bool extended = false;  // sent with E0 (grey keys, right Ctrl and Alt ...)
};

// The USB usage of a browser's KeyboardEvent.code ("KeyA", "ArrowUp"); -1 if none.
int UsageOfCode(std::string_view code);

// The Scan event of a press or release; nothing for keys a PC keyboard does not have.
std::optional<InputEvent> ScanEventOf(int usage, bool down);

// A key press as the host saw it.
struct Press {
  int usage = -1;
  char32_t letter = 0;  // the layout's letter a-z on the key (for Ctrl+letter), else 0
  bool ctrl = false, alt = false, num_lock = false;
  bool pause = false;  // the layout reports Pause/Break (the host's own key code)
};

// What a press types apart from its text: a named key (Enter, the arrows, F1 ...),
// Ctrl+letter as codes 1-26, Ctrl+C and Ctrl+Break. Nothing for the rest.
std::optional<InputEvent> TypedBy(const Press& press);

// False when text typed with these modifiers is no character on a PC (with Ctrl or the
// left Alt held; AltGr types characters).
bool TypesText(bool ctrl, bool left_alt, bool alt_gr);

// True for Shift, Ctrl, Alt, the lock keys and the Windows keys: keys that type nothing.
bool IsModifier(int usage);

}  // namespace host::keys
