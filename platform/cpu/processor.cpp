// One emulator per machine, made at the first call and kept: a call costs a register
// reset, not a new address space. Every page of the emulator is a page of the
// machine's memory, so what code writes to B800h or A000h is on the screen.
// Exceptions of the services (the run ending inside a key wait) never cross the
// emulator's C frames: they are held, the emulator is stopped, and they go on after.
// Every instruction is looked at before the emulator runs it (instruction_check.h),
// and no access past the machine's memory reaches the emulator's own memory.
#include "platform/cpu/processor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "platform/cpu/instruction_check.h"
#include "platform/cpu/services.h"
#include "platform/cpu/x86emu_library.h"  // last: the library defines short macros
#include "platform/machine.h"

namespace platform::cpu {
namespace {

constexpr uint64_t kSlice = 50'000;  // instructions between two pumps of the host
constexpr uint8_t kHlt = 0xF4;
constexpr uint16_t kStackTop = 0xFFFC;  // below the return address
constexpr uint32_t kInterruptFlag = 0x0200;
constexpr uint32_t kAlwaysOneFlag = 0x0002;

// An INT instruction is a soft interrupt; a processor exception (invalid opcode,
// division by zero, a segment's limit passed) is a fault or a restart.
bool IsFault(unsigned type) {
  return (type & 0xFF) != INTR_TYPE_SOFT || (type & INTR_MODE_RESTART);
}

// The BIOS ROM, with the end of its 8 x 8 font past 1 MiB: read and run, not written.
bool IsRom(uint32_t page) {
  return page >= 0xF0000 && page < 0x101000;
}

// Calls `each` with every register a service sees and its place in the emulator.
template <typename Each>
void ForEachRegister(x86emu_regs_t& x, Registers& r, Each each) {
  each(r.ax, x.R_AX);
  each(r.bx, x.R_BX);
  each(r.cx, x.R_CX);
  each(r.dx, x.R_DX);
  each(r.si, x.R_SI);
  each(r.di, x.R_DI);
  each(r.bp, x.R_BP);
}

Registers ReadRegisters(x86emu_t& e) {
  Registers r;
  ForEachRegister(e.x86, r, [](uint16_t& ours, const uint16_t& theirs) { ours = theirs; });
  r.ds = e.x86.R_DS;
  r.es = e.x86.R_ES;
  r.flags = uint16_t(e.x86.R_FLG);
  return r;
}

// Segment registers are set through the library, which keeps their bases.
void WriteRegisters(const X86emuCalls& lib, x86emu_t& e, Registers r) {
  x86emu_regs_t& x = e.x86;
  ForEachRegister(x, r, [](const uint16_t& ours, uint16_t& theirs) { theirs = ours; });
  x.R_FLG = (x.R_FLG & 0xFFFF0000u) | r.flags;
  if (x.R_DS != r.ds) lib.set_seg_register(&e, x.R_DS_SEL, r.ds);
  if (x.R_ES != r.es) lib.set_seg_register(&e, x.R_ES_SEL, r.es);
}

}  // namespace

class Emulator {
 public:
  Emulator(Machine& m, const X86emuCalls& lib);
  ~Emulator() { lib_.done(emu_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  CallEnd Call(std::string_view code, uint16_t data_segment);

 private:
  static Emulator& Of(x86emu_t* emu) { return *static_cast<Emulator*>(emu->_private); }
  static int OnCode(x86emu_t* emu);
  static int OnInterrupt(x86emu_t* emu, u8 number, unsigned type);
  static unsigned OnAccess(x86emu_t* emu, u32 address, u32* value, unsigned type);

  void Stop(CallEnd end) {
    stop_ = end;
    lib_.stop(emu_);
  }
  void Hold(std::exception_ptr thrown) {
    thrown_ = std::move(thrown);
    lib_.stop(emu_);
  }
  void Prepare(uint16_t data_segment);
  CallEnd Run();
  CallEnd HaltEnd() const;
  bool OutOfBudget() const {
    return executed_ >= m_.processor.instruction_budget || work_ >= m_.processor.work_budget;
  }
  void Serve(uint8_t number);
  void AccessPorts(uint32_t port, uint32_t* value, unsigned bytes, bool in);
  bool InMemory(uint32_t address, unsigned type) const;

  Machine& m_;
  const X86emuCalls& lib_;
  x86emu_t* emu_;
  x86emu_memio_handler_t memory_ = nullptr;  // the library's own memory access
  std::optional<CallEnd> stop_;
  std::exception_ptr thrown_;
  bool running_ = false;
  // Instructions begun in this call (the library's own count is its time stamp
  // counter, which the code can write: WRMSR). The work counts the elements of
  // repeated string instructions too, so that the host is pumped as often in them.
  uint64_t executed_ = 0;
  uint64_t work_ = 0;
  uint64_t slice_end_ = 0;  // of the work
};

Emulator::Emulator(Machine& m, const X86emuCalls& lib) : m_(m), lib_(lib), emu_(lib.make(0, 0)) {
  emu_->_private = this;
  // The permissions go first: the library does not apply them to a page already mapped.
  const auto size = uint32_t(m.memory.bytes.size());
  for (uint32_t page = 0; page < size; page += X86EMU_PAGE_SIZE) {
    lib_.set_perm(emu_, page, page + X86EMU_PAGE_SIZE - 1,
                  IsRom(page) ? X86EMU_PERM_RX : X86EMU_PERM_RWX);
  }
  for (uint32_t page = 0; page < size; page += X86EMU_PAGE_SIZE) {
    lib_.set_page(emu_, page, m.memory.At(page));
  }
  lib_.set_code_handler(emu_, OnCode);
  lib_.set_intr_handler(emu_, OnInterrupt);
  memory_ = lib_.set_memio_handler(emu_, OnAccess);
}

// A far call: the return address on the stack points at the HLT of the return point.
void Emulator::Prepare(uint16_t data_segment) {
  lib_.reset(emu_);
  x86emu_regs_t& x = emu_->x86;
  x.R_EAX = x.R_EBX = x.R_ECX = x.R_EDX = 0;
  x.R_ESI = x.R_EDI = x.R_EBP = 0;
  lib_.set_seg_register(emu_, x.R_CS_SEL, kCodeSeg);
  lib_.set_seg_register(emu_, x.R_DS_SEL, data_segment);
  lib_.set_seg_register(emu_, x.R_ES_SEL, data_segment);
  lib_.set_seg_register(emu_, x.R_SS_SEL, kCodeStackSeg);
  x.R_EIP = 0;
  x.R_ESP = kStackTop;
  x.R_EFLG = kAlwaysOneFlag | kInterruptFlag;
  x.mode = 0;
  m_.memory.Write16(Linear(kCodeStackSeg, kStackTop), kReturnOffset);
  m_.memory.Write16(Linear(kCodeStackSeg, kStackTop + 2), kReturnSeg);
  m_.memory.Write8(Linear(kReturnSeg, kReturnOffset), kHlt);
}

CallEnd Emulator::HaltEnd() const {
  const x86emu_regs_t& x = emu_->x86;
  bool returned = x.R_CS == kReturnSeg && x.R_IP == uint16_t(kReturnOffset + 1);
  return returned ? CallEnd::Returned : CallEnd::Fault;
}

// The code check ends each slice; the next run goes on at the same instruction.
CallEnd Emulator::Run() {
  executed_ = work_ = 0;
  while (!OutOfBudget()) {
    slice_end_ = work_ + kSlice;
    lib_.run(emu_, 0);
    m_.video.dirty = true;  // the code may have written to the screen directly
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
    if (stop_) return *stop_;
    if (emu_->x86.mode & _MODE_HALTED) return HaltEnd();
    if (!OutOfBudget() && work_ < slice_end_) return CallEnd::Fault;
    clock::SlowPoll(m_);
  }
  return CallEnd::NeverReturned;
}

CallEnd Emulator::Call(std::string_view code, uint16_t data_segment) {
  // A service that waits may end the run but never calls code again.
  if (running_ || code.size() >= kCodeBufferBytes) return CallEnd::Fault;
  std::copy(code.begin(), code.end(), m_.memory.At(kCodeBuffer));
  m_.memory.Write8(kCodeBuffer + uint32_t(code.size()), kHlt);  // code that runs off its end
  Prepare(data_segment);
  stop_.reset();
  running_ = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{running_};
  return Run();
}

void Emulator::Serve(uint8_t number) {
  Registers r = ReadRegisters(*emu_);
  StatementTick(m_);  // time moves as it does for a statement, and the host is heard
  uint64_t before = m_.processor.service_work;
  ServiceResult result = cpu::Serve(m_, number, r);
  work_ += m_.processor.service_work - before;
  WriteRegisters(lib_, *emu_, r);
  if (result == ServiceResult::EndOfProgram) Stop(CallEnd::ProgramEnded);
}

int Emulator::OnCode(x86emu_t* emu) {
  Emulator& self = Of(emu);
  if (self.OutOfBudget() || self.work_ >= self.slice_end_) return 1;
  const x86emu_regs_t& x = emu->x86;
  InstructionSite site{.code_base = x.R_CS_BASE,
                       .eip = x.R_EIP,
                       .eax = x.R_EAX,
                       .ecx = x.R_ECX,
                       .edx = x.R_EDX,
                       .protected_mode = (x.R_CR0 & 1) != 0};
  Inspection look = Inspect(self.m_.memory, site);
  if (look.refused) {
    self.Stop(CallEnd::Fault);
    return 1;
  }
  ++self.executed_;
  self.work_ += 1 + look.repeats;
  return 0;
}

// INT n is served; a fault ends the call.
int Emulator::OnInterrupt(x86emu_t* emu, u8 number, unsigned type) {
  Emulator& self = Of(emu);
  if (IsFault(type)) {
    self.Stop(CallEnd::Fault);
    return 1;
  }
  try {
    self.Serve(number);
  } catch (...) {
    self.Hold(std::current_exception());
  }
  return 1;
}

// A word or double word port access is one byte access per port, low byte first.
void Emulator::AccessPorts(uint32_t port, uint32_t* value, unsigned bytes, bool in) {
  if (in) *value = 0;
  for (unsigned i = 0; i < bytes; ++i) {
    auto at = uint16_t(port + i);
    if (in) {
      *value |= uint32_t(ReadPort(m_, at)) << (8 * i);
    } else {
      WritePort(m_, at, uint8_t(*value >> (8 * i)));
    }
  }
}

bool Emulator::InMemory(uint32_t address, unsigned type) const {
  unsigned size = type & 0xFF;
  uint64_t bytes = size == X86EMU_MEMIO_8_NOPERM ? 1 : 1u << size;
  return address + bytes <= m_.memory.bytes.size();
}

// The library goes on with an instruction after raising a fault in it (a segment's
// limit passed): a repeated string instruction to the end of its 32-bit count, and an
// address past the machine gets a page of host memory. Such accesses are refused,
// and a count left at 1 ends a repeated compare or scan, which counts down after it.
unsigned Emulator::OnAccess(x86emu_t* emu, u32 address, u32* value, unsigned type) {
  Emulator& self = Of(emu);
  unsigned kind = type & ~0xFFu;
  if (kind != X86EMU_MEMIO_I && kind != X86EMU_MEMIO_O) {
    unsigned pending = emu->x86.intr_type;
    bool faulted = pending != 0 && IsFault(pending);
    if (!faulted && self.InMemory(address, type)) return self.memory_(emu, address, value, type);
    if (kind != X86EMU_MEMIO_W) *value = ~0u;
    emu->x86.R_ECX = 1;
    self.Stop(CallEnd::Fault);
    return 1;
  }
  try {
    self.AccessPorts(address, value, 1u << (type & 0x03), kind == X86EMU_MEMIO_I);
  } catch (...) {
    self.Hold(std::current_exception());
  }
  return 0;
}

void EmulatorDeleter::operator()(Emulator* e) const {
  delete e;
}

CallEnd CallFar(Machine& m, std::string_view code, uint16_t data_segment) {
  ProcessorState& p = m.processor;
  if (!p.emulator) {
    std::string error;
    const X86emuCalls* lib = X86emu(error);
    if (!lib) {
      // A broken installation: said once, and each call fails as a fault would.
      static bool said = false;
      if (!std::exchange(said, true))
        std::fprintf(stderr, "qmark: machine code cannot run: %s\n", error.c_str());
      return CallEnd::Fault;
    }
    p.emulator.reset(new Emulator(m, *lib));
  }
  return p.emulator->Call(code, data_segment);
}

}  // namespace platform::cpu
