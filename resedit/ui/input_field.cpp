/*
 * Reads a line of text at the cursor, key by key, and returns it on Enter, or an empty one on Esc.
 * A key meets the checks in a fixed order: a full field drops all but Backspace and Enter, a
 * refused character sounds a tone, the editing keys act, and what is left joins the text. Field
 * keeps the start position, so erasing can redraw in place.
 */
#include <string>

#include "platform/speaker.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/windows.h"

namespace resedit::ui {
namespace {

constexpr int kRefusalHz = 400;
constexpr double kRefusalSeconds = platform::speaker::kTimerTickSeconds / 2;
constexpr int kTabBlanks = 8;

struct Field {
  int row, col;  // where the text starts
  int width;
  std::string text;
};

void Refuse(Console& c) {
  Tone(c, kRefusalHz, kRefusalSeconds);
}

void ShowInsertShape(Console& c) {
  if (InsertActive(c))
    SetCursorShape(c, 0, 13);
  else
    SetCursorShape(c, 11, 12);
}

void EraseLast(Console& c, Field& f) {
  f.text.pop_back();
  std::string shown = f.text;
  // Blanks up to the field's width cover the erased character on the screen.
  if (int(shown.size()) < f.width) shown.append(std::size_t(f.width) - shown.size(), ' ');
  DrawAt(c, f.row, f.col, shown);
  Locate(c, f.row, f.col + int(f.text.size()));
}

bool Full(const Field& f) {
  // A width below 1 never counts as full, so the key loop can still take its one character.
  return f.width > 0 && int(f.text.size()) >= f.width;
}

}  // namespace

std::string InputField(Console& c, std::string_view prompt, int width, std::string_view refused) {
  Field f{CursorRow(c), CursorColumn(c) + int(prompt.size()), width, {}};
  Print(c, prompt);
  if (width > 0) Draw(c, std::string(std::size_t(width), ' '));
  ShowCursor(c, true);
  Locate(c, f.row, f.col);
  for (;;) {
    std::optional<int> read = ReadKey(c);
    if (!read) {
      AwaitInput(c);
      continue;
    }
    int key = *read;
    if (Full(f) && key != kKeyBackspace && key != kKeyEnter) continue;
    if (key > 0 && refused.find(char(key)) != std::string_view::npos) {
      Refuse(c);
      continue;
    }
    switch (key) {
      case kKeyEsc:
        return {};
      case kKeyBackspace:
        if (f.text.empty())
          Refuse(c);
        else
          EraseLast(c, f);
        continue;
      case kKeyEnter:
        ShowCursor(c, false);
        return f.text;
      case kKeyInsert:
        ShowInsertShape(c);
        continue;
      case kKeyTab:
        // The blanks go in only when all eight fit: in a width of 20, Tab after 12 characters
        // fills the field, after 13 it does nothing.
        if (int(f.text.size()) + kTabBlanks > f.width) continue;
        f.text.append(kTabBlanks, ' ');
        Draw(c, std::string(kTabBlanks, ' '));
        continue;
      default:
        break;
    }
    if (key < 0) continue;
    f.text += char(key);
    // Without a width the first character is the whole answer and is returned undrawn.
    if (width < 1) return f.text;
    Draw(c, f.text.substr(f.text.size() - 1));
  }
}

}  // namespace resedit::ui
