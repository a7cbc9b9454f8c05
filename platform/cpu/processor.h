// The 8086 that runs machine code: libx86emu in real mode on the virtual PC's own
// memory, its INT instructions served by our BIOS and DOS, its ports by the PC's
// devices. Code reaches nothing of the host beyond these.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/cpu/ports.h"

namespace platform {

struct Machine;

namespace cpu {

class Emulator;
struct EmulatorDeleter {
  void operator()(Emulator* e) const;
};

// Instructions one call may run before it counts as never returning, and the work it
// may do: an instruction and each element of a repeated string instruction count one
// (a loop around REP MOVSB would otherwise run for minutes within the first budget).
constexpr uint64_t kInstructionBudget = 3'000'000;
constexpr uint64_t kWorkBudget = 5 * kInstructionBudget;

enum class CallEnd {
  Returned,       // the code made its far return
  ProgramEnded,   // the code asked DOS to end the program
  NeverReturned,  // the budget ran out
  Fault,          // an invalid instruction or address, a halt, or code too long
};

}  // namespace cpu

struct ProcessorState {
  std::unique_ptr<cpu::Emulator, cpu::EmulatorDeleter> emulator;  // made at the first call
  cpu::PortState ports;
  // DOS input gives an extended key as 0 and then its scan code at the next call.
  int dos_pending_scan = -1;
  // What one call may take (a harness lowers them, so that endless code ends sooner).
  uint64_t instruction_budget = cpu::kInstructionBudget;
  uint64_t work_budget = cpu::kWorkBudget;
  // What the services did for the code, a character written, a cell scrolled or a
  // colour register of a block each: it counts toward the call's work as an element
  // of a string instruction does.
  uint64_t service_work = 0;
};

namespace cpu {

// Copies `code` to the code buffer (4000:0000) and calls it as a far procedure, with
// DS and ES at `data_segment` and a stack of its own; the return address is a HLT
// that hands control back. The host is pumped while the code runs.
CallEnd CallFar(Machine& m, std::string_view code, uint16_t data_segment);

}  // namespace cpu
}  // namespace platform
