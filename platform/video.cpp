// The text screen lives in the 4000 bytes at B800:0000 and the cursor in the BIOS
// data area, so machine code and the interpreter see one and the same screen.
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/machine.h"

namespace platform::video {
namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint32_t kRowBytes = kTextColumns * 2;
constexpr uint16_t kTextCursorShape = 0x0607;

// A cell is two bytes, the character and then its attribute: row 1, column 2 lies (80 + 2) * 2 =
// 164 bytes into the screen. Nothing is checked here, so callers must pass a row and column on the
// screen.
uint8_t* Cell(Machine& m, int row, int column) {
  return m.memory.At(kTextVideo + uint32_t(row * kTextColumns + column) * 2);
}

// `count` is in cells, not bytes, so twice that many bytes are written.
void FillBlanks(uint8_t* cells, int count, uint8_t attribute) {
  for (int i = 0; i < count; ++i) {
    cells[2 * i] = kBlank;
    cells[2 * i + 1] = attribute;
  }
}

// The row goes in the high byte and the column in the low one: row 2, column 5 is stored as
// 0x0205. No clamping happens here; callers bring the position into range first.
void StoreCursor(Machine& m, int row, int column) {
  m.memory.Write16(kBiosDataArea + kBdaCursorPos, uint16_t((row << 8) | column));
  m.video.dirty = true;
}

// Moves the cursor to column 0 of the row below, scrolling when it is the last row.
void NextRow(Machine& m, int row, uint8_t attribute) {
  if (row + 1 >= kTextRows) {
    ScrollUp(m, attribute);
    StoreCursor(m, kTextRows - 1, 0);
  } else {
    StoreCursor(m, row + 1, 0);
  }
}

// What a mode set leaves in the BIOS data area besides the mode: the page size, the
// rows on the screen less one, and the character height.
void StoreModeGeometry(Machine& m, uint16_t page_bytes, uint8_t char_height) {
  uint32_t bda = kBiosDataArea;
  m.memory.Write16(bda + 0x4C, page_bytes);
  m.memory.Write16(bda + 0x4E, 0);
  m.memory.Write8(bda + 0x62, 0);
  // Both modes have 25 rows: 200 lines of 8-line characters in mode 13h give the same count as the
  // text screen, so 24 is stored for either.
  m.memory.Write8(bda + kBdaRowsLessOne, kTextRows - 1);
  m.memory.Write16(bda + kBdaCharHeight, char_height);
}

}  // namespace

uint8_t Mode(const Machine& m) {
  return m.memory.Read8(kBiosDataArea + kBdaVideoMode);
}

void SetTextMode(Machine& m, bool clear_memory) {
  uint32_t bda = kBiosDataArea;
  m.memory.Write8(bda + kBdaVideoMode, kModeText);
  m.memory.Write16(bda + kBdaColumns, kTextColumns);
  StoreModeGeometry(m, 0x1000, 16);
  m.memory.Write16(bda + kBdaCursorShape, kTextCursorShape);
  m.video.cursor_visible = true;
  if (clear_memory) {
    ClearText(m, 0x07);
  } else {
    // ClearText homes the cursor itself; when memory is kept, that still has to be done here.
    StoreCursor(m, 0, 0);
  }
}

void SetGraphicsMode(Machine& m, bool clear_memory) {
  uint32_t bda = kBiosDataArea;
  m.memory.Write8(bda + kBdaVideoMode, kModeGraphics);
  m.memory.Write16(bda + kBdaColumns, kGraphicsColumns);
  // 0xFA00 is 64000, one byte for each of the 320 x 200 pixels.
  StoreModeGeometry(m, 0xFA00, 8);
  m.memory.Write16(bda + kBdaCursorShape, 0);
  if (clear_memory) std::memset(m.memory.At(kVgaWindow), 0, kVgaWindowBytes);
  LoadDefaultPalette(m);
  StoreCursor(m, 0, 0);
}

int Columns(const Machine& m) {
  return Mode(m) == kModeGraphics ? kGraphicsColumns : kTextColumns;
}

uint32_t RomFont8x8Address(const Machine&) {
  return kRomFont8x8;
}

CursorPos Cursor(const Machine& m) {
  // Only upper bounds are needed, as both halves are unsigned bytes: a stored 0xFFFF reads as row
  // 24, column 79. Callers can therefore index cells with the result directly.
  uint16_t pos = m.memory.Read16(kBiosDataArea + kBdaCursorPos);
  // Machine code may have stored anything there.
  return {std::min(pos >> 8, kTextRows - 1), std::min(pos & 0xFF, kTextColumns - 1)};
}

