/*
 * Checks how DOS file names, with backslashes, a drive letter and no regard to case, are mapped to
 * the files of a case-sensitive host. Name lookup comes first, then what needs it: names for new
 * files, masks, opening, appending and deleting, and directory searches with DOS attributes and
 * error codes. The fixture gives each test the same small tree in a temporary directory that is
 * also the current one. Typed spellings and the confinement are set through free functions, so
 * they belong to the process and not to a test's objects.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "temp_dir.h"
#include "test_machine.h"

namespace platform {
namespace {

using testing::TempDir;

class DosNames : public ::testing::Test {
 protected:
  // Readme.TXT and readme.txt differ just in case, so a test can see which of the two a name
  // picks. This needs a host file system that keeps them apart.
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
  // As a member it is built before SetUp runs, so the relative names there already land in the
  // temporary directory.
  TempDir dir;
};

TEST_F(DosNames, FindExistingMatchesComponentsWithoutRegardToCase) {
  struct Case {
    const char* dos_name;
    const char* host_path;  // nullptr: not found
  };
  // Each component takes the spelling the host has. C: without a backslash after it stays relative
  // to the current directory, a doubled backslash counts as one, and "." and ".." are carried over
  // as written.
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

TEST_F(DosNames, ATypedSpellingComesAfterTheExactOneAndBeforeTheSearch) {
  // Both folders match PEERS\RUN. Peers comes first in byte order, so a plain search would go
  // there, and a result in peers can come from the typed spelling alone.
  for (const char* folder : {"peers/run", "Peers/run"}) {
    std::filesystem::create_directories(folder);
    TempDir::Touch(std::string(folder) + "/Prog.qm");
  }
  dos::AddTypedSpelling("peers\\run\\Prog.qm");
  dos::AddTypedSpelling("readme.TXT");  // names nothing as typed
  // The choice is made for each component. PEERS has no exact match and takes the typed peers;
  // Peers exists as written and wins, even when RUN and PROG.QM after it still have to be searched
  // for.
  EXPECT_EQ(dos::FindExisting("PEERS\\RUN\\PROG.QM"), "peers/run/Prog.qm");
  EXPECT_EQ(dos::FindExisting("Peers\\run\\Prog.qm"), "Peers/run/Prog.qm");
  EXPECT_EQ(dos::FindExisting("Peers\\RUN\\PROG.QM"), "Peers/run/Prog.qm");
  EXPECT_EQ(dos::FindExisting("README.TXT"), "Readme.TXT");
}

TEST_F(DosNames, RootedNamesStartAtTheHostRoot) {
  std::string dos_name = dir.path().string() + "/HELLO.QM";
  // Puts the host path into DOS form. A backslash right after C: stands for the host's root, so a
  // backslash alone gives "/".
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
  // Components that exist take the host's spelling and the others stay as given: games\old\NEW.QM
  // becomes Games/Old/NEW.QM. A missing folder is no error at this point; the path is returned all
  // the same.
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
  // A "?" stands for one character, so H?LO.QM does not fit the five letters of hello, and "?"
  // alone finds nothing because no file here has a name of one character. NOTES.* also fits a name
  // without an extension.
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
  // Three kinds of line end, CR LF, CR alone and LF alone, and a last line with none. The pair CR
  // LF must count once, or an empty line would follow "one".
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
  // The name of a folder can be found, but it does not open as a file.
  EXPECT_FALSE(in.OpenRead("docs"));
  EXPECT_FALSE(in.OpenRead("nothing.txt"));
}

TEST_F(DosNames, AppendAndDeleteFindTheExistingFile) {
  dos::File f;
  ASSERT_TRUE(f.OpenAppend("HELLO.QM"));
  f.Write("x\n");
  f.Close();
  // Read under the host's own spelling: had the append made a new HELLO.QM, this file would still
  // be empty.
  std::ifstream in("hello.qm");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "x");
  EXPECT_TRUE(dos::DeleteFile("Hello.Qm"));
  EXPECT_FALSE(std::filesystem::exists("hello.qm"));
  EXPECT_FALSE(dos::DeleteFile("Hello.Qm"));
}

// Every entry a search gives, as "NAME ATTRIBUTE", or "error N".
std::vector<std::string> SearchAll(std::string_view pattern, uint8_t attributes) {
  dos::DirectorySearch search;
  dos::FoundEntry found;
  int error = dos::FindFirst(search, pattern, attributes, found);
  std::vector<std::string> out;
  while (error == 0) {
    out.push_back(found.name + " " + std::to_string(found.attribute));
    error = dos::FindNext(search, found);
  }
  // Running out of entries is the normal end of a search and is left out when something was found.
  // With nothing found it is the result itself, "error 18".
  if (error != dos::kErrorNoMoreFiles || out.empty())
    out.push_back("error " + std::to_string(error));
  return out;
}

TEST_F(DosNames, DirectorySearchGivesWhatTheAttributesAskFor) {
  std::filesystem::create_directory(".cache");
  TempDir::Touch(".profile");
  using List = std::vector<std::string>;
  struct Case {
    const char* pattern;
    uint8_t attributes;
    List entries;
  };
  // The numbers are attribute bits: 32 for a file, 16 for a directory, and 2 more for hidden, here
  // a name that begins with a dot, so .cache is 18 and .profile 34. Asking for directories adds
  // them to the files and does not replace them. Names come in byte order, capitals before small
  // letters. Error 18 means nothing matched in a folder that exists, error 3 that the path leads
  // to no folder.
  const Case cases[] = {
      {"*.*", 0, {"Readme.TXT 32", "hello.qm 32", "notes 32", "readme.txt 32"}},
      {"*.*",
       dos::kAttributeDirectory,
       {"Games 16", "Readme.TXT 32", "docs 16", "hello.qm 32", "notes 32", "readme.txt 32"}},
      {"*.*",
       dos::kAttributeDirectory | dos::kAttributeHidden,
       {".cache 18", ".profile 34", "Games 16", "Readme.TXT 32", "docs 16", "hello.qm 32",
        "notes 32", "readme.txt 32"}},
      {"README.*", 0, {"Readme.TXT 32", "readme.txt 32"}},
      {"games\\", dos::kAttributeDirectory, {"Old 16"}},
      {"C:GAMES\\OLD\\*.QM", 0, {"Maze.qm 32"}},
      {"docs/*.txt", dos::kAttributeDirectory, {"File.Txt 32"}},
      {"*.BAS", 0, {"error 18"}},
      {"games\\*.*", 0, {"error 18"}},  // only a directory there
      {"nodir\\*.*", 0, {"error 3"}},
      {"hello.qm\\*.*", 0, {"error 3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchAll(c.pattern, c.attributes), c.entries) << c.pattern;
}

TEST_F(DosNames, DirectorySearchFromTheRootAndTheCurrentDirectory) {
  std::string here = dos::CurrentDirectory();
  std::string expected = "C:" + dir.path().string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(here, expected);
  EXPECT_EQ(SearchAll(here + "\\H*.*", 0), std::vector<std::string>{"hello.qm 32"});
  EXPECT_EQ(dos::FindExisting(here + "\\DOCS\\FILE.TXT"), (dir.path() / "docs/File.Txt").string());

  // At the root the backslash has to stay, since C: alone means the current directory. The test
  // then goes back to its own directory.
  std::filesystem::current_path("/");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\");
  std::filesystem::current_path(dir.path());
}

// Host names in UTF-8 that code page 437 can show only in part: the search shows the
// missing characters as "?", and the names it shows, upper-cased as the editor's
// fields do, open the same files.
TEST_F(DosNames, NamesOutsideTheCodePageShowAsQuestionMarksAndStillOpen) {
  TempDir::Touch("caf\xC3\xA9.gif", "e");     // é: 82h, upper-cased 90h
  TempDir::Touch("\xE4\xB8\xAD.gif", "cjk");  // a character without a code
  TempDir::Touch("b\xE9.gif", "latin1");      // a byte that is not UTF-8
  // The literal is split after BCh because b and e are hex digits and would be read as part of the
  // escape.
  std::filesystem::create_directory(
      "\xC3\xBC"
      "ber");  // über
  TempDir::Touch(
      "\xC3\xBC"
      "ber/x.gif");
  // The order follows the names as shown and not the host's bytes: "?" (3Fh) comes before b,
  // although the host name behind it begins with E4h.
  EXPECT_EQ(SearchAll("*.GIF", 0),
            (std::vector<std::string>{"?.gif 32", "b?.gif 32", "caf\x82.gif 32"}));

  struct Case {
    const char* dos_name;
    const char* contents;
  };
  const Case cases[] = {
      {"CAF\x90.GIF", "e"}, {"caf\x82.gif", "e"}, {"?.GIF", "cjk"}, {"B?.GIF", "latin1"}};
  // The files hold different texts, so the contents prove which one was opened.
  for (const Case& c : cases) {
    dos::File f;
    std::string bytes;
    ASSERT_TRUE(f.OpenRead(c.dos_name)) << c.dos_name;
    ASSERT_TRUE(f.ReadAll(bytes));
    EXPECT_EQ(bytes, c.contents) << c.dos_name;
  }
  // 9Ah is Ü, the capital of the ü in the host's folder name, so the folder part of a search is
  // matched without regard to case too.
  EXPECT_EQ(SearchAll("\x9A"
                      "BER\\*.GIF",
                      0),
            std::vector<std::string>{"x.gif 32"});
  EXPECT_TRUE(dos::AnyFileMatches("CAF\x90.*"));

  // A name that really has the "?" is a closer match than one that only shows it.
  TempDir::Touch("?.gif", "mark");
  dos::File f;
  std::string bytes;
  ASSERT_TRUE(f.OpenRead("?.GIF"));
  ASSERT_TRUE(f.ReadAll(bytes));
  EXPECT_EQ(bytes, "mark");
}

// Every accented letter the code page has in both cases matches its other case, in
// names and in masks; one that has no capital there (á, A0h) matches only itself.
TEST_F(DosNames, AccentedLettersMatchInEitherCase) {
  // The two lists run in step: host_names[i] is the small letter in UTF-8 and capitals[i] its
  // capital in the code page, such as ü and 9Ah. The loop goes by the first list because the
  // second also holds a closing zero.
  const char* host_names[] = {"\xC3\xBC", "\xC3\xA9", "\xC3\xA4", "\xC3\xA5",
                              "\xC3\xA7", "\xC3\xA6", "\xC3\xB6", "\xC3\xB1"};
  const char capitals[] = "\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
  for (std::size_t i = 0; i < std::size(host_names); ++i) {
    std::string host_name = std::string(host_names[i]) + ".qm";
    TempDir::Touch(host_name);
    std::string dos_name = std::string(1, capitals[i]) + ".QM";
    EXPECT_EQ(dos::FindExisting(dos_name).value_or("(not found)"), host_name) << i;
    EXPECT_TRUE(dos::AnyFileMatches(std::string(1, capitals[i]) + "*")) << i;
  }
  TempDir::Touch("\xC3\xA1.qm");  // á
  // An accent is not dropped to make a match: á is not found as a plain A.
  EXPECT_FALSE(dos::FindExisting("A.QM"));
  EXPECT_EQ(dos::FindExisting("\xA0.QM").value_or("(not found)"), "\xC3\xA1.qm");
}

// A harness confines a run to one folder: names that lead out of it, from the root or
// up through "..", name nothing there, and no command runs.
TEST_F(DosNames, AConfinedRunReachesNothingOutsideItsFolder) {
  std::filesystem::current_path("Games");
  // The limit holds for the whole process, so a destructor lifts it however the test ends; an
  // empty folder name means no limit.
  struct Confinement {
    Confinement() { dos::ConfineTo(std::filesystem::current_path().string()); }
    ~Confinement() { dos::ConfineTo(""); }
  } confined;
  std::string games = dir.path().string() + "\\Games";
  // OLD\..\..\HELLO.QM goes down one folder and up two, so what counts is where a name leads and
  // not how it begins. PathForCreate refuses with an empty path.
  const char* outside[] = {"..\\HELLO.QM", "OLD\\..\\..\\HELLO.QM", "\\", "..", "C:\\"};
  for (const char* name : outside) {
    EXPECT_FALSE(dos::FindExisting(name)) << name;
    EXPECT_EQ(dos::PathForCreate(name), "") << name;
  }
  EXPECT_EQ(dos::FindExisting("old\\maze.qm"), "Old/Maze.qm");
  // Going out and coming back in is allowed, because the name ends inside the folder.
  EXPECT_EQ(dos::FindExisting("..\\games\\old\\maze.qm"), "../Games/Old/Maze.qm");
  EXPECT_TRUE(dos::FindExisting(games + "\\OLD"));
  EXPECT_EQ(dos::PathForCreate("NEW.TXT"), "NEW.TXT");

  dos::File file;
  EXPECT_FALSE(file.OpenWrite("..\\NEW.TXT"));
  EXPECT_FALSE(file.OpenRead("..\\HELLO.QM"));
  // Looks in the parent folder itself, since a refused write must not leave a file behind either.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "NEW.TXT"));
  EXPECT_FALSE(dos::AnyFileMatches("..\\*.QM"));
  EXPECT_TRUE(dos::AnyFileMatches("OLD\\*.QM"));
  dos::DirectorySearch search;
  dos::FoundEntry found;
  // A search outside gives the same error as a folder that does not exist.
  EXPECT_EQ(dos::FindFirst(search, "..\\*.*", 0, found), dos::kErrorPathNotFound);

  testing::TestMachine t;
  // -1 stands for a command that was not run, and the absence of RAN.TXT confirms that no shell
  // carried it out.
  EXPECT_EQ(shell::Run(t.machine, "echo ran > RAN.TXT"), -1);
  EXPECT_FALSE(std::filesystem::exists("RAN.TXT"));
  std::filesystem::current_path(dir.path());
}

}  // namespace
}  // namespace platform
