/*
 * Writes text to the machine's screen and stream and reads its keyboard for the editor's screens.
 * Draw picks pixel glyphs in graphics mode and text cells otherwise, while Print and PrintLine
 * call it first and then write to the stream. The cursor lives in the video state and the colours
 * in Console; positions are shifted from one-based to zero-based on the way in and back on the way
 * out. ReadKey polls, and WaitKey alternates it with AwaitInput.
 */
#include "resedit/ui/console.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/cp437.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/speaker.h"
#include "platform/stream.h"
#include "platform/video.h"

namespace resedit::ui {
namespace {

constexpr int kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;

bool Graphics(const Console& c) {
  return platform::video::Mode(c.machine) == platform::video::kModeGraphics;
}

// Mode 13h: each character an 8 x 8 cell of 40 x 25, its background pixels cleared;
// the last row does not scroll.
void DrawGlyphs(Console& c, std::string_view text) {
  platform::Machine& m = c.machine;
  auto [row, column] = platform::video::Cursor(m);
  for (char ch : text) {
    platform::video::DrawGlyph(m, platform::video::RomFont8x8Address(m), 8 * column, 8 * row,
                               uint8_t(ch), uint8_t(c.foreground), c.background);
    // After the last column the text goes on at the start of the next row; from the last row it
    // starts over on that same row, writing over what stands there.
    if (++column < platform::video::kGraphicsColumns) continue;
    column = 0;
    row = std::min(row + 1, kScreenRows - 1);
  }
  platform::video::SetCursor(m, row, column);
}

// Trailing blanks, and the empty bytes an unset name is made of, show nothing.
void Stream(Console& c, std::string_view text) {
  // The blank set is given with its length, 2, because a plain literal would end at the zero byte.
  // For a text of nothing but blanks, npos + 1 wraps to 0 and the view is empty.
  std::string_view shown = text.substr(0, text.find_last_not_of(std::string_view(" \0", 2)) + 1);
  if (shown.empty()) return;
  platform::stream::Write(c.machine, shown);
  platform::stream::NewLine(c.machine);
}

}  // namespace

void SetColours(Console& c, int foreground, int background) {
  c.foreground = foreground;
  c.background = background;
}

// Foregrounds 16-31 blink: the blink bit is bit 7 of the attribute.
uint8_t Attribute(const Console& c) {
  // Foreground 30 on background 1 gives 0x80 | 0x10 | 0x0E = 0x9E.
  int blink = c.foreground & 16 ? 0x80 : 0;
  return uint8_t(blink | ((c.background & 7) << 4) | (c.foreground & 15));
}

void Locate(Console& c, int row, int column) {
  platform::video::SetCursor(c.machine, row - 1, column - 1);
}

int CursorRow(const Console& c) {
  return platform::video::Cursor(c.machine).row + 1;
}

int CursorColumn(const Console& c) {
  return platform::video::Cursor(c.machine).column + 1;
}

void ShowCursor(Console& c, bool visible) {
  platform::video::SetCursorVisible(c.machine, visible);
}

void SetCursorShape(Console& c, int start_line, int end_line) {
  platform::video::SetCursorShape(c.machine, start_line, end_line);
}

void Draw(Console& c, std::string_view text) {
  if (Graphics(c)) return DrawGlyphs(c, text);
  platform::video::WriteText(c.machine, text, Attribute(c));
}

void Print(Console& c, std::string_view text) {
  Draw(c, text);
  Stream(c, text);
}

void PrintLine(Console& c, std::string_view text) {
  Draw(c, text);
  platform::stream::Write(c.machine, text);
  platform::stream::NewLine(c.machine);
  // The row is read after drawing, so a text that wrapped moves on from its last row. On row 25
  // text mode scrolls, but graphics mode goes back to the start of the row, which the next text
  // overwrites.
  int row = CursorRow(c);
  if (row < kScreenRows) return Locate(c, row + 1, 1);
  if (!Graphics(c)) platform::video::ScrollUp(c.machine, Attribute(c));
  Locate(c, kScreenRows, 1);
}

void PrintAt(Console& c, int row, int column, std::string_view text) {
  Locate(c, row, column);
  Print(c, text);
}

void DrawAt(Console& c, int row, int column, std::string_view text) {
  Locate(c, row, column);
  Draw(c, text);
}

void ClearScreen(Console& c) {
  if (Graphics(c)) {
    platform::Machine& m = c.machine;
    std::memset(m.memory.At(platform::kVgaWindow), c.background & 0xFF, platform::kVgaVisibleBytes);
    // The pixels went straight into memory, past the video functions, so the change is flagged
    // here.
    m.video.dirty = true;
    return platform::video::SetCursor(m, 0, 0);
  }
  platform::video::ClearText(c.machine, Attribute(c));
}

uint8_t CharAt(const Console& c, int row, int column) {
  return platform::video::CellChar(c.machine, row - 1, column - 1);
}

uint8_t AttributeAt(const Console& c, int row, int column) {
  return platform::video::CellAttribute(c.machine, row - 1, column - 1);
}

void PutCellAt(Console& c, int row, int column, uint8_t ch, uint8_t attribute) {
  platform::video::PutCell(c.machine, row - 1, column - 1, ch, attribute);
}

std::optional<int> ReadKey(Console& c) {
  platform::clock::SlowPoll(c.machine);
  auto key = platform::keyboard::TakeKey(c.machine);
  if (!key) return std::nullopt;
  uint8_t ascii = platform::keyboard::Ascii(*key);
  // Up has no character and scan code 72, so it comes back as -72, which is kKeyUp.
  return ascii ? int(ascii) : -int(platform::keyboard::Scan(*key));
}

int UpperKey(int key) {
  // The range check keeps extended keys out of the byte cast, which would turn -72 into the
  // character 184.
  return key > 0 && key < 256 ? int(common::UpperCaseByte(uint8_t(key))) : key;
}

int WaitKey(Console& c) {
  for (;;) {
    // AwaitInput can return for the mouse too, so a wake-up without a key waits again.
    if (auto key = ReadKey(c)) return *key;
    AwaitInput(c);
  }
}

void AwaitInput(Console& c) {
  platform::keyboard::WaitForInput(c.machine);
}

void Pause(Console& c, double seconds) {
  platform::clock::Sleep(c.machine, seconds);
}

void Tone(Console& c, int frequency_hz, double seconds) {
  platform::speaker::Tone(c.machine, frequency_hz, seconds);
}

void Beep(Console& c) {
  Tone(c, kBeepHz, kBeepSeconds);
}

}  // namespace resedit::ui
