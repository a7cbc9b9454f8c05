// Machine code: the fuzz bytes run on a fresh virtual PC's processor as the code of an
// EXE line does, far-called with the array stack as their data segment. Whatever they
// do, the call must end (returned, faulted or out of its budget) with the host
// untouched: no signal, no write outside the PC, no unbounded memory or time.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/cpu/processor.h"
#include "platform/process_end.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Run run;
  fuzz::Pc pc;  // with a share of the processor's budgets: endless code ends sooner
  try {
    // Code waiting for a key finds input at its end, which ends the run.
    platform::cpu::CallFar(pc.machine, fuzz::Text(data, size), platform::kArrayStackSeg);
  } catch (const platform::ProcessEnd&) {
  }
  return 0;
}
