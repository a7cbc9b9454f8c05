// The I/O ports machine code reaches: the keyboard's last scan code (60h), the timer's
// speaker channel (42h, 43h) and the speaker gate (61h), the colour registers
// (3C6h-3C9h) and the display status (3DAh). Other ports read FFh and ignore writes.
#pragma once

#include <cstdint>

namespace platform {

struct Machine;

namespace cpu {

struct PortState {
  uint16_t timer2_divisor = 0;  // 0 stands for 65536
  uint8_t timer2_access = 3;    // 1 low byte, 2 high byte, 3 low then high
  bool timer2_high_next = false;
  uint8_t timer2_low = 0;    // the low byte, until the high byte completes the divisor
  uint8_t port61 = 0;        // bit 0 the timer's gate, bit 1 the speaker
  bool refresh_bit = false;  // bit 4 of port 61h, which flips as memory is refreshed
  uint8_t dac_write_index = 0, dac_read_index = 0;
  uint8_t dac_write_component = 0, dac_read_component = 0;
  bool dac_reading = false;  // the last index set was the read index
  bool retrace = false;      // port 3DAh alternates between retrace and display
};

uint8_t ReadPort(Machine& m, uint16_t port);
void WritePort(Machine& m, uint16_t port, uint8_t value);

}  // namespace cpu
}  // namespace platform
