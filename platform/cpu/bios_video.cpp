// INT 10h, the video BIOS, on the virtual PC's screen: mode sets, the cursor,
// scrolling, characters (cells of text memory, or 8 x 8 glyphs in mode 13h),
// pixels, the colour registers and the font pointer. Only page 0 exists: page
// numbers in BH are not looked at.
#include <algorithm>
#include <cstring>

#include "platform/cpu/services.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/stream.h"

namespace platform::cpu {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kBeepHz = 904;  // timer divisor 0528h
constexpr double kBeepSeconds = 1.0 / 3;

bool Graphics(const Machine& m) {
  return video::Mode(m) == video::kModeGraphics;
}

// The cursor, its column kept inside the mode's columns (code may store any).
video::CursorPos Cursor(const Machine& m) {
  video::CursorPos at = video::Cursor(m);
  at.column = std::min(at.column, video::Columns(m) - 1);
  return at;
}

// One 8 x 8 cell of mode 13h: its pixels row by row.
uint8_t* CellPixels(Machine& m, int row, int column, int line) {
  return m.memory.At(kVgaWindow + uint32_t((8 * row + line) * kScreenWidth + 8 * column));
}

void DrawCell(Machine& m, int row, int column, uint8_t ch, uint8_t colour) {
  video::DrawGlyph(m, video::RomFont8x8Address(m), 8 * column, 8 * row, ch, colour, 0);
}

// A character written where the cursor is: text keeps the cell's attribute unless one
// is given; mode 13h draws the glyph in `colour`.
void PutCharacter(Machine& m, int row, int column, uint8_t ch, int attribute, uint8_t colour) {
  if (Graphics(m)) return DrawCell(m, row, column, ch, colour);
  uint8_t keep = video::CellAttribute(m, row, column);
  video::PutCell(m, row, column, ch, attribute < 0 ? keep : uint8_t(attribute));
}

struct Window {
  int top, left, bottom, right;
};

void CopyCell(Machine& m, int to_row, int from_row, int column) {
  if (!Graphics(m)) {
    video::PutCell(m, to_row, column, video::CellChar(m, from_row, column),
                   video::CellAttribute(m, from_row, column));
    return;
  }
  for (int line = 0; line < 8; ++line) {
    std::memcpy(CellPixels(m, to_row, column, line), CellPixels(m, from_row, column, line), 8);
  }
}

void BlankCell(Machine& m, int row, int column, uint8_t fill) {
  if (!Graphics(m)) return video::PutCell(m, row, column, ' ', fill);
  for (int line = 0; line < 8; ++line) std::memset(CellPixels(m, row, column, line), fill, 8);
}

// Moves the window's lines up (or down) by `lines`, blank lines in `fill` (an
// attribute, or a colour in mode 13h) coming in; 0 lines or more than the window
// holds blanks all of it.
void Scroll(Machine& m, Window w, int lines, bool up, uint8_t fill) {
  int height = w.bottom - w.top + 1;
  m.processor.service_work += uint64_t(height) * uint64_t(w.right - w.left + 1);
  if (lines == 0 || lines > height) lines = height;
  for (int i = 0; i < height; ++i) {
    int row = up ? w.top + i : w.bottom - i;
    int from = up ? row + lines : row - lines;
    for (int column = w.left; column <= w.right; ++column) {
      if (i < height - lines) {
        CopyCell(m, row, from, column);
      } else {
        BlankCell(m, row, column, fill);
      }
    }
  }
  m.video.dirty = true;
}

// Down one row, the screen scrolling at the bottom: the new line takes the attribute
// at the cursor (colour 0 in mode 13h).
void LineFeed(Machine& m, int row, int column) {
  if (row + 1 < kTextRows) return video::SetCursor(m, row + 1, column);
  uint8_t fill = Graphics(m) ? 0 : video::CellAttribute(m, row, column);
  Scroll(m, {0, 0, kTextRows - 1, video::Columns(m) - 1}, 1, true, fill);
  video::SetCursor(m, row, column);
}

ServiceResult SetMode(Machine& m, Registers& r) {
  bool clear = (Low(r.ax) & 0x80) == 0;
  switch (Low(r.ax) & 0x7F) {
    case video::kModeText:
      video::SetTextMode(m, clear);
      break;
    case video::kModeGraphics:
      video::SetGraphicsMode(m, clear);
      break;
    default:
      return ServiceResult::Unsupported;
  }
  return ServiceResult::Done;
}

ServiceResult SetCursorShape(Machine& m, Registers& r) {
  video::SetCursorShape(m, High(r.cx), Low(r.cx));
  return ServiceResult::Done;
}

ServiceResult SetCursorPosition(Machine& m, Registers& r) {
  video::SetCursor(m, High(r.dx), Low(r.dx));
  return ServiceResult::Done;
}

ServiceResult GetCursor(Machine& m, Registers& r) {
  auto [row, column] = video::Cursor(m);
  r.dx = Word(uint8_t(row), uint8_t(column));
  r.cx = m.memory.Read16(kBiosDataArea + kBdaCursorShape);
  return ServiceResult::Done;
}

// CH, CL the window's top-left corner, DH, DL its bottom-right, clipped to the screen.
ServiceResult ScrollWindow(Machine& m, Registers& r) {
  Window w{High(r.cx), Low(r.cx), std::min(int(High(r.dx)), kTextRows - 1),
           std::min(int(Low(r.dx)), video::Columns(m) - 1)};
  if (w.top <= w.bottom && w.left <= w.right)
    Scroll(m, w, Low(r.ax), High(r.ax) == 0x06, High(r.bx));
  return ServiceResult::Done;
}

ServiceResult ReadCharacter(Machine& m, Registers& r) {
  if (Graphics(m)) return ServiceResult::Unsupported;
  auto [row, column] = Cursor(m);
  r.ax = Word(video::CellAttribute(m, row, column), video::CellChar(m, row, column));
  return ServiceResult::Done;
}

// CX copies from the cursor on, which stays where it is; control codes are glyphs.
ServiceResult WriteCharacters(Machine& m, Registers& r) {
  auto [row, column] = Cursor(m);
  int attribute = High(r.ax) == 0x09 ? Low(r.bx) : -1;
  int columns = video::Columns(m);
  int n = 0;
  for (; n < r.cx && row < kTextRows; ++n) {
    PutCharacter(m, row, column, Low(r.ax), attribute, Low(r.bx));
    if (++column == columns) {
      column = 0;
      ++row;
    }
  }
  m.processor.service_work += uint64_t(n);
  return ServiceResult::Done;
}

bool OnScreen(const Registers& r) {
  return r.cx < kScreenWidth && r.dx < kScreenHeight;
}

ServiceResult WritePixel(Machine& m, Registers& r) {
  if (Graphics(m) && OnScreen(r)) video::PutPixel(m, r.cx, r.dx, Low(r.ax));
  return ServiceResult::Done;
}

ServiceResult ReadPixel(Machine& m, Registers& r) {
  uint8_t colour = 0;
  if (Graphics(m) && OnScreen(r))
    colour = m.memory.Read8(kVgaWindow + uint32_t(r.dx * kScreenWidth + r.cx));
  SetLow(r.ax, colour);
  return ServiceResult::Done;
}

ServiceResult TeletypeOutput(Machine& m, Registers& r) {
  Teletype(m, Low(r.ax), Low(r.bx));
  return ServiceResult::Done;
}

ServiceResult GetMode(Machine& m, Registers& r) {
  r.ax = Word(uint8_t(video::Columns(m)), video::Mode(m));
  SetHigh(r.bx, 0);
  return ServiceResult::Done;
}

// The colour registers, one (BX = index; DH, CH, CL = red, green, blue) or a block
// (BX = first, CX = count, ES:DX = three bytes each).
ServiceResult ColourRegisters(Machine& m, Registers& r) {
  auto& palette = m.video.palette;
  auto entry = [&](int index) { return palette.data() + 3 * (index & 0xFF); };
  auto table = [&](int i) { return m.memory.At(Linear(r.es, uint16_t(r.dx + i))); };
  switch (Low(r.ax)) {
    case 0x10:
      entry(r.bx)[0] = High(r.dx) & 0x3F;
      entry(r.bx)[1] = High(r.cx) & 0x3F;
      entry(r.bx)[2] = Low(r.cx) & 0x3F;
      break;
    case 0x12:
      for (int i = 0; i < 3 * r.cx; ++i) entry(r.bx + i / 3)[i % 3] = *table(i) & 0x3F;
      m.processor.service_work += r.cx;
      break;
    case 0x15:
      SetHigh(r.dx, entry(r.bx)[0]);
      r.cx = Word(entry(r.bx)[1], entry(r.bx)[2]);
      return ServiceResult::Done;
    case 0x17:
      for (int i = 0; i < 3 * r.cx; ++i) *table(i) = entry(r.bx + i / 3)[i % 3];
      m.processor.service_work += r.cx;
      return ServiceResult::Done;
    default:
      return ServiceResult::Unsupported;
  }
  m.video.dirty = true;
  return ServiceResult::Done;
}

// Function 1130h: ES:BP the 8 x 8 font (BH 03h: codes 00h-7Fh, 04h and 00h: 80h-FFh,
// 01h: the graphics font), CX the mode's character height, DL the rows less one.
ServiceResult FontInformation(Machine& m, Registers& r) {
  if (Low(r.ax) != 0x30) return ServiceResult::Unsupported;
  uint32_t font = video::RomFont8x8Address(m);
  switch (High(r.bx)) {
    case 0x00:
    case 0x04:
      font += 128 * 8;
      break;
    case 0x01:
    case 0x03:
      break;
    default:
      return ServiceResult::Unsupported;
  }
  r.es = uint16_t(font >> 4);
  r.bp = uint16_t(font & 0xF);
  r.cx = m.memory.Read16(kBiosDataArea + kBdaCharHeight);
  SetLow(r.dx, m.memory.Read8(kBiosDataArea + kBdaRowsLessOne));
  return ServiceResult::Done;
}

constexpr Function kVideoFunctions[] = {
    {0x00, SetMode},       {0x01, SetCursorShape},  {0x02, SetCursorPosition},
    {0x03, GetCursor},     {0x06, ScrollWindow},    {0x07, ScrollWindow},
    {0x08, ReadCharacter}, {0x09, WriteCharacters}, {0x0A, WriteCharacters},
    {0x0C, WritePixel},    {0x0D, ReadPixel},       {0x0E, TeletypeOutput},
    {0x0F, GetMode},       {0x10, ColourRegisters}, {0x11, FontInformation},
};

}  // namespace

std::span<const Function> VideoFunctions() {
  return kVideoFunctions;
}

// One DOS call writes up to 64 K characters, each of which may scroll the screen:
// each is a step that the checks hear.
void Teletype(Machine& m, uint8_t ch, uint8_t colour) {
  ++m.processor.service_work;
  PassTick(m);
  auto [row, column] = Cursor(m);
  switch (ch) {
    case 0x07:
      return speaker::Tone(m, kBeepHz, kBeepSeconds);
    case 0x08:
      return video::SetCursor(m, row, std::max(column - 1, 0));
    case 0x0D:
      return video::SetCursor(m, row, 0);
    case 0x0A:
      stream::NewLine(m);
      return LineFeed(m, row, column);
    default:
      break;
  }
  PutCharacter(m, row, column, ch, -1, colour);
  stream::Write(m, std::string_view(reinterpret_cast<const char*>(&ch), 1));
  if (column + 1 < video::Columns(m)) return video::SetCursor(m, row, column + 1);
  LineFeed(m, row, column);
  video::SetCursor(m, video::Cursor(m).row, 0);
}

}  // namespace platform::cpu
