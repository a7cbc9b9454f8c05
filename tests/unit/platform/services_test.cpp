/*
 * Calls the BIOS, DOS and mouse services and the I/O ports directly, with no machine code run. A
 * test fills a register set, passes it with an interrupt number to cpu::Serve, and then looks at
 * the returned registers and at the machine: screen cells, video memory, palette, speaker and
 * output stream. Keys come from a script or are pushed into the buffer, and time moves only where
 * a test adds to the virtual clock. Calls on one machine build on each other, so their order
 * within a test matters.
 */
#include "platform/cpu/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cpu/ports.h"
#include "test_machine.h"

namespace platform {
namespace {

using cpu::Registers;
using cpu::ServiceResult;
using testing::TestMachine;

// The registers are taken by value and returned as the service left them. The caller's own set is
// unchanged, which lets tests send the same r again with only a field or two altered.
Registers Call(TestMachine& t, uint8_t number, Registers r) {
  EXPECT_EQ(cpu::Serve(t.machine, number, r), ServiceResult::Done);
  return r;
}

// AH, the high byte, selects the function and AL is its argument: 0601h is function 06h with 1.
Registers Ax(uint16_t ax) {
  Registers r;
  r.ax = ax;
  return r;
}

TEST(Services, WhatIsNotServedSetsCarryAndChangesNothing) {
  struct Case {
    uint8_t number;
    uint16_t ax, bx;
  };
  const Case cases[] = {
      {0x10, 0x0012, 0},       // mode 12h
      {0x10, 0x1130, 0x0600},  // the 8 x 16 font
      {0x10, 0x4F00, 0},       // no such video function
      {0x16, 0x0500, 0},      {0x21, 0x3D00, 0},
      {0x33, 0x0004, 0},      {0x13, 0x0200, 0},  // no such interrupt
  };
  for (const Case& c : cases) {
    TestMachine t;
    Registers r = Ax(c.ax);
    r.bx = c.bx;
    r.cx = 0x1234;
    // Copied before the call, so the comparison covers the whole register set; carry is the one
    // difference allowed.
    Registers expected = r;
    expected.flags |= cpu::kCarryFlag;
    EXPECT_EQ(cpu::Serve(t.machine, c.number, r), ServiceResult::Unsupported)
        << int(c.number) << " " << c.ax;
    EXPECT_EQ(r, expected) << int(c.number) << " " << c.ax;
    EXPECT_EQ(video::Mode(t.machine), video::kModeText);
  }
}

TEST(Services, VideoModeSets) {
  TestMachine t;
  // This cell is looked at again at the end: it must be blank there, which shows that setting mode
  // 3 clears the text screen.
  video::PutCell(t.machine, 0, 0, 'Q', 0x1F);
  Call(t, 0x10, Ax(0x0013));
  EXPECT_EQ(video::Mode(t.machine), video::kModeGraphics);
  EXPECT_EQ(Call(t, 0x10, Ax(0x0F00)).ax, 0x2813);  // 40 columns, mode 13h
  t.machine.memory.Write8(kVgaWindow + 5, 9);
  Call(t, 0x10, Ax(0x0093));  // bit 7: the window is not cleared
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 5), 9);
  // The same mode without bit 7 (93h is 13h with 80h added) does clear the window, so the 9 that
  // survived above is gone.
  Call(t, 0x10, Ax(0x0013));
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 5), 0);
  Call(t, 0x10, Ax(0x0003));
  EXPECT_EQ(video::Mode(t.machine), video::kModeText);
  EXPECT_EQ(video::CellChar(t.machine, 0, 0), ' ');
  // AH gives the columns and AL the mode: 50h is 80 columns, in mode 3.
  EXPECT_EQ(Call(t, 0x10, Ax(0x0F00)).ax, 0x5003);
}

