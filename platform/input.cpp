// Input is taken only when the program looks for it. A keyboard read takes items up
// to the next key; a mouse read takes mouse items (and dumps, waits) up to the next
// key and leaves the key for the keyboard. A {WAIT} holds everything after it until
// its moment of the clock has come.
#include "platform/input.h"

#include <algorithm>
#include <cstdio>

#include "platform/charset.h"
#include "platform/dumps.h"
#include "platform/key_codes.h"
#include "platform/machine.h"

namespace platform::input {
namespace {

using host::InputEvent;
using host::KeyName;

constexpr double kLongestHoldSeconds = 1e9;
// Shorter pauses between recorded items are not worth a {WAIT}.
constexpr double kShortestRecordedWait = 0.02;

// Keys wait for the keyboard; Ctrl+Break is not a key but an interruption.
bool IsKey(const InputEvent& event) {
  bool typed = event.kind == InputEvent::Kind::Char || event.kind == InputEvent::Kind::Key;
  return typed && !host::IsBreak(event);
}

bool IsKeyItem(const ScriptItem& item) {
  return item.kind == ScriptItem::Kind::Input && IsKey(item.event);
}

void ReportSkipped(char32_t ch) {
  char line[96];
  std::snprintf(line, sizeof line, "U+%04X has no code page 437 code; the character is skipped",
                unsigned(ch));
  host::Diagnostic(line);
}

// Keys from a script or from a host that cannot report releases show their make code
// at port 60h (and their break code at the next keyboard read); a keyboard that
// reports both sends Scan events instead.
bool ShowsMakeCode(const Machine& m) {
  return m.input.from_script || !m.host->ReportsKeyReleases();
}

bool ApplyChar(Machine& m, char32_t ch) {
  if (ch == 3) {
    keyboard::RaiseBreak(m);
    return false;
  }
  if (ch == 0) return false;
  int code = ch < 0x20 ? int(ch) : charset::Cp437Of(ch);
  if (code < 0) {
    ReportSkipped(ch);
    return false;
  }
  keyboard::PushKey(m, key_codes::OfCharacter(uint8_t(code)), ShowsMakeCode(m));
  return true;
}

void ToggleInsert(Machine& m) {
  m.keyboard.insert_on = !m.keyboard.insert_on;
  uint8_t flags = m.memory.Read8(kBiosDataArea + kBdaKeyboardFlags);
  m.memory.Write8(kBiosDataArea + kBdaKeyboardFlags, uint8_t(flags ^ 0x80));
}

bool ApplyKey(Machine& m, KeyName name) {
  if (name == KeyName::CtrlC || name == KeyName::CtrlBreak) {
    keyboard::RaiseBreak(m);
    return false;
  }
  auto key = key_codes::OfName(name);
  if (!key) return false;
  if (name == KeyName::Insert) ToggleInsert(m);
  keyboard::PushKey(m, *key, ShowsMakeCode(m));
  return true;
}

// A press or release reported by the keyboard: port 60h and the shift and lock flags.
void ApplyScan(Machine& m, const InputEvent& event) {
  m.keyboard.port60 = uint8_t(event.make | (event.down ? 0 : 0x80));
  m.keyboard.release_pending = false;
  uint8_t flags = m.memory.Read8(kBiosDataArea + kBdaKeyboardFlags);
  auto hold = [&](uint8_t bit) {
    flags = event.down ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
  };
  auto toggle = [&](uint8_t bit) {
    if (event.down) flags ^= bit;
  };
  switch (event.make) {
    case 0x36:
      hold(0x01);
      break;  // right Shift
    case 0x2A:
      hold(0x02);
      break;  // left Shift
    case 0x1D:
      hold(0x04);
      break;  // Ctrl
    case 0x38:
      hold(0x08);
      break;  // Alt
    case 0x46:
      toggle(0x10);
      break;  // Scroll Lock
    case 0x45:
      toggle(0x20);
      break;  // Num Lock
    case 0x3A:
      toggle(0x40);
      break;  // Caps Lock
    default:
      break;
  }
  m.memory.Write8(kBiosDataArea + kBdaKeyboardFlags, flags);
}

void ApplyMouse(Machine& m, const InputEvent& event) {
  if (event.kind == InputEvent::Kind::MouseMove) {
    m.mouse.x = std::clamp(event.x, 0, 639);
    m.mouse.y = std::clamp(event.y, 0, 199);
  } else {
    mouse::SetButton(m, event.button == 0 ? 0 : 1, event.down);
  }
  if (mouse::Shown(m)) m.video.dirty = true;
}

void WriteDump(Machine& m, const ScriptItem& item) {
  using dumps::DumpKind;
  DumpKind kind = item.kind == ScriptItem::Kind::ScreenDump ? DumpKind::Screen
                  : item.kind == ScriptItem::Kind::VgaDump  ? DumpKind::Vga
                                                            : DumpKind::Screenshot;
  dumps::WriteDump(m, kind, item.path);
}

// Carries out one script item; true when it put a key into the buffer.
bool RunItem(Machine& m, const ScriptItem& item) {
  switch (item.kind) {
    case ScriptItem::Kind::Input:
      return Apply(m, item.event);
    case ScriptItem::Kind::Wait:
      m.input.hold_until = clock::RunSeconds(m) + std::min(item.seconds, kLongestHoldSeconds);
      return false;
    case ScriptItem::Kind::ScreenDump:
    case ScriptItem::Kind::VgaDump:
    case ScriptItem::Kind::Shot:
      WriteDump(m, item);
      return false;
  }
  return false;
}

// Real time only: rests until the held items come free or `deadline` comes.
// True when they are free.
bool RestForHold(Machine& m, std::chrono::steady_clock::time_point deadline) {
  if (m.clock.virtual_time) return false;
  auto release =
      m.clock.run_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(m.input.hold_until));
  auto until = std::min(deadline, release);
  if (until > std::chrono::steady_clock::now()) clock::RestUntil(m, until);
  return !Held(m) && !m.keyboard.break_trap;
}

bool PumpScript(Machine& m, Want want, std::chrono::steady_clock::time_point deadline) {
  InputState& in = m.input;
  for (;;) {
    if (Held(m) && !RestForHold(m, deadline)) return false;
    if (in.next >= in.script.size()) return false;
    const ScriptItem& item = in.script[in.next];
    if (want == Want::Mouse && IsKeyItem(item)) return false;
    ++in.next;
    if (RunItem(m, item)) return true;
    if (m.keyboard.break_trap) return false;
  }
}

std::optional<InputEvent> NextHostEvent(Machine& m, Want want,
                                        std::chrono::steady_clock::time_point deadline) {
  auto& pending = m.input.pending;
  if (pending.empty()) return m.host->NextInput(deadline);
  if (want == Want::Mouse && IsKey(pending.front())) return std::nullopt;  // a key is in the way
  InputEvent event = pending.front();
  pending.pop_front();
  return event;
}

// --record: the event as a script item, after a wait for the time since the last one.
void Record(Machine& m, const InputEvent& event) {
  InputState& in = m.input;
  if (!in.recording) return;
  std::string text = ScriptTextOf(event);
  if (text.empty()) return;
  double now = clock::RunSeconds(m);
  if (now - in.recorded_at >= kShortestRecordedWait) in.recorded += WaitText(now - in.recorded_at);
  in.recorded_at = now;
  in.recorded += text;
}

bool PumpHost(Machine& m, Want want, std::chrono::steady_clock::time_point deadline) {
  // A host without a mouse is not read for one: its input stays for the keyboard.
  if (want == Want::Mouse && !m.host->HasMouse()) return false;
  while (auto event = NextHostEvent(m, want, deadline)) {
    if (want == Want::Mouse && IsKey(*event)) {
      m.input.pending.push_back(*event);
      return false;
    }
    Record(m, *event);
    if (Apply(m, *event)) return true;
    if (m.keyboard.break_trap) return false;
  }
  return false;
}

bool IsBreakItem(const ScriptItem& item) {
  return item.kind == ScriptItem::Kind::Input && host::IsBreak(item.event);
}

// A script's Ctrl+Break interrupts as the keyboard's does, without waiting for a read.
// The {WAIT}s just before it are its own: they run here too, and hold it back.
void TakeScriptBreak(Machine& m) {
  InputState& in = m.input;
  if (Held(m)) return;
  std::size_t at = in.next;
  while (at < in.script.size() && in.script[at].kind == ScriptItem::Kind::Wait) ++at;
  if (at >= in.script.size() || !IsBreakItem(in.script[at])) return;
  if (at > in.next) {
    RunItem(m, in.script[in.next++]);
    if (Held(m)) return;
  }
  in.next = at + 1;
  keyboard::RaiseBreak(m);
}

}  // namespace

