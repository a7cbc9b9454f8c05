// What the keyboard puts into the BIOS buffer for a character or a named key:
// the (scan code, ASCII) word, and the make code port 60h shows for it.
#pragma once

#include <cstdint>
#include <optional>

#include "host/host.h"

namespace platform::key_codes {

// The key word for a code page 437 character, with the scan code of the key that types
// it (0 when no key does). Control codes 8, 9, 10, 13, 27 and 127 are their keys, the
// other codes 1-26 Ctrl with a letter.
uint16_t OfCharacter(uint8_t code);

// The key word for a named key; nothing for Ctrl+C and Ctrl+Break (they are the trap).
std::optional<uint16_t> OfName(host::KeyName name);

// The scan code the keyboard sends on pressing the key of a BIOS scan code
// (they differ for F11 and F12).
uint8_t MakeCode(uint8_t bios_scan);

}  // namespace platform::key_codes
