#include "platform/cpu/instruction_check.h"

#include <algorithm>
#include <iterator>

namespace platform::cpu {
namespace {

bool IsPrefix(uint8_t b) {
  // ES CS SS DS FS GS, operand size, address size, LOCK, REPNE, REP
  constexpr uint8_t kPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65,
                                   0x66, 0x67, 0xF0, 0xF2, 0xF3};
  return std::find(std::begin(kPrefixes), std::end(kPrefixes), b) != std::end(kPrefixes);
}

bool IsStringOp(uint8_t op) {
  return (op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF) || (op >= 0x6C && op <= 0x6F);
}

// MOVS, STOS, LODS, INS and OUTS go through their whole count; CMPS and SCAS may
// stop early (and the processor ends them where they leave their segment).
bool StopsEarly(uint8_t op) {
  return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF;
}

constexpr uint8_t kAam = 0xD4;
constexpr uint8_t kGroup3Word = 0xF7;  // TEST NOT NEG MUL IMUL DIV IDIV, by ModRM's reg field
constexpr int kIdiv = 7;
constexpr uint32_t kSegmentBytes = 0x10000;

}  // namespace

Inspection Inspect(const Memory& memory, const InstructionSite& s) {
  constexpr Inspection kRefused{.refused = true};
  // The 8086 has neither protected mode nor an IP past 16 bits: with either, the
  // emulator would reach addresses past the machine.
  if (s.protected_mode || s.eip >= kSegmentBytes) return kRefused;
  auto byte = [&](int i) -> uint8_t {
    uint32_t at = s.code_base + uint16_t(s.eip + uint32_t(i));  // IP wraps in its segment
    return at < memory.bytes.size() ? memory.bytes[at] : 0;
  };
  // The emulator toggles the sizes with every 66h or 67h, as it also decodes them.
  bool data32 = false, addr32 = false, repeated = false;
  int at = 0;
  for (uint8_t b; IsPrefix(b = byte(at)); ++at) {
    if (at == kLongestInstruction - 1) return kRefused;  // the emulator's decoder text overruns
    if (b == 0x66) data32 = !data32;
    if (b == 0x67) addr32 = !addr32;
    if (b == 0xF2 || b == 0xF3) repeated = true;
  }
  uint8_t op = byte(at);
  // AAM 0 divides by zero, and a signed divide of the lowest dividend overflows for
  // every divisor: the PC raises its divide fault, the host's divide would trap.
  if (op == kAam && byte(at + 1) == 0) return kRefused;
  if (op == kGroup3Word && ((byte(at + 1) >> 3) & 7) == kIdiv) {
    bool lowest = data32 ? s.edx == 0x80000000u && s.eax == 0
                         : (s.edx & 0xFFFF) == 0x8000 && (s.eax & 0xFFFF) == 0;
    if (lowest) return kRefused;
  }
  if (!repeated || !IsStringOp(op)) return {};
  uint32_t count = addr32 ? s.ecx : s.ecx & 0xFFFF;
  // More elements than a segment holds leave it, which the PC faults on; the emulator
  // would go on through the whole 32-bit count inside one instruction.
  if (count > kSegmentBytes && !StopsEarly(op)) return kRefused;
  return {.repeats = std::min(count, kSegmentBytes)};
}

}  // namespace platform::cpu