TEST(Services, VideoCursor) {
  TestMachine t;
  Registers r = Ax(0x0200);
  // DH is the row and DL the column, here 10 and 5.
  r.dx = 0x0A05;
  Call(t, 0x10, r);
  EXPECT_EQ(video::Cursor(t.machine).row, 10);
  EXPECT_EQ(video::Cursor(t.machine).column, 5);
  r = Ax(0x0100);
  r.cx = 0x2000;  // hidden
  Call(t, 0x10, r);
  r = Call(t, 0x10, Ax(0x0300));
  EXPECT_EQ(r.dx, 0x0A05);
  EXPECT_EQ(r.cx, 0x2000);
}

// Row r of the screen as text, from column 0 to `columns` - 1.
std::string Row(TestMachine& t, int row, int columns = 6) {
  std::string s;
  for (int c = 0; c < columns; ++c) s += char(video::CellChar(t.machine, row, c));
  return s;
}

TEST(Services, VideoScrollsAWindow) {
  TestMachine t;
  // Rows 0 to 3 are filled with a, b, c and d, so each row shows where its text came from.
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 6; ++c) video::PutCell(t.machine, row, c, uint8_t('a' + row), 0x07);
  }
  Registers r = Ax(0x0601);  // up one line
  // BH is the attribute for the lines that come free. CX and DX are the top left and bottom right
  // corners, both included, as row and column bytes.
  r.bx = 0x1E00;
  r.cx = 0x0001;  // rows 0-2, columns 1-3
  r.dx = 0x0203;
  Call(t, 0x10, r);
  // Only columns 1 to 3 move: row 0 takes the b's of row 1 and keeps its own a's on either side.
  EXPECT_EQ(Row(t, 0), "abbbaa");
  EXPECT_EQ(Row(t, 1), "bcccbb");
  EXPECT_EQ(Row(t, 2), "c   cc");
  EXPECT_EQ(video::CellAttribute(t.machine, 2, 1), 0x1E);
  EXPECT_EQ(video::CellAttribute(t.machine, 2, 0), 0x07);
  // The window in CX and DX and the attribute are still those set above. Row 3 lies outside it and
  // keeps its text.
  r.ax = 0x0700;  // down, 0 lines: the window blank
  Call(t, 0x10, r);
  EXPECT_EQ(Row(t, 0), "a   aa");
  EXPECT_EQ(Row(t, 3), "dddddd");
}

TEST(Services, VideoWritesCharactersWithoutMovingTheCursor) {
  TestMachine t;
  // From column 78 the three characters fill columns 78 and 79 and then column 0 of the next row,
  // while the cursor stays where it was.
  video::SetCursor(t.machine, 0, 78);
  Registers r = Ax(0x092A);  // "*" three times in attribute 4Eh
  r.bx = 0x004E;
  r.cx = 3;
  Call(t, 0x10, r);
  EXPECT_EQ(video::CellChar(t.machine, 0, 79), '*');
  EXPECT_EQ(video::CellChar(t.machine, 1, 0), '*');
  EXPECT_EQ(video::CellAttribute(t.machine, 1, 0), 0x4E);
  EXPECT_EQ(video::Cursor(t.machine).column, 78);
  r = Ax(0x0A07);  // code 7 is a glyph here, the attribute stays
  r.cx = 1;
  Call(t, 0x10, r);
  // Function 08h returns the attribute in AH and the character in AL, so 4E07h shows both the new
  // glyph and the old attribute.
  EXPECT_EQ(Call(t, 0x10, Ax(0x0800)).ax, 0x4E07);
  EXPECT_TRUE(t.machine.speaker.played.empty());
}

