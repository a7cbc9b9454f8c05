// Where keys and mouse moves come from: a keys script, or the host. Input is
// taken only when the program looks for it: a key when the program reads the
// keyboard and the buffer is empty, mouse items when it reads the mouse. Only
// Ctrl+Break (and Ctrl+C) comes unasked, at the next poll.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/keys_script.h"

namespace platform {

struct Machine;

struct InputState {
  bool from_script = false;
  std::vector<ScriptItem> script;
  std::size_t next = 0;    // next script item
  double hold_until = -1;  // run seconds before which held items stay back ({WAIT})
  // Host keys that a mouse query met, kept for the keyboard.
  std::deque<host::InputEvent> pending;
  // --record: what the host's input gave the program, as a keys script.
  bool recording = false;
  std::string recorded;
  double recorded_at = 0;  // run second of the last recorded item
};

namespace input {

enum class Want { Key, Mouse };

// Takes input up to the next key (Want::Key) or up to the first key item
// (Want::Mouse), applying mouse items and dumps on the way, waiting until
// `deadline` at the latest. Returns true when a key was put into the buffer.
bool Pump(Machine& m, Want want, std::chrono::steady_clock::time_point deadline);

// Waits until `deadline` at the latest for input to take: one host event is taken and
// applied (a key goes into the buffer, a mouse event moves the mouse), or a keys
// script's held items come free. Returns at once when input is ready to be taken.
void Await(Machine& m, std::chrono::steady_clock::time_point deadline);

// True when no further input can arrive.
bool Ended(const Machine& m);

// True while a keys script holds its next item back ({WAIT}); `release` is then the
// run second it comes free.
bool Held(const Machine& m, double* release = nullptr);

// A Ctrl+C or Ctrl+Break that waits in the host's input, or that is a keys script's
// next item, raises the trap even while the program reads no input; what came before
// it stays for the program.
void TakeWaitingBreak(Machine& m);

// Applies one input event: a key goes into the buffer (true is returned), a mouse
// event moves the mouse, Ctrl+C and Ctrl+Break raise the trap.
bool Apply(Machine& m, const host::InputEvent& event);

}  // namespace input
}  // namespace platform
