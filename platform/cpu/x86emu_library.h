// The emulator library's calls, opened at the first machine code a run calls and not
// at every start: most runs call none, and each library the loader maps costs every
// start its pages and relocations.
#pragma once

#include <string>

// clang-format off
#include <x86emu.h>  // last: it defines short macros (u8, R_AX ...)
// clang-format on

namespace platform::cpu {

struct X86emuCalls {
  decltype(&x86emu_new) make;
  decltype(&x86emu_done) done;
  decltype(&x86emu_reset) reset;
  decltype(&x86emu_run) run;
  decltype(&x86emu_stop) stop;
  decltype(&x86emu_set_perm) set_perm;
  decltype(&x86emu_set_page) set_page;
  decltype(&x86emu_set_code_handler) set_code_handler;
  decltype(&x86emu_set_intr_handler) set_intr_handler;
  decltype(&x86emu_set_memio_handler) set_memio_handler;
  decltype(&x86emu_set_seg_register) set_seg_register;
};

// The calls, or nullptr with `error` saying why the library cannot be used. The
// library is opened once per process; a failure is kept too.
const X86emuCalls* X86emu(std::string& error);

}  // namespace platform::cpu
