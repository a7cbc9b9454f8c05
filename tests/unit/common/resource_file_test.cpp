/*
 * Checks resource files from the single number up to the whole file. The first tests compare
 * encoded 8-byte and 10-byte reals with the machine's own bytes and with bytes worked out by hand.
 * The file tests then build, change and reread files: Create makes a first header, entry and text,
 * Commit puts them under the file's name, and a later open lets entries and data be read or added.
 * A header is passed to ReadEntry, whose entry in turn tells ReadData where the bytes lie.
 */
#include "common/resource_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "common/graphics_kit.h"
#include "tests/unit/platform/temp_dir.h"
#include "tests/unit/platform/test_machine.h"

namespace common {
namespace {

using platform::testing::TempDir;

// MachineReal80 supplies expected bytes from the compiler's long double, which has the 10-byte
// form only where its significand is 64 bits.
static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double");

std::string Bytes(const uint8_t* bytes, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(QM_FIXTURES) + "/" + name);
}

// The machine's own forms: a double's 8 bytes, a long double's first 10.
std::string MachineReal64(double v) {
  uint8_t bytes[8];
  std::memcpy(bytes, &v, 8);
  return Bytes(bytes, 8);
}

std::string MachineReal80(long double v) {
  // A long double may take more than ten bytes, 16 on common 64-bit systems; the rest is padding
  // with no fixed content, so it is left out of the comparison.
  uint8_t bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v, sizeof v);
  return Bytes(bytes, 10);
}

TEST(ResourceReals, WholeNumbersEncodeAsTheMachineStoresThem) {
  // The list takes in the limits of exact whole doubles: 9007199254740992 is 2 to the 53rd, and
  // above it odd numbers are lost.
  const double values[] = {0,
                           1,
                           -1,
                           2,
                           3,
                           46,
                           59,
                           150,
                           2000,
                           2059,
                           32767,
                           -32768,
                           65535,
                           2147483648,
                           -123456789,
                           1e15,
                           -7,
                           4294967296,
                           9007199254740992.0,
                           -9007199254740991.0};
  for (double v : values) {
    uint8_t out64[8], out80[10];
    EncodeReal64(v, out64);
    EncodeReal80(v, out80);
    EXPECT_EQ(Bytes(out64, 8), MachineReal64(v)) << v;
    EXPECT_EQ(Bytes(out80, 10), MachineReal80(v)) << v;
    EXPECT_EQ(DecodeReal64(out64), v);
    EXPECT_EQ(DecodeReal80(out80), v);
  }
}

// These bytes don't depend on the compiler's own reals. 46 is 1.4375 times 2 to the 5th: the
// double's exponent is 1023 + 5 = 404h and its fraction starts with 7, giving 4047h in the last
// two bytes. The 10-byte form has exponent 16383 + 5 = 4004h and keeps the leading one bit, so its
// top significand byte is B8h. A minus sign sets the top bit of the last byte.
TEST(ResourceReals, MatchBytesWorkedOutByHand) {
  struct Case {
    double value;
    std::vector<uint8_t> real64, real80;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-1, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
      {-2, {0, 0, 0, 0, 0, 0, 0, 0xC0}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0xC0}},
      {46, {0, 0, 0, 0, 0, 0, 0x47, 0x40}, {0, 0, 0, 0, 0, 0, 0, 0xB8, 0x04, 0x40}},
      {59, {0, 0, 0, 0, 0, 0x80, 0x4D, 0x40}, {0, 0, 0, 0, 0, 0, 0, 0xEC, 0x04, 0x40}},
      {150, {0, 0, 0, 0, 0, 0xC0, 0x62, 0x40}, {0, 0, 0, 0, 0, 0, 0, 0x96, 0x06, 0x40}},
      {2000, {0, 0, 0, 0, 0, 0x40, 0x9F, 0x40}, {0, 0, 0, 0, 0, 0, 0, 0xFA, 0x09, 0x40}},
  };
  for (const Case& c : cases) {
    uint8_t out64[8], out80[10];
    EncodeReal64(c.value, out64);
    EncodeReal80(c.value, out80);
    EXPECT_EQ(std::vector<uint8_t>(out64, out64 + 8), c.real64) << c.value;
    EXPECT_EQ(std::vector<uint8_t>(out80, out80 + 10), c.real80) << c.value;
    EXPECT_EQ(DecodeReal64(c.real64.data()), c.value);
    EXPECT_EQ(DecodeReal80(c.real80.data()), c.value);
  }
}

