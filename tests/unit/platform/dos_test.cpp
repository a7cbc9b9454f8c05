#include "platform/dos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

class DosNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Games/Old");
    std::filesystem::create_directory("docs");
    TempDir::Touch("hello.qm");
    TempDir::Touch("Readme.TXT");
    TempDir::Touch("readme.txt");
    TempDir::Touch("notes");
    TempDir::Touch("Games/Old/Maze.qm");
    TempDir::Touch("docs/File.Txt");
  }
  TempDir dir;
};

TEST_F(DosNames, FindExistingMatchesComponentsWithoutRegardToCase) {
  struct Case {
    const char* dos_name;
    const char* host_path;  // nullptr: not found
  };
  const Case cases[] = {
      {"HELLO.QM", "hello.qm"},
      {"hello.qm", "hello.qm"},
      {"readme.txt", "readme.txt"},  // the exact spelling wins
      {"README.TXT", "Readme.TXT"},  // else the first case variant in byte order
      {"C:DOCS\\file.txt", "docs/File.Txt"},
      {"docs/FILE.TXT", "docs/File.Txt"},
      {"games\\old\\MAZE.QM", "Games/Old/Maze.qm"},
      {"games\\.\\old\\..\\old\\maze.qm", "Games/./Old/../Old/Maze.qm"},
      {"GAMES", "Games"},
      {"docs\\\\file.txt", "docs/File.Txt"},
      {"missing\\file.txt", nullptr},
      {"docs\\missing.txt", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto found = dos::FindExisting(c.dos_name);
    if (!c.host_path) {
      EXPECT_FALSE(found) << c.dos_name;
    } else {
      EXPECT_EQ(found.value_or("(not found)"), c.host_path) << c.dos_name;
    }
  }
}

TEST_F(DosNames, RootedNamesStartAtTheHostRoot) {
  std::string dos_name = dir.path().string() + "/HELLO.QM";
  for (char& c : dos_name) {
    if (c == '/') c = '\\';
  }
  auto found = dos::FindExisting("C:" + dos_name);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (dir.path() / "hello.qm").string());
  EXPECT_EQ(dos::FindExisting("\\"), "/");
}

TEST_F(DosNames, PathForCreateKeepsNewNamesAsSpelt) {
  struct Case {
    const char* dos_name;
    const char* host_path;
  };
  const Case cases[] = {
      {"NEW.TXT", "NEW.TXT"},
      {"HELLO.QM", "hello.qm"},  // rewrites the file that is there
      {"DOCS\\Out.Dat", "docs/Out.Dat"},
      {"games\\old\\NEW.QM", "Games/Old/NEW.QM"},
      {"NoDir\\Sub\\X.TXT", "NoDir/Sub/X.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::PathForCreate(c.dos_name), c.host_path) << c.dos_name;
}

TEST_F(DosNames, MasksMatchFilesOnly) {
  struct Case {
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", true},
      {"*.QM", true},
      {"H?LLO.QM", true},
      {"HELLO.*", true},
      {"NOTES.*", true},
      {"notes", true},
      {"*.BAS", false},
      {"H?LO.QM", false},
      {"GAMES", false},  // a directory
      {"games\\old\\*.qm", true},
      {"games\\old\\*.txt", false},
      {"nodir\\*.*", false},
      {"DOCS\\*.TXT", true},
      {"*E*.T?T", true},
      {"?", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::AnyFileMatches(c.pattern), c.matches) << c.pattern;
}

TEST_F(DosNames, FilesOpenThroughTheMapping) {
  dos::File out;
  ASSERT_TRUE(out.OpenWrite("DOCS\\LINES.TXT"));
  EXPECT_TRUE(out.Write("one\r\ntwo\rthree\nfour"));
  out.Close();
  ASSERT_TRUE(std::filesystem::exists("docs/LINES.TXT"));

  dos::File in;
  ASSERT_TRUE(in.OpenRead("docs\\lines.txt"));
  std::string line;
  for (const char* expected : {"one", "two", "three", "four"}) {
    EXPECT_FALSE(in.AtEnd());
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, expected);
  }
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_FALSE(in.OpenRead("docs"));
  EXPECT_FALSE(in.OpenRead("nothing.txt"));
}

TEST_F(DosNames, AppendAndDeleteFindTheExistingFile) {
  dos::File f;
  ASSERT_TRUE(f.OpenAppend("HELLO.QM"));
  f.Write("x\n");
  f.Close();
  std::ifstream in("hello.qm");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "x");
  EXPECT_TRUE(dos::DeleteFile("Hello.Qm"));
  EXPECT_FALSE(std::filesystem::exists("hello.qm"));
  EXPECT_FALSE(dos::DeleteFile("Hello.Qm"));
}

}  // namespace
}  // namespace platform
