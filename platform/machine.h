// The virtual PC: one record that owns its memory and devices, and the host
// that shows it. Programs talk only to this.
#pragma once

#include <functional>
#include <memory>

#include "host/host.h"
#include "platform/clock.h"
#include "platform/cpu/processor.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/pace.h"
#include "platform/random.h"
#include "platform/run_options.h"
#include "platform/speaker.h"
#include "platform/stack_guard.h"
#include "platform/video.h"

namespace platform {

struct Machine {
  // Sets up memory, the BIOS data area, text mode, the clock, the random seed, the
  // sound log and the input source from `options`. A keys script that cannot be read
  // or parsed is reported in `error` (the machine then has no script input).
  Machine(const RunOptions& options, std::unique_ptr<host::Host> host,
          std::string* error = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  RunOptions options;
  std::unique_ptr<host::Host> host;
  Memory memory;
  VideoState video;
  KeyboardState keyboard;
  MouseState mouse;
  ClockState clock;
  PaceState pace;
  SpeakerState speaker;
  RandomState random;
  InputState input;
  StackGuard stack;
  ProcessorState processor;
  bool dumps_written = false;
  // A file the run was asked to write (a dump, a sound file, the record) could not
  // be written: a run that would end with status 0 ends with 1.
  bool output_lost = false;
  // The program ended its run with a key wait of its own (its closing prompt), so
  // its last screen has been read; otherwise the host keeps it readable.
  bool closing_wait_done = false;

  // Called by the platform when the Ctrl+Break / Ctrl+C trap fires (the program
  // ends its run there); without one, the trap ends the run with status 0.
  std::function<void()> on_break;
};

// What the display shows now, as views into the machine's memory.
host::ScreenView ViewOf(const Machine& m);

// Hands the host the current screen when it changed.
void PresentScreen(Machine& m);

// Once for every line a walk passes without running it (an empty line, the end of a
// loop's pass, a line skipped over) and for every step of a statement's own inner
// loop: counts towards the slow poll as a statement does, without moving the clock,
// so that work which runs no statement still hears the timeout and Ctrl+Break. One
// decrement and compare: a trap already set waits for the poll or the next statement.
inline void PassTick(Machine& m) {
  if (--m.clock.poll_countdown <= 0) clock::SlowPoll(m);
}

// Once per statement: moves virtual time by 1 microsecond, and every thousand or so
// statements (fewer under a pace; or at once when the trap is set) runs the slow poll.
inline void StatementTick(Machine& m) {
  if (m.clock.virtual_time) m.clock.virtual_seconds += 1e-6;
  if (--m.clock.poll_countdown <= 0 || m.keyboard.break_trap) clock::SlowPoll(m);
}

}  // namespace platform
