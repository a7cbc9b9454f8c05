/*
 * Checks the text and graphics sides of the video module on a fresh virtual machine per test.
 * Calls that write text, move the cursor or change mode go through the machine, and the results
 * are read back from cell contents, the BIOS data area, the palette or the dirty flag. Rows and
 * columns count from 0 here, so the last cell is (24, 79).
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>

#include "test_machine.h"

namespace platform {
namespace {

using testing::TestMachine;

TEST(Video, StartsInTextModeWithTheBiosDataAreaSetUp) {
  TestMachine t;
  const Memory& mem = t.machine.memory;
  EXPECT_EQ(video::Mode(t.machine), video::kModeText);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaColumns), 80);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaCursorPos), 0);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaCursorShape), 0x0607);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaCrtPort), 0x3D4);
  // Head equal to tail means an empty keyboard buffer. The ring runs from 0x1E up to 0x3E, which
  // is 32 bytes or sixteen two-byte entries.
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaKeyBufferHead), 0x1E);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaKeyBufferTail), 0x1E);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaKeyBufferStartPtr), 0x1E);
  EXPECT_EQ(mem.Read16(kBiosDataArea + kBdaKeyBufferEndPtr), 0x3E);
  EXPECT_EQ(mem.Read8(kBiosDataArea + kBdaKeyboardFlags) & 0x20, 0x20);  // Num Lock
  // 12:00:00 in ticks of 1/18.2065 s.
  EXPECT_EQ(mem.Read32(kBiosDataArea + kBdaTicks), 786521u);
  // A cell is a character byte followed by its attribute, hence the step of 2. ASSERT stops at the
  // first bad cell instead of reporting thousands.
  for (uint32_t i = 0; i < kTextVideoBytes; i += 2) {
    ASSERT_EQ(mem.Read8(kTextVideo + i), 0x20);
    ASSERT_EQ(mem.Read8(kTextVideo + i + 1), 0x07);
  }
  // The palette holds three bytes per colour, so 6 * 3 + 1 is byte 19, the green of colour 6.
  EXPECT_EQ(t.machine.video.palette[6 * 3 + 1], 21);  // brown's green
  EXPECT_EQ(t.machine.video.palette[255 * 3 + 2], 0);
  EXPECT_EQ(t.machine.video.palette[15 * 3], 63);
}

TEST(Video, WritingPastColumn80ContinuesOnTheNextRow) {
  TestMachine t;
  // Two cells are left on row 3: A and B fill them, C lands at (4, 0), and the cursor ends at (4,
  // 1), stored as 0x0401 with the row in the high byte.
  video::SetCursor(t.machine, 3, 78);
  video::WriteText(t.machine, "ABC", 0x1E);
  EXPECT_EQ(video::CellChar(t.machine, 3, 78), 'A');
  EXPECT_EQ(video::CellChar(t.machine, 3, 79), 'B');
  EXPECT_EQ(video::CellChar(t.machine, 4, 0), 'C');
  EXPECT_EQ(video::CellAttribute(t.machine, 4, 0), 0x1E);
  EXPECT_EQ(t.machine.memory.Read16(kBiosDataArea + kBdaCursorPos), 0x0401);
}

TEST(Video, EveryByteIsAGlyph) {
  TestMachine t;
  // The brace list keeps the zero byte, at which a plain string literal would end.
  std::string bytes = {'\r', '\n', '\a', '\0', '\x1b'};
  video::WriteText(t.machine, bytes, 0x07);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(video::CellChar(t.machine, 0, i), uint8_t(bytes[i]));
  EXPECT_EQ(video::Cursor(t.machine).column, 5);
}

TEST(Video, TheLastCellScrollsTheScreenAtOnce) {
  TestMachine t;
  // The X on row 1 is a marker: finding it on row 0 shows that the screen moved up by exactly one
  // row.
  video::PutCell(t.machine, 1, 0, 'X', 0x07);
  video::SetCursor(t.machine, 24, 79);
  video::WriteText(t.machine, "Z", 0x4F);
  EXPECT_EQ(video::CellChar(t.machine, 0, 0), 'X');
  EXPECT_EQ(video::CellChar(t.machine, 23, 79), 'Z');
  EXPECT_EQ(video::CellChar(t.machine, 24, 0), ' ');
  // The row scrolled in takes the attribute of the text that caused the scroll.
  EXPECT_EQ(video::CellAttribute(t.machine, 24, 5), 0x4F);
  auto cursor = video::Cursor(t.machine);
  EXPECT_EQ(cursor.row, 24);
  EXPECT_EQ(cursor.column, 0);
}

TEST(Video, NewLineOnTheLastRowScrolls) {
  TestMachine t;
  video::PutCell(t.machine, 24, 10, 'Q', 0x07);
  video::SetCursor(t.machine, 24, 40);
  video::NewLine(t.machine, 0x17);
  EXPECT_EQ(video::CellChar(t.machine, 23, 10), 'Q');
  EXPECT_EQ(video::CellAttribute(t.machine, 24, 10), 0x17);
  EXPECT_EQ(video::Cursor(t.machine).row, 24);
  EXPECT_EQ(video::Cursor(t.machine).column, 0);
  video::SetCursor(t.machine, 5, 40);
  video::NewLine(t.machine, 0x17);
  EXPECT_EQ(video::Cursor(t.machine).row, 6);
  EXPECT_EQ(video::Cursor(t.machine).column, 0);
}

TEST(Video, ClearTextFillsAndHomesTheCursor) {
  TestMachine t;
  video::WriteText(t.machine, "hello", 0x07);
  // Cleared by hand, so that the flag seen below can only come from ClearText and not from the
  // text written before.
  t.machine.video.dirty = false;
  video::ClearText(t.machine, 0x1F);
  EXPECT_TRUE(t.machine.video.dirty);
  EXPECT_EQ(video::CellChar(t.machine, 0, 0), ' ');
  EXPECT_EQ(video::CellAttribute(t.machine, 12, 40), 0x1F);
  EXPECT_EQ(t.machine.memory.Read16(kBiosDataArea + kBdaCursorPos), 0);
}

TEST(Video, CursorIsClampedAndShapeKeptInTheBiosDataArea) {
  TestMachine t;
  // Row 40 is held at 24 and column -3 at 0, giving 0x1800.
  video::SetCursor(t.machine, 40, -3);
  EXPECT_EQ(t.machine.memory.Read16(kBiosDataArea + kBdaCursorPos), 24 << 8);
  video::SetCursorShape(t.machine, 0, 7);
  EXPECT_EQ(t.machine.memory.Read16(kBiosDataArea + kBdaCursorShape), 0x0007);
}

TEST(Video, GraphicsModeClearsTheWindowAndLoadsThePalette) {
  TestMachine t;
  t.machine.memory.Write8(kVgaWindow + 100, 9);
  t.machine.video.palette[0] = 63;
  video::SetGraphicsMode(t.machine);
  EXPECT_EQ(video::Mode(t.machine), video::kModeGraphics);
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 100), 0);
  EXPECT_EQ(t.machine.video.palette[0], 0);
}

TEST(Video, PresentScreenOnlyWhenSomethingChanged) {
  TestMachine t;
  // TestMachine builds its machine with a RecordingHost, which is what makes this downcast valid.
  auto& host = static_cast<testing::RecordingHost&>(*t.machine.host);
  PresentScreen(t.machine);
  PresentScreen(t.machine);
  EXPECT_EQ(host.presents, 1);
  video::PutCell(t.machine, 0, 0, 'A', 7);
  PresentScreen(t.machine);
  EXPECT_EQ(host.presents, 2);
}

}  // namespace
}  // namespace platform