// Extended reals that a double cannot hold come back as the machine converts them.
TEST(ResourceReals, LongSignificandsRoundAsTheMachineDoes) {
  // Doubles just above 2 to the 53rd are two apart, so the second and third values are ties: the
  // one ending in 993 goes down to 992 and the one in 995 up to 996, both with an even
  // significand. The first value, 2 to the 64th less one, rounds up and carries into the exponent.
  const long double values[] = {18446744073709551615.0L,
                                9007199254740993.0L,
                                9007199254740995.0L,
                                -36028797018963971.0L,
                                0.5L,
                                1e300L};
  for (long double v : values) {
    std::string bytes = MachineReal80(v);
    EXPECT_EQ(DecodeReal80(reinterpret_cast<const uint8_t*>(bytes.data())), double(v)) << double(v);
  }
}

TEST(ResourceKinds, HaveTheirListLabels) {
  struct Case {
    int kind;
    const char* label;
  };
  const Case cases[] = {{0, "COMMENT"}, {1, "STATIC"},  {2, "SPRITE"},       {3, "AUDIO"},
                        {4, "MIDI"},    {5, "UNDEF"},   {8, "UNDEF"},        {10, "UNDEF"},
                        {11, "UNDEF"},  {127, "UNDEF"}, {128, "Corruption"}, {255, "UNDEF"}};
  for (const Case& c : cases) EXPECT_EQ(KindLabel(uint8_t(c.kind)), c.label) << c.kind;
}

TEST(ResourceKinds, OnlyTheSignatureZeroZeroZeroIsAResourceFile) {
  ResourceHeader header;
  for (auto [signature, accepted] : {std::pair<const char*, bool>{"000", true},
                                     {"001", false},
                                     {"00", false},
                                     {"0000", false},
                                     {"", false}}) {
    // Only the signature changes between the cases, and the whole of it is compared: a shorter or
    // longer run of zeros fails.
    header.signature = signature;
    EXPECT_EQ(IsResourceFile(header), accepted) << signature;
  }
}

class ResourceFiles : public ::testing::Test {
 protected:
  TempDir dir;
};

// The expected file, built from offsets without using ResourceFile. The 23 header bytes hold the
// signature (3), the count (2), the directory offset 150 as a double (8) and the entry length 46
// in the 10-byte form. The entry takes bytes 150 to 195, 3 + 25 + 18 = 46, and its text 2000 to
// 2058.
std::string CreatedLayout() {
  std::string bytes(2059, '\0');
  const uint8_t header[] = {'0',  '0', '0', 1, 0, 0, 0, 0, 0,    0,    0xC0, 0x62,
                            0x40, 0,   0,   0, 0, 0, 0, 0, 0xB8, 0x04, 0x40};
  bytes.replace(0, sizeof header, Bytes(header, sizeof header));
  const uint8_t number_fields[] = {0, 0, 0, 0, 0, 0x40, 0x9F, 0x40,               // 2000
                                   0, 0, 0, 0, 0, 0,    0,    0xEC, 0x04, 0x40};  // 59
  bytes.replace(150, 3, std::string("\x01\x00\x00", 3));
  bytes.replace(153, 25, "Quillmark Resource       ");
  bytes.replace(178, 18, Bytes(number_fields, 18));
  bytes.replace(2000, 59, "Resource file created with Quillmark00.9DOSAlpha R-xxxxxxxx");
  return bytes;
}

