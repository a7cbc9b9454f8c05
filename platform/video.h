// The display hardware: which BIOS mode is set, the colour registers, the text
// cursor, and the text screen operations of the BIOS (the screen is the 4000
// bytes at B800:0000). Rows and columns here are 0-based, as the BIOS counts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

struct Machine;

struct VideoState {
  std::array<uint8_t, 768> palette{};  // 256 colour registers, 6-bit red, green, blue
  bool cursor_visible = true;
  bool dirty = true;  // something the hosts show changed since the last present
};

namespace video {

constexpr uint8_t kModeText = 0x03;
constexpr uint8_t kModeGraphics = 0x13;
constexpr int kGraphicsColumns = 40;  // 8 x 8 text cells across mode 13h

uint8_t Mode(const Machine& m);

// BIOS mode 03h: 80 x 25 colour text, cleared with blanks on 07h (unless
// `clear_memory` is false, as machine code may ask), cursor at home.
void SetTextMode(Machine& m, bool clear_memory = true);

// Text columns of the mode set: 80, or 40 cells of 8 x 8 in mode 13h.
int Columns(const Machine& m);

struct CursorPos {
  int row = 0, column = 0;
};
CursorPos Cursor(const Machine& m);
void SetCursor(Machine& m, int row, int column);  // clamped into the screen
void SetCursorVisible(Machine& m, bool visible);
void SetCursorShape(Machine& m, int start_line, int end_line);
struct CursorShapeLines {
  int start = 6, end = 7;
};
CursorShapeLines CursorShape(const Machine& m);

// Where the BIOS keeps its 8 x 8 font (video service 1130h, BH = 03h): a linear
// address in the machine's memory, 8 bytes a glyph in code order.
uint32_t RomFont8x8Address(const Machine& m);

// The cell at (row, column): character and attribute.
void PutCell(Machine& m, int row, int column, uint8_t ch, uint8_t attribute);
uint8_t CellChar(const Machine& m, int row, int column);
uint8_t CellAttribute(const Machine& m, int row, int column);

// Writes each byte as its glyph at the cursor and advances it; past column 80 the
// cursor goes to the next row, and below row 25 the screen scrolls up one line
// (the new line blank in `attribute`). No byte is a control code here.
void WriteText(Machine& m, std::string_view cp437, uint8_t attribute);

// BIOS mode 13h: 320 x 200 in 256 colours, the window cleared to 0 (unless
// `clear_memory` is false), the default colour registers loaded, the text cursor at home.
void SetGraphicsMode(Machine& m, bool clear_memory = true);

// The offset of pixel (x, y) in the window: 320 x y + x modulo 64 KiB, for any x and y.
inline uint32_t WindowOffset(int64_t x, int64_t y) {
  return uint32_t(uint64_t(y) * 320u + uint64_t(x)) & 0xFFFF;
}

// A mode 13h pixel at 320 x y + x of the window, the offset wrapping at 64 KiB.
void PutPixel(Machine& m, int64_t x, int64_t y, uint8_t colour);

// The 8 x 8 glyph of `ch` from the font at linear address `font`, its top-left at
// (x, y): set bits in `colour`, clear bits in `background` when it is not negative.
void DrawGlyph(Machine& m, uint32_t font, int64_t x, int64_t y, uint8_t ch, uint8_t colour,
               int background);

// The 256 colour registers as the BIOS loads them for mode 13h.
void LoadDefaultPalette(Machine& m);

// Carriage return and line feed: column 0 of the next row, scrolling at the bottom.
void NewLine(Machine& m, uint8_t attribute);

// Scrolls the whole screen up one line; the bottom line becomes blanks in `attribute`.
void ScrollUp(Machine& m, uint8_t attribute);

// Fills the screen with blanks in `attribute` and puts the cursor at home.
void ClearText(Machine& m, uint8_t attribute);

}  // namespace video
}  // namespace platform