TEST(Services, TeletypeControlCodesAndScrolling) {
  TestMachine t;
  auto type = [&](std::string_view text) {
    for (char c : text) Call(t, 0x10, Ax(uint16_t(0x0E00 | uint8_t(c))));
  };
  // The backspace only moves left, so c replaces b; the carriage return goes to column 0, where X
  // replaces a. That leaves "Xc" with the cursor at column 1.
  type("ab\bc\rX");
  EXPECT_EQ(Row(t, 0, 3), "Xc ");
  EXPECT_EQ(video::Cursor(t.machine).column, 1);
  // A line feed goes down a row and keeps the column.
  type("\n");
  EXPECT_EQ(video::Cursor(t.machine).row, 1);
  EXPECT_EQ(video::Cursor(t.machine).column, 1);
  video::PutCell(t.machine, 24, 79, ' ', 0x17);
  video::SetCursor(t.machine, 24, 79);
  type("Z");  // past the last cell: one line up, the new line in the cell's attribute
  EXPECT_EQ(Row(t, 0, 3), "   ");
  EXPECT_EQ(video::CellChar(t.machine, 23, 79), 'Z');
  EXPECT_EQ(video::CellAttribute(t.machine, 24, 0), 0x17);
  EXPECT_EQ(video::Cursor(t.machine).row, 24);
  EXPECT_EQ(video::Cursor(t.machine).column, 0);
  type("\a");
  ASSERT_EQ(t.machine.speaker.played.size(), 1u);
  EXPECT_EQ(t.machine.speaker.played[0].frequency_hz, 904);
  // The stream gets the characters in the order they were typed, including the overwritten ones,
  // but not the backspace, the carriage return or the bell.
  EXPECT_EQ(t.stream, "abcX\nZ");
}

TEST(Services, TeletypeInMode13hDrawsGlyphs) {
  TestMachine t;
  Call(t, 0x10, Ax(0x0013));
  video::SetCursor(t.machine, 2, 39);
  Registers r = Ax(0x0EDB);  // the full block, in colour 12
  r.bx = 12;
  Call(t, 0x10, r);
  for (int y = 16; y < 24; ++y) {
    for (int x = 312; x < 320; ++x) ASSERT_EQ(t.machine.memory.Read8(kVgaWindow + 320 * y + x), 12);
  }
  EXPECT_EQ(video::Cursor(t.machine).row, 3);
  EXPECT_EQ(video::Cursor(t.machine).column, 0);
}

TEST(Services, VideoPixels) {
  TestMachine t;
  Registers r = Ax(0x0C05);
  r.cx = 319;
  r.dx = 199;
  Call(t, 0x10, r);  // text mode: nothing
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 63999), 0);
  Call(t, 0x10, Ax(0x0013));
  Call(t, 0x10, r);
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 63999), 5);
  r.ax = 0x0D00;
  EXPECT_EQ(Call(t, 0x10, r).ax, 0x0D05);
  r = Ax(0x0C07);
  r.cx = 320;  // off the screen: nothing
  Call(t, 0x10, r);
  // Column 320 added to the address unchecked would colour the first dot of the next line.
  EXPECT_EQ(t.machine.memory.Read8(kVgaWindow + 320), 0);
}

TEST(Services, VideoColourRegistersAndFont) {
  TestMachine t;
  Registers r = Ax(0x1010);
  // BX is the register, DH red, CH green and CL blue. The palette keeps three bytes a register, so
  // register 7 starts at 21.
  r.bx = 7;
  r.dx = 0x3F00;
  r.cx = 0x2A15;
  Call(t, 0x10, r);
  EXPECT_EQ(t.machine.video.palette[21], 63);
  EXPECT_EQ(t.machine.video.palette[22], 42);
  EXPECT_EQ(t.machine.video.palette[23], 21);
  r = Ax(0x1015);
  r.bx = 7;
  r = Call(t, 0x10, r);
  EXPECT_EQ(r.dx >> 8, 63);
  EXPECT_EQ(r.cx, 0x2A15);
  r = Ax(0x1130);
  r.bx = 0x0300;
  r = Call(t, 0x10, r);
  // Many segment and offset pairs name one address, so the linear addresses are compared.
  EXPECT_EQ(Linear(r.es, r.bp), kRomFont8x8);
  // CX is the height of the characters on the screen, 16, and not that of the font asked for. DL
  // is the number of rows less one.
  EXPECT_EQ(r.cx, 16);
  EXPECT_EQ(r.dx & 0xFF, 24);
  r.ax = 0x1130;
  r.bx = 0x0400;
  r = Call(t, 0x10, r);
  // BH = 4 asks for the upper half of the font: character 128 at 8 bytes each, 1024 bytes on.
  EXPECT_EQ(Linear(r.es, r.bp), kRomFont8x8 + 128 * 8);
}

