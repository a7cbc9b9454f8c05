// The field editor works on the display text, the value with its trailing blanks
// shown as the fill character; the value takes the edited text back at the end.
// A field narrower on the screen than its value shows the part around the cursor.
#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "resedit/ui/console.h"
#include "resedit/ui/windows.h"

namespace resedit::ui {
namespace {

constexpr int kDrawOnly = 255;
constexpr char kUpperCaseMark = 24, kLowerCaseMark = 25;

struct Field {
  int row, col;
  char fill;
  int shown;         // columns on the screen
  std::string text;  // the display text, as wide as the value
  int cursor = 0;    // 0 .. width
  int first = 0;     // the first position shown
};

int Width(const Field& f) {
  return int(f.text.size());
}

// The position after the last character that is not the fill character.
int TextEnd(const Field& f) {
  std::size_t last = f.text.find_last_not_of(f.fill);
  return last == std::string::npos ? 0 : int(last) + 1;
}

std::string DisplayText(const std::string& value, char fill) {
  std::string text = value;
  std::size_t last = text.find_last_not_of(' ');
  std::size_t end = last == std::string::npos ? 0 : last + 1;
  std::fill(text.begin() + std::ptrdiff_t(end), text.end(), fill);
  return text;
}

// The edited text: trailing fill characters dropped, leading blanks removed, and
// blanks up to the field's width.
std::string EditedValue(const Field& f) {
  std::string text = f.text.substr(0, std::size_t(TextEnd(f)));
  std::string value(common::TrimLeft(text));
  value.resize(f.text.size(), ' ');
  return value;
}

// Scrolls so that the cursor's cell is among the shown columns.
void FollowCursor(Field& f) {
  if (f.cursor < f.first) f.first = f.cursor;
  if (f.cursor >= f.first + f.shown) f.first = f.cursor - f.shown + 1;
}

void Redraw(Console& c, Field& f) {
  FollowCursor(f);
  std::string shown =
      f.text.substr(std::min(std::size_t(f.first), f.text.size()), std::size_t(f.shown));
  shown.resize(std::size_t(f.shown), f.fill);
  DrawAt(c, f.row, f.col, shown);
  Locate(c, f.row, f.col + f.cursor - f.first);
}

void ShowMode(Console& c) {
  if (InsertActive(c))
    SetCursorShape(c, 0, 13);
  else
    SetCursorShape(c, 11, 12);
}

// The character as `allowed` takes it, or -1 when it is not taken.
int Allowed(std::string_view allowed, int key) {
  if (!allowed.empty() && allowed[0] == kUpperCaseMark) key = UpperKey(key);
  if (!allowed.empty() && allowed[0] == kLowerCaseMark && key >= 'A' && key <= 'Z')
    key += 'a' - 'A';
  return allowed.find(char(key)) != std::string_view::npos ? key : -1;
}

void TypeCharacter(Console& c, Field& f, std::string_view allowed, int key) {
  int ch = Allowed(allowed, key);
  if (ch < 0) return;
  if (InsertActive(c)) {
    f.text[std::size_t(f.cursor)] = char(ch);
  } else {
    f.text.insert(std::size_t(f.cursor), 1, char(ch));
    f.text.pop_back();
  }
  ++f.cursor;
  Redraw(c, f);
}

void RemoveAt(Console& c, Field& f, int position) {
  f.text.erase(std::size_t(position), 1);
  f.text += f.fill;
  Redraw(c, f);
}

bool EndsEditing(int key) {
  return key == kKeyEnter || key == kKeyTab || key == kKeyUp || key == kKeyDown;
}

// One key of editing; false for a key that is not the editor's.
bool Edit(Console& c, Field& f, std::string_view allowed, int key) {
  switch (key) {
    case kKeyBackspace:
      if (f.cursor > 0) RemoveAt(c, f, --f.cursor);
      return true;
    case kKeyHome:
      f.cursor = 0;
      break;
    case kKeyEnd:
      f.cursor = TextEnd(f);
      break;
    case kKeyLeft:
      f.cursor = std::max(f.cursor - 1, 0);
      break;
    case kKeyRight:
      f.cursor = std::min(f.cursor + 1, TextEnd(f));
      break;
    case kKeyInsert:
      ShowMode(c);
      return true;
    case kKeyDelete:
      if (f.cursor < TextEnd(f)) RemoveAt(c, f, f.cursor);
      return true;
    default:
      if (key < 32 || key > 254 || f.cursor >= Width(f)) return false;
      TypeCharacter(c, f, allowed, key);
      return true;
  }
  Redraw(c, f);
  return true;
}

}  // namespace

void EditField(Console& c, std::string_view allowed, std::string& value, int row, int col,
               char fill_char, int& key, int shown_width) {
  int width = int(value.size());
  int shown = shown_width > 0 && shown_width < width ? shown_width : width;
  Field f{row, col, fill_char, shown, DisplayText(value, fill_char)};
  f.cursor = TextEnd(f);
  Redraw(c, f);
  if (key == kDrawOnly) return;
  const Field entry = f;
  ShowMode(c);
  ShowCursor(c, true);
  for (;;) {
    key = WaitKey(c);
    if (EndsEditing(key)) {
      value = EditedValue(f);
      return;
    }
    if (key == kKeyEsc) {
      f = entry;
      Redraw(c, f);
      return;
    }
    if (!Edit(c, f, allowed, key)) Beep(c);
  }
}

int InsertActive(const Console& c) {
  constexpr uint8_t kInsertBit = 0x80;
  return platform::keyboard::ShiftFlags(c.machine) & kInsertBit ? 1 : 0;
}

}  // namespace resedit::ui
