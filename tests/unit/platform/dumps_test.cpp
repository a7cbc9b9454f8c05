/*
 * Checks the text, raw and VGA dumps of the screen and the output stream. Each test puts
 * characters or bytes into a virtual machine and then looks at what was written.
 */
#include "platform/dumps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/stream.h"
#include "temp_dir.h"
#include "test_machine.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::TestMachine;

TEST(Dumps, TheScreenDumpIs25LinesWithoutTrailingBlanks) {
  TempDir dir;
  TestMachine t;
  video::WriteText(t.machine, "Hello  ", 0x07);
  video::PutCell(t.machine, 2, 79, 0x01, 0x07);
  video::PutCell(t.machine, 3, 0, 0x00, 0x07);
  video::PutCell(t.machine, 3, 1, 'x', 0x07);
  video::PutCell(t.machine, 4, 3, 0xFF, 0x07);
  ASSERT_TRUE(dumps::WriteScreenDump(t.machine, "screen.txt"));
  // Row 2 keeps its 79 blanks because ☺ follows them. Code 0 shows as a space, and FFh becomes a
  // no-break space, which is not trimmed. These five rows and 20 empty ones make 25.
  std::string expected = "Hello\n\n" + std::string(79, ' ') + "\xE2\x98\xBA\n" + " x\n" +
                         "   \xC2\xA0\n" + std::string(20, '\n');
  EXPECT_EQ(TempDir::Read("screen.txt"), expected);
}

TEST(Dumps, RawAndVgaDumpsAreTheMemoryBytes) {
  TempDir dir;
  TestMachine t;
  video::PutCell(t.machine, 0, 1, 'Q', 0x4E);
  t.machine.memory.Write8(kVgaWindow + 63999, 0xAB);
  t.machine.memory.Write8(kVgaWindow + 64000, 0xCD);  // beyond the visible bytes
  ASSERT_TRUE(dumps::WriteScreenRaw(t.machine, "raw.bin"));
  ASSERT_TRUE(dumps::WriteVgaDump(t.machine, "vga.bin"));
  std::string raw = TempDir::Read("raw.bin");
  // 80 * 25 cells of two bytes, the character and then its attribute.
  ASSERT_EQ(raw.size(), 4000u);
  EXPECT_EQ(raw.substr(0, 4), std::string(" \x07Q\x4E"));
  std::string vga = TempDir::Read("vga.bin");
  // 64000 pixels, then 256 colours of three bytes (768). The palette starts at byte 64000, so the
  // CDh from memory has no place in the file.
  ASSERT_EQ(vga.size(), 64768u);
  EXPECT_EQ(uint8_t(vga[63999]), 0xAB);
  EXPECT_EQ(uint8_t(vga[64000 + 3 * 9 + 2]), 63);  // light blue's blue register
}

TEST(Dumps, FinalDumpsAreWrittenOnce) {
  TempDir dir;
  RunOptions options = TestMachine::VirtualTime();
  options.screen_dump = "end.txt";
  TestMachine t(options);
  video::WriteText(t.machine, "first", 7);
  dumps::WriteFinalDumps(t.machine);
  video::WriteText(t.machine, "second", 7);
  // Were this call to write again, the dump would begin with "firsts" and not with a line end
  // after "first".
  dumps::WriteFinalDumps(t.machine);
  EXPECT_EQ(TempDir::Read("end.txt").substr(0, 6), "first\n");
}

TEST(Dumps, TheStreamIsUtf8WithNewLines) {
  TestMachine t;
  stream::Write(t.machine, "A\x82\x01");
  stream::NewLine(t.machine);
  EXPECT_EQ(t.stream, "A\xC3\xA9\xE2\x98\xBA\n");
}

}  // namespace
}  // namespace platform
