// What curses reads from the terminal, as the PC's keys and mouse. A terminal sends
// bytes, not presses: Ctrl+C is byte 3 (the terminal is raw), Backspace is 127 or 8,
// and keys the PC has no name for (Shift+Tab, Shift+F1 ...) are dropped.
#define NCURSES_WIDECHAR 1  // the wide-character calls
#include <curses.h>

#include <algorithm>

#include "host/terminal/terminal_parts.h"

namespace host::terminal {
namespace {

InputEvent Named(KeyName key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  return event;
}

struct CodeName {
  int code;
  KeyName key;
};

// Shifted keys type what the keys themselves type; the keypad's corners are its
// Home, PgUp, End and PgDn.
constexpr CodeName kCodeNames[] = {
    {KEY_ENTER, KeyName::Enter},    {KEY_BACKSPACE, KeyName::Backspace},
    {KEY_UP, KeyName::Up},          {KEY_DOWN, KeyName::Down},
    {KEY_LEFT, KeyName::Left},      {KEY_RIGHT, KeyName::Right},
    {KEY_SR, KeyName::Up},          {KEY_SF, KeyName::Down},
    {KEY_SLEFT, KeyName::Left},     {KEY_SRIGHT, KeyName::Right},
    {KEY_HOME, KeyName::Home},      {KEY_END, KeyName::End},
    {KEY_SHOME, KeyName::Home},     {KEY_SEND, KeyName::End},
    {KEY_A1, KeyName::Home},        {KEY_C1, KeyName::End},
    {KEY_PPAGE, KeyName::PgUp},     {KEY_NPAGE, KeyName::PgDn},
    {KEY_SPREVIOUS, KeyName::PgUp}, {KEY_SNEXT, KeyName::PgDn},
    {KEY_A3, KeyName::PgUp},        {KEY_C3, KeyName::PgDn},
    {KEY_IC, KeyName::Insert},      {KEY_DC, KeyName::Delete},
    {KEY_SIC, KeyName::Insert},     {KEY_SDC, KeyName::Delete},
};

}  // namespace

std::optional<InputEvent> CharacterEvent(char32_t ch) {
  switch (ch) {
    case 0:
      return std::nullopt;
    case 3:
      return Named(KeyName::CtrlC);
    case 8:
    case 127:
      return Named(KeyName::Backspace);
    case 9:
      return Named(KeyName::Tab);
    case 10:
    case 13:
      return Named(KeyName::Enter);
    case 27:
      return Named(KeyName::Esc);
    default:
      break;
  }
  InputEvent event;
  event.kind = InputEvent::Kind::Char;
  event.ch = ch;
  return event;
}

std::optional<InputEvent> KeyCodeEvent(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) {
    return Named(KeyName(int(KeyName::F1) + (code - KEY_F(1))));
  }
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == code) return Named(entry.key);
  }
  return std::nullopt;
}

DriverPoint DriverPointOf(int column, int row, bool graphics, const Area& picture) {
  if (!graphics) return {std::clamp(column, 0, 79) * 8, std::clamp(row, 0, 24) * 8};
  int x = std::clamp(column - picture.x, 0, std::max(picture.columns - 1, 0));
  int y = std::clamp(row - picture.y, 0, std::max(picture.rows - 1, 0));
  int columns = std::max(picture.columns, 1), rows = std::max(picture.rows, 1);
  return {std::min(x * 320 / columns, 319) * 2, std::min(y * 200 / rows, 199)};
}

}  // namespace host::terminal