TEST_F(ResourceFiles, CreateWritesTheLayoutAndKeepsTheFileOpen) {
  ResourceFile file;
  ASSERT_TRUE(file.Create("New.Res"));
  EXPECT_TRUE(file.IsOpen());
  ResourceHeader header = file.ReadHeader();
  EXPECT_FALSE(std::filesystem::exists("New.Res"));  // nothing shows before the commit
  ASSERT_TRUE(file.Commit());
  std::string created = TempDir::Read("New.Res");
  EXPECT_EQ(created, CreatedLayout());
  // The fixture, made from the layout by another program, has the same pieces.
  std::string fixture = Fixture("three_items.res");
  // Bytes 3 and 4 are left out, as the count is 1 in the new file and 3 in the fixture. The ranges
  // end before their second number.
  for (auto [from, to] : {std::pair{0, 3}, {5, 23}, {150, 196}, {2000, 2059}})
    EXPECT_EQ(fixture.substr(from, to - from), created.substr(from, to - from)) << from;

  EXPECT_TRUE(IsResourceFile(header));
  EXPECT_EQ(header.count, 1);
  EXPECT_EQ(header.directory_offset, 150);
  EXPECT_EQ(header.entry_length, 46);
  // The file was made as New.Res, so opening must match names without regard to case. Entries
  // count from 1.
  ASSERT_TRUE(file.OpenRead("NEW.RES"));
  ResourceEntry first = file.ReadEntry(header, 1);
  EXPECT_EQ(std::string(KindLabel(first.kind)) + ": " + first.name,
            "COMMENT: Quillmark Resource       ");
  EXPECT_EQ(first.tag, 1);
  EXPECT_EQ(file.ReadData(first), "Resource file created with Quillmark00.9DOSAlpha R-xxxxxxxx");
}

TEST_F(ResourceFiles, HeadersAndEntriesComeBackAsWritten) {
  ResourceFile file;
  ASSERT_TRUE(file.Create("R.RES"));
  ASSERT_TRUE(file.Commit());
  ASSERT_TRUE(file.OpenReadWrite("R.RES"));
  // A directory at 300 keeps the new entries clear of the creation entry, which ends before 196.
  ResourceHeader header{"000", 4, 300, 46};
  ASSERT_TRUE(file.WriteHeader(header));
  struct Case {
    int number;
    const char* name;
    const char* stored;
  };
  // A stored name is 25 bytes exactly, padded with blanks or cut. Entry 3 is skipped, so each
  // write must find its place from the number and not from the previous write.
  const Case cases[] = {
      {1, "Ball", "Ball                     "},
      {2, "Exactly twenty-five bytes", "Exactly twenty-five bytes"},
      {4, "A name far longer than the field", "A name far longer than th"},
  };
  for (const Case& c : cases) {
    ResourceEntry entry{0, uint8_t(c.number), c.name, 4000.0 + c.number, -3.0 * c.number};
    ASSERT_TRUE(file.WriteEntry(header, c.number, entry));
  }
  ResourceHeader read = file.ReadHeader();
  EXPECT_EQ(read.signature, "000");
  EXPECT_EQ(read.count, 4);
  EXPECT_EQ(read.directory_offset, 300);
  EXPECT_EQ(read.entry_length, 46);
  for (const Case& c : cases) {
    ResourceEntry entry = file.ReadEntry(read, c.number);
    EXPECT_EQ(entry.tag, 0);
    EXPECT_EQ(entry.kind, c.number);
    EXPECT_EQ(entry.name, c.stored);
    EXPECT_EQ(entry.data_offset, 4000.0 + c.number);
    EXPECT_EQ(entry.data_length, -3.0 * c.number);
  }
  // Closed first, so the bytes read by name don't depend on what an open file has yet to write
  // out.
  file.Close();
  // Entry i at directory_offset + (i - 1) * 46; the creation entry at 150 stays.
  std::string bytes = TempDir::Read("R.RES");
  EXPECT_EQ(bytes.substr(300 + 3 * 46 + 3, 6), "A name");
  EXPECT_EQ(bytes.substr(153, 18), "Quillmark Resource");
}

TEST_F(ResourceFiles, DataGoesAtTheEndAndReadsBack) {
  ResourceFile file;
  ASSERT_TRUE(file.Create("R.RES"));
  // AppendData returns the offset where the data went, which is what an entry needs to record:
  // 2059, then 2059 + 3, then 2062 + 400 after reopening.
  EXPECT_EQ(file.AppendData("abc"), 2059);
  EXPECT_EQ(file.AppendData(std::string(400, '\x07')), 2062);
  ASSERT_TRUE(file.Commit());
  ASSERT_TRUE(file.OpenReadWrite("r.res"));
  EXPECT_EQ(file.AppendData("xy"), 2462);
  // A sprite's entry records 402 bytes: its 400 and the two that follow it.
  std::string sprite = file.ReadData(ResourceEntry{0, 2, "", 2062, 402});
  EXPECT_EQ(sprite, std::string(400, '\x07') + "xy");
  file.Close();
  EXPECT_EQ(std::filesystem::file_size("R.RES"), 2464u);
}

