// Our BIOS and DOS: the interrupt services that machine code calls, each a table of
// functions chosen by AH (by AX for the mouse driver). Register conventions are the
// PC's; a function or interrupt not in the tables returns with the carry flag set
// and nothing else changed.
#pragma once

#include <cstdint>
#include <span>

#include "platform/cpu/registers.h"

namespace platform {

struct Machine;

namespace cpu {

enum class ServiceResult {
  Done,
  Unsupported,   // no such function: the caller restores the registers and sets carry
  EndOfProgram,  // DOS was asked to end the program
};

struct Function {
  uint16_t key;  // AH, or AX where the interrupt is chosen by AX
  ServiceResult (*serve)(Machine& m, Registers& r);
};

std::span<const Function> VideoFunctions();     // INT 10h
std::span<const Function> KeyboardFunctions();  // INT 16h
std::span<const Function> TimeFunctions();      // INT 1Ah
std::span<const Function> DosFunctions();       // INT 21h
std::span<const Function> MouseFunctions();     // INT 33h, by AX

// Serves `INT number` on `r`.
ServiceResult Serve(Machine& m, uint8_t number, Registers& r);

// The BIOS teletype: writes `ch` at the cursor and moves it on (07h beeps, 08h, 0Ah
// and 0Dh move the cursor), scrolling at the bottom; in mode 13h the glyph is drawn
// in `colour`. What it writes also goes to the plain stream.
void Teletype(Machine& m, uint8_t ch, uint8_t colour);

}  // namespace cpu
}  // namespace platform
