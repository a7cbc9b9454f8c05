// The look at each instruction before the emulator runs it. The emulator is a faithful
// 386 in most things, but a few instructions that a PC would fault on it carries out
// on the host instead: a divide the host traps on, a decoder text that overruns its
// buffer, a string loop over four gigabytes, pages of host memory for addresses past
// the machine. Such an instruction is never handed to it: the call ends as a fault,
// as it would on the PC.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace platform::cpu {

// What the check sees of the processor before an instruction.
struct InstructionSite {
  uint32_t code_base = 0;  // CS x 16
  uint32_t eip = 0;
  uint32_t eax = 0, ecx = 0, edx = 0;
  bool protected_mode = false;  // CR0's PE bit
};

// No x86 runs an instruction longer than this; a run of prefixes alone this long is
// refused.
constexpr int kLongestInstruction = 15;

struct Inspection {
  bool refused = false;  // the instruction must not run: the call ends as a fault
  // The elements a repeated string instruction goes through (at most a segment's
  // worth: the rest is refused or faults), each about an instruction's work.
  uint32_t repeats = 0;
};

// Looks at the instruction at CS:IP.
Inspection Inspect(const Memory& memory, const InstructionSite& site);

}  // namespace platform::cpu