TEST(Services, KeyboardFunctions00hAnd01hPassOverExtendedOnlyKeys) {
  struct Case {
    uint16_t buffered, reported;  // 0: passed over
  };
  // A low byte of E0h with a scan code becomes 0, so 48E0h is reported as 4800h. A high byte of
  // E0h gives way to the scan code of the main key, so E00Dh becomes 1C0Dh. With a high byte of 0,
  // F0h and E0h are ordinary characters and stay.
  const Case cases[] = {
      {0x1E61, 0x1E61}, {0x48E0, 0x4800}, {0xE00D, 0x1C0D}, {0xE02F, 0x352F},
      {0x8500, 0},      {0x4CF0, 0},      {0x00F0, 0x00F0}, {0x00E0, 0x00E0},
  };
  for (const Case& c : cases) {
    TestMachine t;
    keyboard::PushKey(t.machine, c.buffered);
    // A space behind the key under test: when that key is passed over, this is the one reported.
    // Function 01h must leave the reported key in the buffer, as 00h then has to return the same
    // one.
    keyboard::PushKey(t.machine, 0x3920);
    Registers peek = Call(t, 0x16, Ax(0x0100));
    EXPECT_EQ(peek.ax, c.reported ? c.reported : 0x3920) << std::hex << c.buffered;
    EXPECT_EQ(peek.flags & cpu::kZeroFlag, 0);
    EXPECT_EQ(Call(t, 0x16, Ax(0x0000)).ax, c.reported ? c.reported : 0x3920)
        << std::hex << c.buffered;
  }
  for (const Case& c : cases) {  // functions 10h and 11h report every key as it is
    TestMachine t;
    keyboard::PushKey(t.machine, c.buffered);
    EXPECT_EQ(Call(t, 0x16, Ax(0x1100)).ax, c.buffered);
    EXPECT_EQ(Call(t, 0x16, Ax(0x1000)).ax, c.buffered);
  }
}

TEST(Services, KeyboardStatusAndShiftFlags) {
  TestMachine t;
  t.Script("");
  Registers r = Call(t, 0x16, Ax(0x0100));
  // Zero set means that no key waits, and AX then comes back as it was passed.
  EXPECT_NE(r.flags & cpu::kZeroFlag, 0);
  EXPECT_EQ(r.ax, 0x0100);
  EXPECT_EQ(Call(t, 0x16, Ax(0x0200)).ax & 0xFF, 0x20);  // Num Lock on
}

TEST(Services, DosCharacterOutput) {
  TestMachine t;
  Registers r = Ax(0x0200);
  r.dx = 'a';
  EXPECT_EQ(Call(t, 0x21, r).ax, 0x0261);
  r.dx = '\t';
  // From column 1 the tab writes seven blanks, and AL holds the last character written, a blank.
  EXPECT_EQ(Call(t, 0x21, r).ax, 0x0220);  // a tab: blanks to column 8
  EXPECT_EQ(video::Cursor(t.machine).column, 8);
  // The text ends at the dollar sign, which is not printed; what follows it must not appear. The
  // stream below has no carriage return either.
  const char text[] = "ok\r\n$not this";
  std::memcpy(t.machine.memory.At(Linear(0x2000, 0x10)), text, sizeof text);
  r = Ax(0x0900);
  r.ds = 0x2000;
  r.dx = 0x10;
  EXPECT_EQ(Call(t, 0x21, r).ax & 0xFF, '$');
  r = Ax(0x0600);
  r.dx = '!';
  Call(t, 0x21, r);
  EXPECT_EQ(t.stream, "a       ok\n!");
  EXPECT_EQ(Row(t, 1, 2), "! ");
}

