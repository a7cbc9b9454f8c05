// The PC's keyboard by key position, for every host that sees positions: USB usages
// (which SDL's scancodes are) and the browser's KeyboardEvent.code names both name
// the position, not the letter printed on it, so the table is the same whatever the
// keyboard layout: the key right of Tab is 10h. Rows: usage, code name, set-1 make
// code, E0 key.
#include "host/pc_keys.h"

#include <array>

namespace host::keys {
namespace {

struct Row {
  int usage;
  const char* code;
  uint8_t make;
  bool extended;
};

constexpr Row kRows[] = {
    {0x29, "Escape", 0x01, false},
    {0x1E, "Digit1", 0x02, false},
    {0x1F, "Digit2", 0x03, false},
    {0x20, "Digit3", 0x04, false},
    {0x21, "Digit4", 0x05, false},
    {0x22, "Digit5", 0x06, false},
    {0x23, "Digit6", 0x07, false},
    {0x24, "Digit7", 0x08, false},
    {0x25, "Digit8", 0x09, false},
    {0x26, "Digit9", 0x0A, false},
    {0x27, "Digit0", 0x0B, false},
    {0x2D, "Minus", 0x0C, false},
    {0x2E, "Equal", 0x0D, false},
    {0x2A, "Backspace", 0x0E, false},
    {0x2B, "Tab", 0x0F, false},
    {0x14, "KeyQ", 0x10, false},
    {0x1A, "KeyW", 0x11, false},
    {0x08, "KeyE", 0x12, false},
    {0x15, "KeyR", 0x13, false},
    {0x17, "KeyT", 0x14, false},
    {0x1C, "KeyY", 0x15, false},
    {0x18, "KeyU", 0x16, false},
    {0x0C, "KeyI", 0x17, false},
    {0x12, "KeyO", 0x18, false},
    {0x13, "KeyP", 0x19, false},
    {0x2F, "BracketLeft", 0x1A, false},
    {0x30, "BracketRight", 0x1B, false},
    {0x28, "Enter", 0x1C, false},
    {0xE0, "ControlLeft", 0x1D, false},
    {0x04, "KeyA", 0x1E, false},
    {0x16, "KeyS", 0x1F, false},
    {0x07, "KeyD", 0x20, false},
    {0x09, "KeyF", 0x21, false},
    {0x0A, "KeyG", 0x22, false},
    {0x0B, "KeyH", 0x23, false},
    {0x0D, "KeyJ", 0x24, false},
    {0x0E, "KeyK", 0x25, false},
    {0x0F, "KeyL", 0x26, false},
    {0x33, "Semicolon", 0x27, false},
    {0x34, "Quote", 0x28, false},
    {0x35, "Backquote", 0x29, false},
    {0xE1, "ShiftLeft", 0x2A, false},
    {0x31, "Backslash", 0x2B, false},
    {0x32, "IntlHash", 0x2B, false},  // the 102-key board's key left of Enter
    {0x1D, "KeyZ", 0x2C, false},
    {0x1B, "KeyX", 0x2D, false},
    {0x06, "KeyC", 0x2E, false},
    {0x19, "KeyV", 0x2F, false},
    {0x05, "KeyB", 0x30, false},
    {0x11, "KeyN", 0x31, false},
    {0x10, "KeyM", 0x32, false},
    {0x36, "Comma", 0x33, false},
    {0x37, "Period", 0x34, false},
    {0x38, "Slash", 0x35, false},
    {0xE5, "ShiftRight", 0x36, false},
    {0x55, "NumpadMultiply", 0x37, false},
    {0xE2, "AltLeft", 0x38, false},
    {0x2C, "Space", 0x39, false},
    {0x39, "CapsLock", 0x3A, false},
    {0x3A, "F1", 0x3B, false},
    {0x3B, "F2", 0x3C, false},
    {0x3C, "F3", 0x3D, false},
    {0x3D, "F4", 0x3E, false},
    {0x3E, "F5", 0x3F, false},
    {0x3F, "F6", 0x40, false},
    {0x40, "F7", 0x41, false},
    {0x41, "F8", 0x42, false},
    {0x42, "F9", 0x43, false},
    {0x43, "F10", 0x44, false},
    {0x53, "NumLock", 0x45, false},
    {0x47, "ScrollLock", 0x46, false},
    {0x5F, "Numpad7", 0x47, false},
    {0x60, "Numpad8", 0x48, false},
    {0x61, "Numpad9", 0x49, false},
    {0x56, "NumpadSubtract", 0x4A, false},
    {0x5C, "Numpad4", 0x4B, false},
    {0x5D, "Numpad5", 0x4C, false},
    {0x5E, "Numpad6", 0x4D, false},
    {0x57, "NumpadAdd", 0x4E, false},
    {0x59, "Numpad1", 0x4F, false},
    {0x5A, "Numpad2", 0x50, false},
    {0x5B, "Numpad3", 0x51, false},
    {0x62, "Numpad0", 0x52, false},
    {0x63, "NumpadDecimal", 0x53, false},
    {0x64, "IntlBackslash", 0x56, false},
    {0x44, "F11", 0x57, false},
    {0x45, "F12", 0x58, false},
    {0x58, "NumpadEnter", 0x1C, true},
    {0xE4, "ControlRight", 0x1D, true},
    {0x54, "NumpadDivide", 0x35, true},
    // Print Screen sends E0 2A E0 37; only its own code is kept, since E0 2A is a
    // fake Shift that the BIOS ignores and port 60h would show as Shift.
    {0x46, "PrintScreen", 0x37, true},
    {0xE6, "AltRight", 0x38, true},
    {0x4A, "Home", 0x47, true},
    {0x52, "ArrowUp", 0x48, true},
    {0x4B, "PageUp", 0x49, true},
    {0x50, "ArrowLeft", 0x4B, true},
    {0x4F, "ArrowRight", 0x4D, true},
    {0x4D, "End", 0x4F, true},
    {0x51, "ArrowDown", 0x50, true},
    {0x4E, "PageDown", 0x51, true},
    {0x49, "Insert", 0x52, true},
    {0x4C, "Delete", 0x53, true},
    {0xE3, "MetaLeft", 0x5B, true},
    {0xE7, "MetaRight", 0x5C, true},
    {0x65, "ContextMenu", 0x5D, true},
    // Pause has no make code of its own (E1 1D 45, and E0 46 with Ctrl), and the flags
    // would take either for Num Lock or Scroll Lock: it sends no Scan event.
};

constexpr int kUsages = 256;

struct Table {
  std::array<PcKey, kUsages> keys{};  // make 0: no PC key
};

constexpr Table MakeTable() {
  Table table;
  for (const Row& row : kRows) table.keys[std::size_t(row.usage)] = {row.make, row.extended};
  return table;
}

constexpr Table kTable = MakeTable();

struct Named {
  int usage;
  KeyName key;
};

constexpr Named kNamedKeys[] = {
    {0x28 /* Enter */, KeyName::Enter},
    {0x58 /* NumpadEnter */, KeyName::Enter},
    {0x29 /* Escape */, KeyName::Esc},
    {0x2B /* Tab */, KeyName::Tab},
    {0x2A /* Backspace */, KeyName::Backspace},
    {0x52 /* ArrowUp */, KeyName::Up},
    {0x51 /* ArrowDown */, KeyName::Down},
    {0x50 /* ArrowLeft */, KeyName::Left},
    {0x4F /* ArrowRight */, KeyName::Right},
    {0x4A /* Home */, KeyName::Home},
    {0x4D /* End */, KeyName::End},
    {0x4B /* PageUp */, KeyName::PgUp},
    {0x4E /* PageDown */, KeyName::PgDn},
    {0x49 /* Insert */, KeyName::Insert},
    {0x4C /* Delete */, KeyName::Delete},
};

// The keypad moves the cursor while Num Lock is off; with it on its digits come as text.
constexpr Named kKeypadKeys[] = {
    {0x60 /* Numpad8 */, KeyName::Up},     {0x5A /* Numpad2 */, KeyName::Down},
    {0x5C /* Numpad4 */, KeyName::Left},   {0x5E /* Numpad6 */, KeyName::Right},
    {0x5F /* Numpad7 */, KeyName::Home},   {0x59 /* Numpad1 */, KeyName::End},
    {0x61 /* Numpad9 */, KeyName::PgUp},   {0x5B /* Numpad3 */, KeyName::PgDn},
    {0x62 /* Numpad0 */, KeyName::Insert}, {0x63 /* NumpadDecimal */, KeyName::Delete},
};

constexpr int kF1 = 0x3A, kF12 = 0x45;
constexpr int kPause = 0x48;

InputEvent CharEvent(char32_t ch) {
  InputEvent event;
  event.kind = InputEvent::Kind::Char;
  event.ch = ch;
  return event;
}

InputEvent KeyEvent(KeyName key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  return event;
}

// The key at a USB usage (an SDL scancode); nothing for keys a PC keyboard lacks.
std::optional<PcKey> PcKeyOf(int usage) {
  if (usage < 0 || usage >= kUsages) return std::nullopt;
  PcKey key = kTable.keys[std::size_t(usage)];
  if (key.make == 0) return std::nullopt;
  return key;
}

}  // namespace

int UsageOfCode(std::string_view code) {
  for (const Row& row : kRows) {
    if (code == row.code) return row.usage;
  }
  return code == "Pause" ? kPause : -1;
}

std::optional<InputEvent> ScanEventOf(int usage, bool down) {
  auto key = PcKeyOf(usage);
  if (!key) return std::nullopt;
  InputEvent event;
  event.kind = InputEvent::Kind::Scan;
  event.make = key->make;
  event.extended = key->extended;
  event.down = down;
  return event;
}

KeyName NamedKeyOf(int usage, bool num_lock) {
  if (usage >= kF1 && usage <= kF12) return KeyName(int(KeyName::F1) + (usage - kF1));
  for (const Named& named : kNamedKeys) {
    if (named.usage == usage) return named.key;
  }
  if (num_lock) return KeyName::None;
  for (const Named& named : kKeypadKeys) {
    if (named.usage == usage) return named.key;
  }
  return KeyName::None;
}

std::optional<InputEvent> TypedBy(const Press& press) {
  if (press.ctrl && !press.alt) {
    if (press.usage == kPause || press.pause) return KeyEvent(KeyName::CtrlBreak);
    if (press.letter == U'c') return KeyEvent(KeyName::CtrlC);
    if (press.letter >= U'a' && press.letter <= U'z') return CharEvent(press.letter - U'a' + 1);
  }
  KeyName named = NamedKeyOf(press.usage, press.num_lock);
  if (named == KeyName::None) return std::nullopt;
  return KeyEvent(named);
}

bool TypesText(bool ctrl, bool left_alt, bool alt_gr) {
  return !ctrl && (!left_alt || alt_gr);
}

// Shift, Ctrl, Alt and the Windows keys (E0h-E7h), the three locks.
bool IsModifier(int usage) {
  return (usage >= 0xE0 && usage <= 0xE7) || usage == 0x39 || usage == 0x53 || usage == 0x47;
}

}  // namespace host::keys
