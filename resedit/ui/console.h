// The editor's console: printing at the cursor in the current colours (text cells,
// or 8 x 8 glyphs in mode 13h), the cursor, and the keyboard as the editor's screens
// poll it. Rows and columns count from (1, 1); a colour byte is background x 16 +
// foreground.
//
// The plain stream carries what the editor says, not what it draws: Print and
// PrintLine (messages, prompts, list texts) go into it, one line each; Draw (frames,
// buttons, shadows, a field's contents, the echo of typed keys) does not.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/graphics_kit.h"

namespace platform {
struct Machine;
}

namespace resedit::ui {

struct Console {
  explicit Console(platform::Machine& m) : machine(m) {}
  platform::Machine& machine;
  common::KitState kit;
  int foreground = 7;  // 0-15 (16-31 blink)
  int background = 0;  // 0-7
};

// Key codes as the screens read them: the character code, or minus the scan code of
// an extended key (one without a character).
constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27;
constexpr int kKeyF1 = -59, kKeyHome = -71, kKeyUp = -72, kKeyPgUp = -73, kKeyLeft = -75;
constexpr int kKeyRight = -77, kKeyEnd = -79, kKeyDown = -80, kKeyPgDn = -81;
constexpr int kKeyInsert = -82, kKeyDelete = -83;

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// Colours from now on.
void SetColours(Console& c, int foreground, int background);
uint8_t Attribute(const Console& c);  // background x 16 + foreground, as text memory keeps it

void Locate(Console& c, int row, int column);  // clamped into the screen
int CursorRow(const Console& c);
int CursorColumn(const Console& c);
void ShowCursor(Console& c, bool visible);
void SetCursorShape(Console& c, int start_line, int end_line);

// Text at the cursor; the cursor moves on, to the next row after the last column and
// scrolling at the bottom, as the BIOS writes. In the stream as one line (trailing
// blanks left out, nothing for a text of blanks).
void Print(Console& c, std::string_view text);
// Text at the cursor, then the cursor to the start of the next line; in the stream as
// the text and a line end, an empty text included.
void PrintLine(Console& c, std::string_view text);
// Text at the cursor, as Print, but not in the stream.
void Draw(Console& c, std::string_view text);
void PrintAt(Console& c, int row, int column, std::string_view text);
void DrawAt(Console& c, int row, int column, std::string_view text);

// Blanks over the whole screen in the current colours; the cursor goes home.
void ClearScreen(Console& c);

// The text screen's cell at (row, column).
uint8_t CharAt(const Console& c, int row, int column);
uint8_t AttributeAt(const Console& c, int row, int column);
void PutCellAt(Console& c, int row, int column, uint8_t ch, uint8_t attribute);

// The next key without waiting, nothing when none is there.
std::optional<int> ReadKey(Console& c);
// A key's code upper-cased (letters of code page 437 included); other codes stay.
int UpperKey(int key);
// Waits for one key (any key). Input having ended ends the editor with status 3.
int WaitKey(Console& c);
// For a screen's polling loop when nothing came: waits, without using the processor,
// until a key or the mouse may have changed. Input having ended ends the editor with
// status 3.
void AwaitInput(Console& c);

// A pause that keys do not cut short (virtual time moves the clock instead).
void Pause(Console& c, double seconds);
void Tone(Console& c, int frequency_hz, double seconds);
void Beep(Console& c);

}  // namespace resedit::ui
