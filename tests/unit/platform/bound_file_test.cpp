/*
 * Checks the reader and the writer of a bound program: one file that holds an interpreter, then a
 * block of program lines and items, then a trailer that gives the block's offset and ends in a
 * signature. The in-memory tests build such files from a fake ELF image and MakeBlock, and hand
 * them to ReadLayout through LayoutOf. The result is one of three: a file, a problem text, or
 * neither when there is no bound program at all. The last two tests call WriteBoundFile on disk in
 * a temporary directory.
 */
#include "platform/bound_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace platform::bound {
namespace {

// A file of `bytes`, read as the reader reads the running file; a read outside the
// file fails the test.
Layout LayoutOf(const std::string& bytes) {
  // The reader gets a size and a callback that returns the bytes at a position. The check on the
  // position is needed because substr throws when it starts past the end, while a count that runs
  // over the end is cut short by substr itself.
  return ReadLayout(bytes.size(), [&bytes](uint64_t position, std::size_t count) {
    EXPECT_LE(position + count, bytes.size()) << "read outside the file";
    if (position >= bytes.size()) return std::string();
    return bytes.substr(std::size_t(position), count);
  });
}

// The smallest ELF image the reader knows: a header whose section table (one entry)
// is the last thing in the image, 128 bytes in all.
std::string FakeInterpreter() {
  // The end of the section table gives the image's length: 64 + 1 * 64 = 128. Bytes after that do
  // not belong to the image, which lets a cut block be told from a plain interpreter.
  std::string elf(128, '\0');
  elf.replace(0, 4, "\x7f\x45LF");  // 0x7F, then "ELF"
  elf[4] = 2;                       // 64-bit
  elf[5] = 1;                       // little-endian
  elf[0x28] = 64;                   // the section table at 64
  elf[0x3A] = 64;                   // of 64-byte entries
  elf[0x3C] = 1;                    // one of them
  return elf;
}

// Low byte first, as the trailer holds its offset: 1000 (3E8h) gives E8 03 and six zero bytes.
std::string PutU64(uint64_t v) {
  std::string s;
  for (int i = 0; i < 8; ++i) s += char(uint8_t(v >> (8 * i)));
  return s;
}

const std::vector<std::string> kLines = {"SAY \"hi\"!", "", "  ' a comment", "IF A DO SAY 1"};

std::string GoodFile() {
  std::string interpreter = FakeInterpreter();
  // MakeBlock has to be told where the block will start, here 128, since offsets in the finished
  // file count from the start of the file and not of the block.
  return interpreter +
         MakeBlock(kLines,
                   {{ItemKind::ResourceFile, "GAME.RES", "resource bytes"},
                    {ItemKind::WindowModule, "quillmark-sdl.so", std::string(300, 'm')}},
                   interpreter.size());
}

TEST(BoundFile, ReadsWhatWasWritten) {
  std::string file = GoodFile();
  Layout layout = LayoutOf(file);
  ASSERT_TRUE(layout.file) << layout.problem;
  EXPECT_EQ(layout.problem, "");
  EXPECT_EQ(layout.file->interpreter_length, 128u);
  EXPECT_EQ(layout.file->lines, kLines);
  ASSERT_EQ(layout.file->items.size(), 2u);
  const Item& resource = layout.file->items[0];
  EXPECT_EQ(resource.kind, ItemKind::ResourceFile);
  EXPECT_EQ(resource.name, "GAME.RES");
  // An item is given by offset and length, so its bytes are taken from the whole file.
  EXPECT_EQ(file.substr(resource.offset, resource.length), "resource bytes");
  const Item& module = layout.file->items[1];
  EXPECT_EQ(module.kind, ItemKind::WindowModule);
  EXPECT_EQ(file.substr(module.offset, module.length), std::string(300, 'm'));
}

TEST(BoundFile, APlainInterpreterIsNoBoundProgram) {
  for (const std::string& file :
       {std::string(), std::string("short"), FakeInterpreter(),
        std::string(5000, 'x') /* not ELF: nothing to say it was cut */}) {
    Layout layout = LayoutOf(file);
    // Neither a file nor a problem: having no bound program is a normal result and must stay apart
    // from damage.
    EXPECT_FALSE(layout.file);
    EXPECT_EQ(layout.problem, "");
  }
}

TEST(BoundFile, DamageIsRefused) {
  const std::string good = GoodFile();
  const std::string interpreter = FakeInterpreter();
  const std::string trailer_end = std::string(kSignature);
  // Lines without items and without a trailer, so that a case can put half an item header before a
  // trailer of its own.
  std::string lines_only = MakeBlock(kLines, {}, interpreter.size());
  lines_only.resize(lines_only.size() - kTrailerBytes);
  std::string long_item = good;
  // The module's 64-bit length: 8 bytes before its 300 bytes, which end the block.
  long_item.replace(good.size() - kTrailerBytes - 300 - 8, 8, PutU64(uint64_t(1) << 62));
  struct Case {
    const char* what;
    std::string file;
  };
  // Each case spoils one thing. The line count and the line lengths are two bytes, low byte first:
  // 01 00 FF FF and then "abc" is one line said to be 65535 bytes long with three bytes there.
  // Strings with zero bytes are built with an explicit length, as they would otherwise end at the
  // first zero.
  const Case cases[] = {
      {"offset past the end", interpreter + PutU64(1000) + trailer_end},
      {"offset far past the end", interpreter + PutU64(~uint64_t(0)) + trailer_end},
      {"an empty block", interpreter + PutU64(interpreter.size()) + trailer_end},
      {"a line count past the block",
       interpreter + std::string("\xff\xff\x00\x00", 4) + PutU64(interpreter.size()) + trailer_end},
      {"a line longer than the block", interpreter +
                                           std::string("\x01\x00\xff\xff\x61\x62\x63", 7) +
                                           PutU64(interpreter.size()) + trailer_end},
      {"the ten empty records missing",
       interpreter + std::string("\x00\x00", 2) + PutU64(interpreter.size()) + trailer_end},
      {"an item's length past the block", long_item},
      {"half an item header",
       interpreter + lines_only + "\x01\x05" + PutU64(interpreter.size()) + trailer_end},
      {"the trailer cut", good.substr(0, good.size() - 1)},
      {"the block cut", good.substr(0, 200)},
  };
  for (const Case& c : cases) {
    Layout layout = LayoutOf(c.file);
    EXPECT_FALSE(layout.file) << c.what;
    EXPECT_NE(layout.problem, "") << c.what;
    EXPECT_EQ(layout.problem.find('\n'), std::string::npos) << c.what;
  }
}

// However the file is cut after its interpreter, the reader says it is damaged.
TEST(BoundFile, EveryCutIsDamage) {
  const std::string good = GoodFile();
  // Starts at 129 because the first 128 bytes alone are a whole interpreter, which is no damage.
  // The full size is left out, as that file is good.
  for (std::size_t size = 129; size < good.size(); ++size) {
    Layout layout = LayoutOf(good.substr(0, size));
    EXPECT_FALSE(layout.file) << size;
    EXPECT_NE(layout.problem, "") << size;
  }
}

TEST(BoundFile, WritesTheInterpreterAndTheBlockExecutable) {
  testing::TempDir dir;
  std::string error;
  uint64_t interpreter_length = 0;
  // The block cannot be made before its offset is known, so the writer passes the interpreter's
  // length to this callback. The length is kept to compare it with the layout below.
  auto block_for = [&](uint64_t length) {
    interpreter_length = length;
    return MakeBlock(kLines, {}, length);
  };
  ASSERT_TRUE(WriteBoundFile("out", "", block_for, error)) << error;
  std::ifstream in("out", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  Layout layout = LayoutOf(bytes.str());
  ASSERT_TRUE(layout.file) << layout.problem;
  EXPECT_EQ(layout.file->lines, kLines);
  EXPECT_EQ(layout.file->interpreter_length, interpreter_length);
  // The interpreter part is a copy of the running executable, here the test program itself, so a
  // real ELF image also has to give the right length.
  EXPECT_EQ(interpreter_length, std::filesystem::file_size("/proc/self/exe"));
  struct stat st {};
  ASSERT_EQ(stat("out", &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"out"});  // no temporary stays
}

TEST(BoundFile, NeverWritesOverTheProgram) {
  testing::TempDir dir;
  testing::TempDir::Touch("PROG.QM", "SAY 1\n");
  std::string error;
  // Output and program are the same file, so the write must be refused before the file is touched:
  // the six bytes of "SAY 1" and its line end are still there afterwards.
  EXPECT_FALSE(WriteBoundFile(
      "PROG.QM", "PROG.QM", [](uint64_t n) { return MakeBlock({}, {}, n); }, error));
  EXPECT_NE(error.find("the program"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::file_size("PROG.QM"), 6u);
}

}  // namespace
}  // namespace platform::bound