TEST_F(ResourceFiles, DataIsRoundedAndCutWhereTheFileEnds) {
  // Each digit is its own offset, so a result shows which bytes were read.
  TempDir::Touch("DIGITS.RES", "0123456789");
  ResourceFile file;
  ASSERT_TRUE(file.OpenRead("digits.res"));
  struct Case {
    double offset, length;
    const char* bytes;
  };
  // Offset and length are each rounded, halves to even, before use: 2.5 and 3.5 become 2 and 4,
  // giving 2345. A length of 32767.4 rounds to 32767 and is read, while 32768 gives nothing. An
  // offset of 2 to the 32nd must not wrap round to 0.
  const Case cases[] = {
      {2.5, 3.5, "2345"}, {3.5, 2.5, "45"},      {0.4, 1.5, "01"}, {1, 0.5, ""},
      {1, 1.5, "12"},     {8, 5, "89"},          {10, 3, ""},      {50, 3, ""},
      {1, 0, ""},         {1, -2, ""},           {-1, 3, ""},      {0, 32767.4, "0123456789"},
      {0, 32768, ""},     {4294967296.0, 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file.ReadData(ResourceEntry{0, 1, "", c.offset, c.length}), c.bytes)
        << c.offset << " " << c.length;
  }
}

TEST_F(ResourceFiles, RecordsPastTheEndReadAsZeroBytes) {
  TempDir::Touch("SHORT.RES", "00");
  TempDir::Touch("EMPTY.RES");
  ResourceFile file;
  ASSERT_TRUE(file.OpenRead("SHORT.RES"));
  ResourceHeader header = file.ReadHeader();
  // The signature keeps its full three characters, with a zero byte for the one the file lacks.
  EXPECT_EQ(header.signature, std::string("00\0", 3));
  EXPECT_FALSE(IsResourceFile(header));
  EXPECT_EQ(header.count, 0);
  EXPECT_EQ(header.directory_offset, 0);
  ResourceEntry entry = file.ReadEntry(ResourceHeader{}, 3);
  EXPECT_EQ(entry.kind, 0);
  EXPECT_EQ(entry.name, std::string(25, '\0'));
  EXPECT_EQ(entry.data_offset, 0);
  EXPECT_FALSE(file.WriteHeader(ResourceHeader{}));  // opened for reading only
  ASSERT_TRUE(file.OpenRead("EMPTY.RES"));
  EXPECT_EQ(file.ReadHeader().signature, std::string(3, '\0'));
  EXPECT_FALSE(file.OpenRead("MISSING.RES"));
  EXPECT_FALSE(file.OpenReadWrite("MISSING.RES"));
}

// A file as the editor leaves it, made from the layout by the fixture script.
TEST_F(ResourceFiles, ReadsAFileWithACommentAPictureAndASprite) {
  ResourceFile file;
  ASSERT_TRUE(file.OpenRead(std::string(QM_FIXTURES) + "/THREE_ITEMS.RES"));
  ResourceHeader header = file.ReadHeader();
  ASSERT_TRUE(IsResourceFile(header));
  ASSERT_EQ(header.count, 3);
  const char* lists[] = {"COMMENT: Quillmark Resource       ", "STATIC: Title picture            ",
                         "SPRITE: Ball                     "};
  for (int i = 1; i <= 3; ++i) {
    ResourceEntry entry = file.ReadEntry(header, i);
    EXPECT_EQ(std::string(KindLabel(entry.kind)) + ": " + entry.name, lists[i - 1]);
    EXPECT_EQ(entry.tag, i == 1 ? 1 : 0);
  }
  std::string picture = file.ReadData(file.ReadEntry(header, 2));
  EXPECT_EQ(picture, Fixture("few_colours.gif"));
  platform::testing::TestMachine pc;
  std::string message;
  EXPECT_TRUE(LoadGif(pc.machine, picture, 0, 0, message)) << message;

  std::string sprite = file.ReadData(file.ReadEntry(header, 3));  // 402 at the end: 400
  ASSERT_EQ(sprite.size(), 400u);
  // The casts matter where char is signed, as 255 would compare as -1.
  EXPECT_EQ(uint8_t(sprite[0]), 255);              // a corner: transparent
  EXPECT_EQ(uint8_t(sprite[20 * 10 + 10]), 15);    // the middle
  EXPECT_EQ(uint8_t(sprite[20 * 2 + 9]), 40 + 2);  // the rim, by column
}

}  // namespace
}  // namespace common
