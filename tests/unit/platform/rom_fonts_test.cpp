// The generated font tables against the console fonts they are made from.
#include "platform/rom_fonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/machine.h"
#include "platform/video.h"
#include "tests/unit/platform/test_machine.h"

namespace platform {
namespace {

// A font file taken apart: glyphs holds the bitmaps back to back, one byte a row and height bytes
// each, and unicode gives the index of the glyph that draws a character.
struct ConsoleFont {
  int height = 0;
  std::string glyphs;
  std::map<char32_t, int> unicode;
  // With a height of 16, glyph 65 is the 16 bytes from 1040 on.
  std::string Glyph(int index) const {
    return glyphs.substr(std::size_t(index * height), std::size_t(height));
  }
};

// Reads a version 1 PSF file: a four-byte header with the mode at 2 and the height at 3, the
// bitmaps, then the optional Unicode table.
ConsoleFont Load(const std::string& name) {
  std::string path = std::string(QM_CONSOLE_FONTS) + "/" + name;
  gzFile f = gzopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr) << path;
  std::string data;
  char buf[4096];
  // gzread gives 0 at the end and -1 on an error, and either one ends the loop.
  for (int n; f && (n = gzread(f, buf, sizeof buf)) > 0;) data.append(buf, std::size_t(n));
  if (f) gzclose(f);
  ConsoleFont font;
  font.height = uint8_t(data[3]);
  int count = (data[2] & 1) ? 512 : 256;
  font.glyphs = data.substr(4, std::size_t(count * font.height));
  std::size_t pos = 4 + std::size_t(count * font.height);
  // The table holds little-endian 16-bit units, so 41 00 is "A". FFFF closes the list of one glyph
  // and moves on to the next; FFFE is a separator and is skipped.
  for (int index = 0; (data[2] & 2) && pos + 1 < data.size() && index < count; pos += 2) {
    unsigned u = uint8_t(data[pos]) | (uint8_t(data[pos + 1]) << 8);
    if (u == 0xFFFF) {
      ++index;
    } else if (u != 0xFFFE) {
      // emplace keeps the first glyph when a character is listed more than once.
      font.unicode.emplace(char32_t(u), index);
    }
  }
  return font;
}

std::string Table(const uint8_t* table, int height, int code) {
  return std::string(reinterpret_cast<const char*>(table) + code * height, std::size_t(height));
}

TEST(RomFonts, TheTextFontIsTheVgaConsoleFontInCodeOrder) {
  ConsoleFont vga = Load("default8x16.psf.gz");
  ASSERT_EQ(vga.height, 16);
  for (int code : {1, 65, 103, 0xB0, 0xC9, 0xDB, 0xE1, 0xFE}) {
    EXPECT_EQ(Table(kFont8x16, 16, code), vga.Glyph(code)) << code;
  }
}

TEST(RomFonts, TheEightByEightFontIsComposedByUnicode) {
  ConsoleFont first = Load("cp857-8x8.psf.gz");
  ASSERT_EQ(first.height, 8);
  struct Case {
    int code;
    char32_t unicode;
  };
  for (Case c : {Case{'A', U'A'}, Case{0xB0, U'░'}, Case{0xC4, U'─'}, Case{0x81, U'ü'}}) {
    // Without this check, operator[] would add a missing character with index 0 and the comparison
    // below would use the wrong glyph.
    ASSERT_TRUE(first.unicode.count(c.unicode)) << c.code;
    EXPECT_EQ(Table(kFont8x8, 8, c.code), first.Glyph(first.unicode[c.unicode])) << c.code;
  }
  // No 8 x 8 console font has ∞: its glyph is the 8 x 16 one, each pair of rows joined.
  ConsoleFont vga = Load("default8x16.psf.gz");
  std::string tall = vga.Glyph(0xEC), reduced;
  // Rows 0 and 1 make row 0, and rows 14 and 15 make row 7. A dot set in either row is kept: 18h
  // and 24h give 3Ch.
  for (int r = 0; r < 8; ++r)
    reduced += char(tall[std::size_t(2 * r)] | tall[std::size_t(2 * r + 1)]);
  EXPECT_EQ(Table(kFont8x8, 8, 0xEC), reduced);
}

TEST(RomFonts, TheBiosKeepsTheSmallFontInItsRom) {
  testing::TestMachine pc;
  uint32_t at = video::RomFont8x8Address(pc.machine);
  // F000:FA6E is linear address FFA6Eh.
  EXPECT_EQ(at, Linear(0xF000, 0xFA6E));
  EXPECT_EQ(std::memcmp(pc.machine.memory.At(at), kFont8x8, sizeof kFont8x8), 0);
}

}  // namespace
}  // namespace platform