TEST(Services, DosInputGivesAnExtendedKeyInTwoCalls) {
  TestMachine t;
  t.Script("{UP}x");
  // An extended key gives 0 first and its scan code, 48h for the up arrow, on the next call. The
  // second half waits in the machine, so another input function may fetch it.
  EXPECT_EQ(Call(t, 0x21, Ax(0x0800)).ax, 0x0800);
  EXPECT_EQ(Call(t, 0x21, Ax(0x0700)).ax, 0x0748);
  EXPECT_EQ(Call(t, 0x21, Ax(0x0100)).ax, 0x0178);  // echoed
  EXPECT_EQ(t.stream, "x");
  Registers r = Ax(0x0600);
  // With FFh in DL function 06h reads instead of writing, and returns at once: zero set and AL 0
  // if there is no key.
  r.dx = 0xFF;
  r = Call(t, 0x21, r);  // nothing waiting
  EXPECT_NE(r.flags & cpu::kZeroFlag, 0);
  EXPECT_EQ(r.ax, 0x0600);
}

TEST(Services, DosDateAndTimeAndTheEndOfTheProgram) {
  TestMachine t;  // virtual time: 2000-01-01, a Saturday, 12:00:00
  Registers r = Call(t, 0x21, Ax(0x2A00));
  EXPECT_EQ(r.cx, 2000);
  // DH is the month and DL the day; AL counts weekdays from Sunday as 0. For the time, CH is the
  // hour and CL the minute, so 0C00h is 12:00.
  EXPECT_EQ(r.dx, 0x0101);
  EXPECT_EQ(r.ax & 0xFF, 6);
  r = Call(t, 0x21, Ax(0x2C00));
  EXPECT_EQ(r.cx, 0x0C00);
  EXPECT_EQ(r.dx, 0x0000);
  for (uint16_t ax : {0x4C00, 0x0000}) {
    r = Ax(ax);
    // Serve is called directly because Call expects the result Done.
    EXPECT_EQ(cpu::Serve(t.machine, 0x21, r), ServiceResult::EndOfProgram);
  }
}

TEST(Services, TickCount) {
  TestMachine t;
  t.machine.clock.virtual_seconds = 3600;  // 13:00
  Registers r = Call(t, 0x1A, Ax(0x0000));
  // 46800 s at 18.2065 ticks a second make 852064, returned as 13 in CX and 96 in DX (13 * 65536 +
  // 96).
  EXPECT_EQ((uint32_t(r.cx) << 16) | r.dx, 852064u);  // 13 h of 1/18.2065 s
  EXPECT_EQ(r.ax & 0xFF, 0);
}

TEST(Services, MouseDriver) {
  TestMachine t;
  Registers r = Call(t, 0x33, Ax(0));
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  Call(t, 0x33, Ax(1));
  EXPECT_TRUE(mouse::Shown(t.machine));
  Call(t, 0x33, Ax(2));
  EXPECT_FALSE(mouse::Shown(t.machine));
  t.Script("{MOUSE 123 77}{LDOWN}");
  r = Call(t, 0x33, Ax(3));
  EXPECT_EQ(r.bx, 1);
  // 123 and 77 are rounded down to multiples of 8. The mouse is not moved again: in mode 13h the
  // same position is reported as 122 and 77.
  EXPECT_EQ(r.cx, 120);  // text mode: cells of 8
  EXPECT_EQ(r.dx, 72);
  Call(t, 0x10, Ax(0x0013));
  r = Call(t, 0x33, Ax(3));
  EXPECT_EQ(r.cx, 122);  // mode 13h: even across
  EXPECT_EQ(r.dx, 77);
}

