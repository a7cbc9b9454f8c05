// SDL scancodes name key positions (USB usages), as set-1 make codes do, so the
// table is the same whatever the keyboard layout: the key right of Tab is 10h.
#include "host/sdl/window_keys.h"

#include <array>

namespace host::window {
namespace {

struct PcKey {
  uint8_t make = 0;       // set-1 make code, without the E0 prefix
  bool extended = false;  // sent with E0 (grey keys, right Ctrl and Alt ...)
};

struct Row {
  SDL_Scancode scancode;
  uint8_t make;
  bool extended;
};

constexpr Row kRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false},
    {SDL_SCANCODE_1, 0x02, false},
    {SDL_SCANCODE_2, 0x03, false},
    {SDL_SCANCODE_3, 0x04, false},
    {SDL_SCANCODE_4, 0x05, false},
    {SDL_SCANCODE_5, 0x06, false},
    {SDL_SCANCODE_6, 0x07, false},
    {SDL_SCANCODE_7, 0x08, false},
    {SDL_SCANCODE_8, 0x09, false},
    {SDL_SCANCODE_9, 0x0A, false},
    {SDL_SCANCODE_0, 0x0B, false},
    {SDL_SCANCODE_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x0F, false},
    {SDL_SCANCODE_Q, 0x10, false},
    {SDL_SCANCODE_W, 0x11, false},
    {SDL_SCANCODE_E, 0x12, false},
    {SDL_SCANCODE_R, 0x13, false},
    {SDL_SCANCODE_T, 0x14, false},
    {SDL_SCANCODE_Y, 0x15, false},
    {SDL_SCANCODE_U, 0x16, false},
    {SDL_SCANCODE_I, 0x17, false},
    {SDL_SCANCODE_O, 0x18, false},
    {SDL_SCANCODE_P, 0x19, false},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
    {SDL_SCANCODE_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, 0x1D, false},
    {SDL_SCANCODE_A, 0x1E, false},
    {SDL_SCANCODE_S, 0x1F, false},
    {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_F, 0x21, false},
    {SDL_SCANCODE_G, 0x22, false},
    {SDL_SCANCODE_H, 0x23, false},
    {SDL_SCANCODE_J, 0x24, false},
    {SDL_SCANCODE_K, 0x25, false},
    {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_SEMICOLON, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0x29, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false},  // the 102-key board's key left of Enter
    {SDL_SCANCODE_Z, 0x2C, false},
    {SDL_SCANCODE_X, 0x2D, false},
    {SDL_SCANCODE_C, 0x2E, false},
    {SDL_SCANCODE_V, 0x2F, false},
    {SDL_SCANCODE_B, 0x30, false},
    {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_M, 0x32, false},
    {SDL_SCANCODE_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, 0x35, false},
    {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, 0x38, false},
    {SDL_SCANCODE_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {SDL_SCANCODE_F1, 0x3B, false},
    {SDL_SCANCODE_F2, 0x3C, false},
    {SDL_SCANCODE_F3, 0x3D, false},
    {SDL_SCANCODE_F4, 0x3E, false},
    {SDL_SCANCODE_F5, 0x3F, false},
    {SDL_SCANCODE_F6, 0x40, false},
    {SDL_SCANCODE_F7, 0x41, false},
    {SDL_SCANCODE_F8, 0x42, false},
    {SDL_SCANCODE_F9, 0x43, false},
    {SDL_SCANCODE_F10, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {SDL_SCANCODE_KP_7, 0x47, false},
    {SDL_SCANCODE_KP_8, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_4, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},
    {SDL_SCANCODE_KP_1, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x51, false},
    {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {SDL_SCANCODE_F11, 0x57, false},
    {SDL_SCANCODE_F12, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    // Print Screen sends E0 2A E0 37; only its own code is kept, since E0 2A is a
    // fake Shift that the BIOS ignores and port 60h would show as Shift.
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true},
    {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_HOME, 0x47, true},
    {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, 0x49, true},
    {SDL_SCANCODE_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {SDL_SCANCODE_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, 0x5B, true},
    {SDL_SCANCODE_RGUI, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, true},
    // Pause has no make code of its own (E1 1D 45, and E0 46 with Ctrl), and the flags
    // would take either for Num Lock or Scroll Lock: it sends no Scan event.
};

struct Table {
  std::array<PcKey, SDL_NUM_SCANCODES> keys{};  // make 0: no PC key
};

constexpr Table MakeTable() {
  Table table;
  for (const Row& row : kRows) table.keys[row.scancode] = {row.make, row.extended};
  return table;
}

constexpr Table kTable = MakeTable();

std::optional<PcKey> PcKeyOf(SDL_Scancode scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return std::nullopt;
  PcKey key = kTable.keys[scancode];
  if (key.make == 0) return std::nullopt;
  return key;
}

struct Named {
  SDL_Scancode scancode;
  KeyName key;
};

constexpr Named kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, KeyName::Enter},
    {SDL_SCANCODE_KP_ENTER, KeyName::Enter},
    {SDL_SCANCODE_ESCAPE, KeyName::Esc},
    {SDL_SCANCODE_TAB, KeyName::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyName::Backspace},
    {SDL_SCANCODE_UP, KeyName::Up},
    {SDL_SCANCODE_DOWN, KeyName::Down},
    {SDL_SCANCODE_LEFT, KeyName::Left},
    {SDL_SCANCODE_RIGHT, KeyName::Right},
    {SDL_SCANCODE_HOME, KeyName::Home},
    {SDL_SCANCODE_END, KeyName::End},
    {SDL_SCANCODE_PAGEUP, KeyName::PgUp},
    {SDL_SCANCODE_PAGEDOWN, KeyName::PgDn},
    {SDL_SCANCODE_INSERT, KeyName::Insert},
    {SDL_SCANCODE_DELETE, KeyName::Delete},
};

// The keypad moves the cursor while Num Lock is off; with it on its digits come as text.
constexpr Named kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, KeyName::Up},     {SDL_SCANCODE_KP_2, KeyName::Down},
    {SDL_SCANCODE_KP_4, KeyName::Left},   {SDL_SCANCODE_KP_6, KeyName::Right},
    {SDL_SCANCODE_KP_7, KeyName::Home},   {SDL_SCANCODE_KP_1, KeyName::End},
    {SDL_SCANCODE_KP_9, KeyName::PgUp},   {SDL_SCANCODE_KP_3, KeyName::PgDn},
    {SDL_SCANCODE_KP_0, KeyName::Insert}, {SDL_SCANCODE_KP_PERIOD, KeyName::Delete},
};