void TakeWaitingBreak(Machine& m) {
  if (m.input.from_script) return TakeScriptBreak(m);
  if (!m.host->BreakWaiting()) return;
  auto now = std::chrono::steady_clock::now();
  while (auto event = m.host->NextInput(now)) {
    if (host::IsBreak(*event)) {
      Record(m, *event);
      keyboard::RaiseBreak(m);
      return;
    }
    m.input.pending.push_back(*event);  // still the program's, in order
  }
}

bool Apply(Machine& m, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Char:
      return ApplyChar(m, event.ch);
    case InputEvent::Kind::Key:
      return ApplyKey(m, event.key);
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseButton:
      ApplyMouse(m, event);
      return false;
    case InputEvent::Kind::Scan:
      ApplyScan(m, event);
      return false;
  }
  return false;
}

bool Pump(Machine& m, Want want, std::chrono::steady_clock::time_point deadline) {
  if (m.input.from_script) return PumpScript(m, want, deadline);
  return PumpHost(m, want, deadline);
}

void Await(Machine& m, std::chrono::steady_clock::time_point deadline) {
  if (m.input.from_script) {
    if (Held(m)) RestForHold(m, deadline);
    return;
  }
  if (!m.input.pending.empty()) return;
  if (auto event = m.host->NextInput(deadline)) {
    Record(m, *event);
    Apply(m, *event);
  }
}

bool Held(const Machine& m, double* release) {
  if (!m.input.from_script || m.input.hold_until <= clock::RunSeconds(m)) return false;
  if (release) *release = m.input.hold_until;
  return true;
}

bool Ended(const Machine& m) {
  if (m.input.from_script) return m.input.next >= m.input.script.size() && !Held(m);
  return m.input.pending.empty() && m.host->InputEnded();
}

}  // namespace platform::input
