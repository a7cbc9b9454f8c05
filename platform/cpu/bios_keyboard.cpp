// INT 16h, the keyboard BIOS, on the virtual PC's type-ahead buffer. Functions 00h
// and 01h report keys as an 84-key keyboard's BIOS does (extended-only keys are
// passed over, grey keys look like their main-block twins); 10h and 11h report
// every key as it is.
#include <optional>

#include "platform/cpu/services.h"
#include "platform/machine.h"

namespace platform::cpu {
namespace {

// What functions 00h and 01h make of a buffered key; nothing for one they pass over.
std::optional<uint16_t> StandardKey(uint16_t key) {
  uint8_t scan = High(key), ascii = Low(key);
  if (key == 0xE00D || key == 0xE00A) return Word(0x1C, ascii);  // keypad Enter
  if (key == 0xE02F) return uint16_t(0x352F);                    // keypad /
  if (scan > 0x84 || (scan != 0 && ascii == 0xF0)) return std::nullopt;
  if (scan != 0 && ascii == 0xE0) return Word(scan, 0);
  return key;
}

ServiceResult ReadKey(Machine& m, Registers& r) {
  for (;;) {
    if (auto key = StandardKey(keyboard::WaitKeyOrEnd(m))) {
      r.ax = *key;
      return ServiceResult::Done;
    }
  }
}

// The key stays in the buffer; ZF tells whether there is one.
ServiceResult CheckKey(Machine& m, Registers& r) {
  for (;;) {
    auto key = keyboard::PeekKey(m);
    SetFlag(r, kZeroFlag, !key);
    if (!key) return ServiceResult::Done;
    if (auto standard = StandardKey(*key)) {
      r.ax = *standard;
      return ServiceResult::Done;
    }
    keyboard::TakeKey(m);
  }
}

ServiceResult ShiftFlags(Machine& m, Registers& r) {
  SetLow(r.ax, keyboard::ShiftFlags(m));
  return ServiceResult::Done;
}

ServiceResult ReadAnyKey(Machine& m, Registers& r) {
  r.ax = keyboard::WaitKeyOrEnd(m);
  return ServiceResult::Done;
}

ServiceResult CheckAnyKey(Machine& m, Registers& r) {
  auto key = keyboard::PeekKey(m);
  SetFlag(r, kZeroFlag, !key);
  if (key) r.ax = *key;
  return ServiceResult::Done;
}

constexpr Function kKeyboardFunctions[] = {
    {0x00, ReadKey}, {0x01, CheckKey}, {0x02, ShiftFlags}, {0x10, ReadAnyKey}, {0x11, CheckAnyKey},
};

}  // namespace

std::span<const Function> KeyboardFunctions() {
  return kKeyboardFunctions;
}

}  // namespace platform::cpu