TEST(Ports, TheSpeakerSoundsWhileItsGateIsOpen) {
  TestMachine t;
  Machine& m = t.machine;
  // B6h selects timer channel 2 with its divisor sent low byte first. 98h and 0Ah make 0A98h =
  // 2712, and 1193182 / 2712 is about 440.
  cpu::WritePort(m, 0x43, 0xB6);
  cpu::WritePort(m, 0x42, 0x98);  // 2712: 440 Hz
  cpu::WritePort(m, 0x42, 0x0A);
  cpu::WritePort(m, 0x61, 0x01);  // the gate without the speaker: silence
  EXPECT_EQ(m.speaker.gate_hz, 0);
  // The port is read first so that its other bits are written back unchanged.
  cpu::WritePort(m, 0x61, cpu::ReadPort(m, 0x61) | 0x03);
  EXPECT_EQ(m.speaker.gate_hz, 440);
  m.clock.virtual_seconds += 0.25;
  cpu::WritePort(m, 0x42, 0xA9);  // a new divisor while it sounds: 1000 Hz
  cpu::WritePort(m, 0x42, 0x04);
  m.clock.virtual_seconds += 0.5;
  // Closing the gate ends the second tone; the first ended when the new divisor took effect, after
  // 0.25 s.
  cpu::WritePort(m, 0x61, 0x00);
  ASSERT_EQ(m.speaker.played.size(), 2u);  // a divisor counts once both its bytes are written
  EXPECT_EQ(m.speaker.played[0].frequency_hz, 440);
  EXPECT_NEAR(m.speaker.played[0].seconds, 0.25, 1e-6);
  EXPECT_EQ(m.speaker.played[1].frequency_hz, 1000);
  EXPECT_NEAR(m.speaker.played[1].seconds, 0.5, 1e-6);
  cpu::WritePort(m, 0x42, 0x01);  // divisor 1: far above hearing, not sounded
  cpu::WritePort(m, 0x42, 0x00);
  cpu::WritePort(m, 0x61, 0x03);
  EXPECT_EQ(m.speaker.gate_hz, 0);
}

TEST(Ports, ColourRegistersKeyboardAndStatus) {
  TestMachine t;
  Machine& m = t.machine;
  cpu::WritePort(m, 0x3C8, 255);
  // A component keeps six bits, so 41h is stored as 1. After red, green and blue the index moves
  // on, from 255 round to 0, which puts the 4 in the red of register 0.
  for (uint8_t v : {0x41, 2, 3, 4}) cpu::WritePort(m, 0x3C9, v);  // 4 goes on to register 0
  EXPECT_EQ(m.video.palette[765], 1);
  EXPECT_EQ(m.video.palette[0], 4);
  cpu::WritePort(m, 0x3C7, 255);
  // Reading this port gives the state, not the index: 3 after an index for reading was set.
  EXPECT_EQ(cpu::ReadPort(m, 0x3C7), 3);
  EXPECT_EQ(cpu::ReadPort(m, 0x3C9), 1);
  EXPECT_EQ(cpu::ReadPort(m, 0x3C9), 2);
  EXPECT_EQ(cpu::ReadPort(m, 0x3C9), 3);
  EXPECT_EQ(cpu::ReadPort(m, 0x3C9), 4);
  keyboard::PushKey(m, 0x1E61);
  EXPECT_EQ(cpu::ReadPort(m, 0x60), 0x1E);
  // The retrace bit must differ between two reads in a row, so that a program waiting for it to
  // change gets on. Which of the two reads comes first does not matter. Bit 4 of port 61h is held
  // to the same rule.
  EXPECT_NE(cpu::ReadPort(m, 0x3DA) & 0x08, cpu::ReadPort(m, 0x3DA) & 0x08);
  EXPECT_NE(cpu::ReadPort(m, 0x61) & 0x10, cpu::ReadPort(m, 0x61) & 0x10);
  EXPECT_EQ(cpu::ReadPort(m, 0x1234), 0xFF);
}

}  // namespace
}  // namespace platform
