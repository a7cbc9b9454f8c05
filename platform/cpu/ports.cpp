// The speaker sounds while both bits 0 and 1 of port 61h are set, at the frequency
// of timer channel 2 (1,193,182 Hz over the divisor written to port 42h).
#include "platform/cpu/ports.h"

#include <cmath>

#include "platform/cpu/registers.h"
#include "platform/machine.h"

namespace platform::cpu {
namespace {

constexpr double kTimerHz = 1193182.0;
constexpr int kLowestToneHz = 37;
constexpr int kHighestToneHz = 32767;
constexpr uint8_t kSpeakerBits = 0x03;

// Runs after each write to port 61h and each completed divisor, so gate and pitch may be set in
// either order. A closed gate or a frequency outside the limits passes 0 Hz on.
void UpdateSpeaker(Machine& m) {
  const PortState& p = m.processor.ports;
  int hz = 0;
  if ((p.port61 & kSpeakerBits) == kSpeakerBits) {
    // Divisor 0528h (1320) gives 904 Hz; divisor 0 counts as 65536 and gives 18 Hz, which the
    // lower limit turns into 0.
    hz = int(std::lround(kTimerHz / (p.timer2_divisor == 0 ? 65536 : p.timer2_divisor)));
    if (hz < kLowestToneHz || hz > kHighestToneHz) hz = 0;
  }
  speaker::SetGateTone(m, hz);
}

// Port 43h: only commands for channel 2 (bits 7-6 = 10) are kept.
void TimerCommand(PortState& p, uint8_t value) {
  uint8_t access = (value >> 4) & 3;
  // Access 0 is the latch command, which must not replace the access mode. B6h has channel 2 and
  // access 3, so it passes.
  if ((value >> 6) != 2 || access == 0) return;
  p.timer2_access = access;
  // A new command drops a half-written pair: the next byte is a low byte again.
  p.timer2_high_next = false;
}

// Written low byte then high byte, the divisor counts once both are there.
void TimerData(Machine& m, uint8_t value) {
  PortState& p = m.processor.ports;
  uint16_t& d = p.timer2_divisor;
  switch (p.timer2_access) {
    case 1:
      d = uint16_t((d & 0xFF00) | value);
      break;
    case 2:
      d = uint16_t((d & 0x00FF) | (value << 8));
      break;
    default:
      p.timer2_high_next = !p.timer2_high_next;
      // The low byte waits in timer2_low, so the speaker never sounds at a half-changed divisor:
      // 28h changes nothing yet, then 05h makes 0528h.
      if (p.timer2_high_next) {
        p.timer2_low = value;
        return;
      }
      d = Word(value, p.timer2_low);
      break;
  }
  UpdateSpeaker(m);
}

// Advance keeps the component below 3, so the largest offset is 3 * 255 + 2 = 767.
uint8_t* DacEntry(Machine& m, uint8_t index, uint8_t component) {
  return m.video.palette.data() + 3 * index + component;
}

// Three values, red, green and blue, make one colour register; the index then moves on.
void Advance(uint8_t& index, uint8_t& component) {
  if (++component < 3) return;
  component = 0;
  // The 8-bit index wraps from 255 to 0.
  ++index;
}

void WriteDacData(Machine& m, uint8_t value) {
  PortState& p = m.processor.ports;
  *DacEntry(m, p.dac_write_index, p.dac_write_component) = value & 0x3F;
  Advance(p.dac_write_index, p.dac_write_component);
  m.video.dirty = true;
}

uint8_t ReadDacData(Machine& m) {
  PortState& p = m.processor.ports;
  uint8_t value = *DacEntry(m, p.dac_read_index, p.dac_read_component);
  Advance(p.dac_read_index, p.dac_read_component);
  return value;
}

// Bit 4 flips at each read, whatever was written to it, so a loop waiting for it to change ends.
uint8_t ReadPort61(PortState& p) {
  p.refresh_bit = !p.refresh_bit;
  return uint8_t((p.port61 & ~0x10) | (p.refresh_bit ? 0x10 : 0));
}

// Bits 0 and 3 change together at each read, the first giving 09h, so a wait for either state ends
// within two reads.
uint8_t ReadStatus(PortState& p) {
  p.retrace = !p.retrace;
  return p.retrace ? 0x09 : 0x00;
}

}  // namespace

// Reading 61h, 3C9h or 3DAh changes the port state, so each call must stand for one access by the
// code.
uint8_t ReadPort(Machine& m, uint16_t port) {
  PortState& p = m.processor.ports;
  switch (port) {
    case 0x60:
      return keyboard::ReadPort60(m);
    case 0x61:
      return ReadPort61(p);
    case 0x3C6:
      return 0xFF;
    case 0x3C7:
      return p.dac_reading ? 0x03 : 0x00;
    case 0x3C8:
      return p.dac_write_index;
    case 0x3C9:
      return ReadDacData(m);
    case 0x3DA:
      return ReadStatus(p);
    default:
      return 0xFF;
  }
}

void WritePort(Machine& m, uint16_t port, uint8_t value) {
  PortState& p = m.processor.ports;
  switch (port) {
    case 0x42:
      return TimerData(m, value);
    case 0x43:
      return TimerCommand(p, value);
    case 0x61:
      p.port61 = value;
      return UpdateSpeaker(m);
    case 0x3C7:
      p.dac_read_index = value;
      // Setting an index starts again at red, even when the last colour was left unfinished.
      p.dac_read_component = 0;
      p.dac_reading = true;
      return;
    case 0x3C8:
      p.dac_write_index = value;
      p.dac_write_component = 0;
      p.dac_reading = false;
      return;
    case 0x3C9:
      return WriteDacData(m, value);
    default:
      return;
  }
}

}  // namespace platform::cpu