void SetCursor(Machine& m, int row, int column) {
  StoreCursor(m, std::clamp(row, 0, kTextRows - 1), std::clamp(column, 0, kTextColumns - 1));
}

void SetCursorVisible(Machine& m, bool visible) {
  m.video.cursor_visible = visible;
  m.video.dirty = true;
}

void SetCursorShape(Machine& m, int start_line, int end_line) {
  // Start line in the high byte, end line in the low one, each cut to 8 bits: 6 and 7 give 0x0607.
  m.memory.Write16(kBiosDataArea + kBdaCursorShape,
                   uint16_t(((start_line & 0xFF) << 8) | (end_line & 0xFF)));
  m.video.dirty = true;
}

CursorShapeLines CursorShape(const Machine& m) {
  uint16_t shape = m.memory.Read16(kBiosDataArea + kBdaCursorShape);
  return {shape >> 8, shape & 0xFF};
}

// The position is not clamped, unlike in SetCursor: a column of 80 would land in the first cell of
// the next row.
void PutCell(Machine& m, int row, int column, uint8_t ch, uint8_t attribute) {
  uint8_t* cell = Cell(m, row, column);
  cell[0] = ch;
  cell[1] = attribute;
  m.video.dirty = true;
}

uint8_t CellChar(const Machine& m, int row, int column) {
  return m.memory.Read8(kTextVideo + uint32_t(row * kTextColumns + column) * 2);
}

uint8_t CellAttribute(const Machine& m, int row, int column) {
  return m.memory.Read8(kTextVideo + uint32_t(row * kTextColumns + column) * 2 + 1);
}

void WriteText(Machine& m, std::string_view cp437, uint8_t attribute) {
  if (cp437.empty()) return;
  auto [row, column] = Cursor(m);
  for (char c : cp437) {
    uint8_t* cell = Cell(m, row, column);
    cell[0] = uint8_t(c);
    cell[1] = attribute;
    // The wrap comes as soon as column 79 is filled, not when the next character arrives, so text
    // ending in the bottom right cell scrolls the screen at once and leaves the cursor at row 24,
    // column 0.
    if (++column < kTextColumns) continue;
    column = 0;
    if (++row < kTextRows) continue;
    row = kTextRows - 1;
    ScrollUp(m, attribute);
  }
  // The position is kept in locals during the loop and stored once here; ScrollUp does not touch
  // the cursor, so the two cannot disagree.
  StoreCursor(m, row, column);
}

void NewLine(Machine& m, uint8_t attribute) {
  NextRow(m, Cursor(m).row, attribute);
}

void ScrollUp(Machine& m, uint8_t attribute) {
  uint8_t* screen = m.memory.At(kTextVideo);
  // Source and destination overlap, which memmove allows and memcpy does not: 3840 bytes, rows 1
  // to 24, move up by 160.
  std::memmove(screen, screen + kRowBytes, kTextVideoBytes - kRowBytes);
  FillBlanks(screen + kTextVideoBytes - kRowBytes, kTextColumns, attribute);
  m.video.dirty = true;
}

void ClearText(Machine& m, uint8_t attribute) {
  FillBlanks(m.memory.At(kTextVideo), kTextColumns * kTextRows, attribute);
  StoreCursor(m, 0, 0);
}

void PutPixel(Machine& m, int64_t x, int64_t y, uint8_t colour) {
  m.memory.Write8(kVgaWindow + WindowOffset(x, y), colour);
  m.video.dirty = true;
}

void DrawGlyph(Machine& m, uint32_t font, int64_t x, int64_t y, uint8_t ch, uint8_t colour,
               int background) {
  // Eight bytes a glyph: code 65 starts 520 bytes after `font`.
  uint32_t glyph = font + 8u * ch;
  for (int r = 0; r < 8; ++r) {
    uint8_t bits = m.memory.Read8(glyph + uint32_t(r));
    for (int c = 0; c < 8; ++c) {
      // The top bit is the leftmost pixel, so a row byte of 0xC0 sets the pixels at x and x + 1.
      // With a negative `background`, clear bits leave what is already on the screen.
      if (bits & (0x80 >> c)) {
        PutPixel(m, x + c, y + r, colour);
      } else if (background >= 0) {
        PutPixel(m, x + c, y + r, uint8_t(background));
      }
    }
  }
}

}  // namespace platform::video
