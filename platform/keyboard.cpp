// The type-ahead buffer is the BIOS's own ring in the data area (head and tail
// offsets from segment 0040h, start and end at 0080h/0082h), so machine code that
// reads or stuffs it directly sees the same keys as the interpreter.
#include "platform/keyboard.h"

#include <algorithm>
#include <csignal>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/speaker.h"

namespace platform::keyboard {
namespace {

constexpr auto kWaitSlice = std::chrono::milliseconds(100);
// How long a key from a terminal, which reports no releases, stays pressed at port 60h:
// longer than the gap between a held key's repeats.
constexpr double kMadeReleaseSeconds = 0.1;

volatile std::sig_atomic_t sigint_seen = 0;

extern "C" void OnSigint(int) {
  sigint_seen = 1;
}

struct Ring {
  uint16_t start, end;
};

// The ring's bounds, or the BIOS defaults when code has stored nonsense there.
Ring Bounds(const Machine& m) {
  uint16_t start = m.memory.Read16(kBiosDataArea + kBdaKeyBufferStartPtr);
  uint16_t end = m.memory.Read16(kBiosDataArea + kBdaKeyBufferEndPtr);
  if (start >= end || (end - start) % 2 != 0 || end - start < 4) {
    return {uint16_t(kBdaKeyBuffer), uint16_t(kBdaKeyBufferEnd)};
  }
  return {start, end};
}

uint16_t Advance(const Ring& ring, uint16_t offset) {
  offset = uint16_t(offset + 2);
  return offset >= ring.end || offset < ring.start ? ring.start : offset;
}

std::optional<uint16_t> BufferedKey(const Machine& m) {
  uint16_t head = m.memory.Read16(kBiosDataArea + kBdaKeyBufferHead);
  uint16_t tail = m.memory.Read16(kBiosDataArea + kBdaKeyBufferTail);
  if (head == tail) return std::nullopt;
  return m.memory.Read16(kBiosDataArea + head);
}

std::optional<uint16_t> PopBufferedKey(Machine& m) {
  auto key = BufferedKey(m);
  if (!key) return std::nullopt;
  uint16_t head = m.memory.Read16(kBiosDataArea + kBdaKeyBufferHead);
  m.memory.Write16(kBiosDataArea + kBdaKeyBufferHead, Advance(Bounds(m), head));
  return key;
}

constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanF10 = 0x44;

// The text given to the function key `key` is, or nothing when it has none.
const std::string* FunctionKeyText(const Machine& m, uint16_t key) {
  if (Ascii(key) != 0 || Scan(key) < kScanF1 || Scan(key) > kScanF10) return nullptr;
  const std::string& text = m.keyboard.function_key_text[std::size_t(Scan(key) - kScanF1 + 1)];
  return text.empty() ? nullptr : &text;
}

// The next key, a function key with a text giving that text's characters one by one.
std::optional<uint16_t> PopKey(Machine& m) {
  KeyboardState& k = m.keyboard;
  if (!k.expanding.empty()) {
    uint16_t key = k.expanding.front();
    k.expanding.pop_front();
    return key;
  }
  auto key = PopBufferedKey(m);
  const std::string* text = key ? FunctionKeyText(m, *key) : nullptr;
  if (!text) return key;
  for (char c : *text) k.expanding.push_back(key_codes::OfCharacter(uint8_t(c)));
  return PopKey(m);
}

// The key PopKey would return, left where it is.
std::optional<uint16_t> NextKey(const Machine& m) {
  if (!m.keyboard.expanding.empty()) return m.keyboard.expanding.front();
  auto key = BufferedKey(m);
  const std::string* text = key ? FunctionKeyText(m, *key) : nullptr;
  return text ? key_codes::OfCharacter(uint8_t(text->front())) : key;
}

// A keyboard read shows the release of the key whose press the last read showed.
void ShowPendingRelease(Machine& m) {
  const KeyboardState& k = m.keyboard;
  if (!k.release_pending || (k.release_at > 0 && clock::RunSeconds(m) < k.release_at)) return;
  m.keyboard.port60 |= 0x80;
  m.keyboard.release_pending = false;
}

std::chrono::steady_clock::time_point WaitSliceEnd(const Machine& m) {
  auto end = std::chrono::steady_clock::now() + kWaitSlice;
  return std::min({end, m.clock.timeout_at, speaker::NextChange(m)});
}

// In virtual time a wait for a held script item jumps the clock to its release.
bool JumpToHeldInput(Machine& m) {
  double release = 0;
  if (!m.clock.virtual_time || !input::Held(m, &release)) return false;
  m.clock.virtual_seconds = release;
  return true;
}

}  // namespace

void PushKey(Machine& m, uint16_t key, bool show_make_code) {
  if (uint8_t scan = Scan(key); scan && show_make_code) {
    m.keyboard.port60 = key_codes::MakeCode(scan);
    m.keyboard.release_pending = true;
    // A keys script or standard input releases at the next read; a terminal's key is
    // held for a moment, so that a held key's repeats read as one long press.
    bool held = !m.input.from_script && m.host->RepeatsHeldKeys();
    m.keyboard.release_at = held ? clock::RunSeconds(m) + kMadeReleaseSeconds : 0;
  }
  uint16_t head = m.memory.Read16(kBiosDataArea + kBdaKeyBufferHead);
  uint16_t tail = m.memory.Read16(kBiosDataArea + kBdaKeyBufferTail);
  uint16_t next = Advance(Bounds(m), tail);
  if (next == head) return;  // full: the BIOS drops the key (and beeps)
  m.memory.Write16(kBiosDataArea + tail, key);
  m.memory.Write16(kBiosDataArea + kBdaKeyBufferTail, next);
}

std::optional<uint16_t> TakeKey(Machine& m) {
  ShowPendingRelease(m);
  if (auto key = PopKey(m)) return key;
  input::Pump(m, input::Want::Key, std::chrono::steady_clock::now());
  return PopKey(m);
}

std::optional<uint16_t> PeekKey(Machine& m) {
  ShowPendingRelease(m);
  if (auto key = NextKey(m)) return key;
  input::Pump(m, input::Want::Key, std::chrono::steady_clock::now());
  return NextKey(m);
}

std::optional<uint16_t> WaitKey(Machine& m) {
  ShowPendingRelease(m);
  for (;;) {
    clock::SlowPoll(m);
    if (auto key = PopKey(m)) return key;
    if (input::Pump(m, input::Want::Key, std::chrono::steady_clock::now())) continue;
    if (m.keyboard.break_trap) continue;
    if (input::Ended(m)) return std::nullopt;
    if (JumpToHeldInput(m)) continue;
    input::Pump(m, input::Want::Key, WaitSliceEnd(m));
  }
}

void SetFunctionKeyText(Machine& m, int number, std::string_view text) {
  if (number >= 1 && number <= 10)
    m.keyboard.function_key_text[std::size_t(number)] = std::string(text);
}

uint16_t WaitKeyOrEnd(Machine& m) {
  if (auto key = WaitKey(m)) return *key;
  throw ProcessEnd{kExitInputEnded};
}

void WaitForInput(Machine& m) {
  clock::SlowPoll(m);
  if (NextKey(m) || m.keyboard.break_trap) return;
  if (input::Ended(m)) throw ProcessEnd{kExitInputEnded};
  if (JumpToHeldInput(m)) return;
  input::Await(m, WaitSliceEnd(m));
}

uint8_t ReadPort60(Machine& m) {
  uint8_t value = m.keyboard.port60;
  ShowPendingRelease(m);
  return value;
}

uint8_t ShiftFlags(const Machine& m) {
  return m.memory.Read8(kBiosDataArea + kBdaKeyboardFlags);
}

void RaiseBreak(Machine& m) {
  m.keyboard.break_trap = true;
  speaker::StopAll(m);
  uint16_t tail = m.memory.Read16(kBiosDataArea + kBdaKeyBufferTail);
  m.memory.Write16(kBiosDataArea + kBdaKeyBufferHead, tail);
}

void InstallBreakSignal() {
  struct sigaction action {};
  action.sa_handler = OnSigint;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

void PollBreakSignal(Machine& m) {
  if (!sigint_seen) return;
  sigint_seen = 0;
  RaiseBreak(m);
}

void CheckBreak(Machine& m) {
  if (!m.keyboard.break_trap) return;
  m.keyboard.break_trap = false;
  if (!m.on_break) throw ProcessEnd{kExitNormal};
  m.on_break();
}

}  // namespace platform::keyboard