KeyName NamedKeyOf(SDL_Scancode scancode, bool num_lock) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return KeyName(int(KeyName::F1) + (scancode - SDL_SCANCODE_F1));
  }
  for (const Named& named : kNamedKeys) {
    if (named.scancode == scancode) return named.key;
  }
  if (num_lock) return KeyName::None;
  for (const Named& named : kKeypadKeys) {
    if (named.scancode == scancode) return named.key;
  }
  return KeyName::None;
}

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

}  // namespace

std::optional<InputEvent> ScanEventOf(SDL_Scancode scancode, bool down) {
  auto key = PcKeyOf(scancode);
  if (!key) return std::nullopt;
  InputEvent event;
  event.kind = InputEvent::Kind::Scan;
  event.make = key->make;
  event.extended = key->extended;
  event.down = down;
  return event;
}

std::optional<InputEvent> TypedBy(const SDL_Keysym& keysym) {
  if ((keysym.mod & KMOD_CTRL) && !(keysym.mod & KMOD_ALT)) {
    if (keysym.scancode == SDL_SCANCODE_PAUSE || keysym.sym == SDLK_PAUSE) {
      return KeyEvent(KeyName::CtrlBreak);
    }
    if (keysym.sym == SDLK_c) return KeyEvent(KeyName::CtrlC);
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
      return CharEvent(char32_t(keysym.sym - SDLK_a + 1));
    }
  }
  KeyName named = NamedKeyOf(keysym.scancode, keysym.mod & KMOD_NUM);
  if (named == KeyName::None) return std::nullopt;
  return KeyEvent(named);
}

bool TypesText(uint16_t mod) {
  if (mod & KMOD_CTRL) return false;
  return !(mod & KMOD_LALT) || (mod & (KMOD_RALT | KMOD_MODE));
}

bool IsModifier(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return true;
    default:
      return false;
  }
}

}  // namespace host::window
