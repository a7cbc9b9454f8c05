// The registers an interrupt service reads and sets, as plain data: the services
// work on this record and never see the emulator.
#pragma once

#include <cstdint>

namespace platform::cpu {

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0;
  uint16_t flags = 0;
  bool operator==(const Registers&) const = default;
};

inline uint8_t Low(uint16_t r) {
  return uint8_t(r);
}
inline uint8_t High(uint16_t r) {
  return uint8_t(r >> 8);
}
inline void SetLow(uint16_t& r, uint8_t v) {
  r = uint16_t((r & 0xFF00) | v);
}
inline void SetHigh(uint16_t& r, uint8_t v) {
  r = uint16_t((r & 0x00FF) | (v << 8));
}
inline uint16_t Word(uint8_t high, uint8_t low) {
  return uint16_t((high << 8) | low);
}

inline void SetFlag(Registers& r, uint16_t flag, bool on) {
  r.flags = on ? uint16_t(r.flags | flag) : uint16_t(r.flags & ~flag);
}

}  // namespace platform::cpu
