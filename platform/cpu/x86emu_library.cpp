/*
 * Fills one table of emulator entry points, from the linked-in library or by name from a shared
 * one, as the build chooses. The first X86emu call builds it; later calls reuse the same table or
 * report the same failure.
 */
#include "platform/cpu/x86emu_library.h"

#ifndef QM_X86EMU_STATIC
#include <dlfcn.h>
#endif

namespace platform::cpu {
namespace {

#ifdef QM_X86EMU_STATIC
// The browser build links the emulator in: there are no shared libraries to open.
X86emuCalls Open(std::string&) {
  // Filled by position, so the order must follow the members of X86emuCalls.
  return {&x86emu_new,
          &x86emu_done,
          &x86emu_reset,
          &x86emu_run,
          &x86emu_stop,
          &x86emu_set_perm,
          &x86emu_set_page,
          &x86emu_set_code_handler,
          &x86emu_set_intr_handler,
          &x86emu_set_memio_handler,
          &x86emu_set_seg_register};
}
#else
template <typename Call>
bool Find(void* library, const char* name, Call& call, std::string& error) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  // Keeps the first missing name only; later lookups still run but leave the message alone.
  if (!call && error.empty()) error = std::string(QM_X86EMU_SONAME " has no ") + name;
  return call != nullptr;
}

X86emuCalls Open(std::string& error) {
  X86emuCalls c{};
  // The handle is never closed, because the pointers in the table stay valid only while the
  // library is loaded.
  void* library = dlopen(QM_X86EMU_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = dlerror();
    return c;
  }
  Find(library, "x86emu_new", c.make, error);
  Find(library, "x86emu_done", c.done, error);
  Find(library, "x86emu_reset", c.reset, error);
  Find(library, "x86emu_run", c.run, error);
  Find(library, "x86emu_stop", c.stop, error);
  Find(library, "x86emu_set_perm", c.set_perm, error);
  Find(library, "x86emu_set_page", c.set_page, error);
  Find(library, "x86emu_set_code_handler", c.set_code_handler, error);
  Find(library, "x86emu_set_intr_handler", c.set_intr_handler, error);
  Find(library, "x86emu_set_memio_handler", c.set_memio_handler, error);
  Find(library, "x86emu_set_seg_register", c.set_seg_register, error);
  return c;
}
#endif

}  // namespace

const X86emuCalls* X86emu(std::string& error) {
  // Must be declared before `calls`, whose initialiser writes to it; an empty string afterwards
  // means every call was found.
  static std::string failure;
  static const X86emuCalls calls = Open(failure);
  error = failure;
  return failure.empty() ? &calls : nullptr;
}

}  // namespace platform::cpu
