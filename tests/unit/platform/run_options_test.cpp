/*
 * Gives ParseCommandLine argument lists and checks the three things it returns: the options, the
 * tail left for the program, and the error text. Options are read from the front up to the first
 * argument that is not one; the rest is joined into the tail, in code page 437 and with existing
 * host paths in DOS form. The help text is checked by looking for fragments of it, separately for
 * two program names.
 */
#include "platform/run_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

// The list holds the arguments alone, without the name of the program: its first element is
// already an option or the start of the tail.
ParsedCommandLine Parse(std::vector<std::string> args) {
  return ParseCommandLine(args);
}

TEST(CommandLine, ReadsEveryHostOption) {
  auto parsed = Parse({"--display=headless", "--keys=k.txt", "--virtual-time", "--timeout=2.5",
                       "--screen-dump=s.txt", "--screen-raw=s.bin", "--vga-dump=v.bin",
                       "--screenshot=p.png", "--sound-log=l.txt", "--wav=w.wav", "--record=r.txt",
                       "--scaling=integer", "--help", "--version"});
  // This stops the test on an error, so that the fields below are not compared after a failed
  // parse.
  ASSERT_EQ(parsed.error, "");
  const RunOptions& o = parsed.options;
  EXPECT_EQ(o.display, host::Display::Headless);
  EXPECT_EQ(o.keys_file, "k.txt");
  EXPECT_TRUE(o.virtual_time);
  // 2.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(o.timeout_seconds, 2.5);
  EXPECT_EQ(o.screen_dump, "s.txt");
  EXPECT_EQ(o.screen_raw, "s.bin");
  EXPECT_EQ(o.vga_dump, "v.bin");
  EXPECT_EQ(o.screenshot, "p.png");
  EXPECT_EQ(o.sound_log, "l.txt");
  EXPECT_EQ(o.wav, "w.wav");
  EXPECT_EQ(o.record, "r.txt");
  EXPECT_EQ(o.scaling, "integer");
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  EXPECT_EQ(parsed.tail, "");
}

TEST(CommandLine, TheTailStartsAtTheFirstArgumentThatIsNotAnOption) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;
    host::Display display;
  };
  // Arguments are joined by one blank, and blanks inside an argument stay as they are. An option
  // after the first plain argument belongs to the tail. "--" is dropped itself and lets the tail
  // begin with something that looks like an option.
  const Case cases[] = {
      {{}, "", host::Display::Auto},
      {{"PROG", "/T"}, "PROG /T", host::Display::Auto},
      {{"--display=plain", "PROG", "/T"}, "PROG /T", host::Display::Plain},
      {{"PROG", "--display=plain"}, "PROG --display=plain", host::Display::Auto},
      {{"--", "--odd"}, "--odd", host::Display::Auto},
      {{"/S", "/1IDE", "a  b"}, "/S /1IDE a  b", host::Display::Auto},
      {{"caf\xC3\xA9"}, "caf\x82", host::Display::Auto},
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.tail, c.tail);
    EXPECT_EQ(parsed.options.display, c.display);
  }
}

TEST(CommandLine, AWrongOptionIsNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string complaint;
  };
  // For an unknown option the complaint quotes only the part before "=". A value that is missing
  // and one that is wrong get the same text for --display, and a number must use up its whole
  // value: "5s" is refused like "ten".
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--frob=1"}, "unknown option '--frob'"},
      {{"--display=vga"}, "--display must be auto, window, terminal, plain or headless"},
      {{"--display"}, "--display must be auto, window, terminal, plain or headless"},
      {{"--timeout=0"}, "--timeout must be a positive number of seconds"},
      {{"--timeout=-3"}, "--timeout must be a positive number of seconds"},
      {{"--timeout=ten"}, "--timeout must be a positive number of seconds"},
      {{"--timeout=5s"}, "--timeout must be a positive number of seconds"},
      {{"--keys"}, "--keys needs a file name (--keys=FILE)"},
      {{"--screen-dump="}, "--screen-dump needs a file name (--screen-dump=FILE)"},
      {{"--virtual-time=yes"}, "--virtual-time takes no value"},
      {{"--scaling=huge"}, "--scaling must be aspect, integer or stretch"},
      {{"--pace=0"}, "--pace must be a number of statements a second (--pace=2000)"},
      {{"--pace=fast"}, "--pace must be a number of statements a second (--pace=2000)"},
      {{"--pace="}, "--pace must be a number of statements a second (--pace=2000)"},
  };
  // The name in front comes from the host layer, so the expected texts don't depend on what the
  // test program is called.
  std::string prefix = std::string(host::ProgramName()) + ": ";
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, prefix + c.complaint);
}

TEST(CommandLine, APaceAloneIsThatOfAPcOfTheTime) {
  EXPECT_EQ(Parse({"--pace=500"}).options.pace, 500);
  // A value is taken only after "=", so GAME is the start of the tail here and not the pace. The
  // bare option means 2000, while "--pace=" with nothing behind it is an error.
  EXPECT_EQ(Parse({"--pace", "GAME"}).options.pace, 2000);
  EXPECT_EQ(Parse({"GAME"}).options.pace, 0);
}

TEST(CommandLine, ExistingHostPathsReachTheTailInDosForm) {
  TempDir dir;
  std::filesystem::create_directories("examples/sub");
  TempDir::Touch("examples/tour.qm");
  TempDir::Touch("examples/sub/Game.QM");
  std::string root = dir.path().string();
  // The expected form of an absolute path is the same path with each slash turned round.
  std::string root_dos = root;
  for (char& c : root_dos) {
    if (c == '/') c = '\\';
  }
  struct Case {
    std::string arg, tail;
  };
  // An absolute host path and a DOS switch both begin with a slash; what tells them apart is
  // whether such a path exists. So the root directory is converted, while /S and the missing
  // examples/none.qm keep their slashes. A path found only by adding .QM or by ignoring case is
  // converted as it was typed, without the extension or the case of the real file.
  const Case cases[] = {
      {"examples/tour.qm", "examples\\tour.qm"},
      {"examples/tour", "examples\\tour"},           // with .QM added
      {"EXAMPLES/SUB/game", "EXAMPLES\\SUB\\game"},  // matched as DOS names are
      {"examples/", "examples\\"},
      {root, root_dos},
      {"examples/none.qm", "examples/none.qm"},
      {"/S", "/S"},
      {"/1IDE", "/1IDE"},
      {"tour.qm", "tour.qm"},
  };
  // The option in front is used up by the parser, which leaves a tail made of the path alone.
  for (const Case& c : cases) EXPECT_EQ(Parse({"--virtual-time", c.arg}).tail, c.tail) << c.arg;
}

TEST(CommandLine, HelpListsEveryOption) {
  std::string help = HostOptionsHelp("qmark");
  EXPECT_NE(
      help.find("qmark [HOST OPTIONS] [FILE.QM] [/I] [/T] [/R] [/S] [/NOARRAY] [/CFF] [/1IDE]"),
      std::string::npos);
  for (const char* option :
       {"--display=", "--keys=", "--virtual-time",
        "--timeout=", "--screen-dump=", "--screen-raw=", "--vga-dump=", "--screenshot=",
        "--sound-log=", "--wav=", "--record=", "--scaling=", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("qmark --bind PROG.QM [-o OUTPUT]"), std::string::npos);
  // The usage line depends on the name passed in: qmred takes a plain file name and has no --bind.
  EXPECT_NE(HostOptionsHelp("qmred").find("qmred [HOST OPTIONS] [FILENAME.QM]"), std::string::npos);
  EXPECT_EQ(HostOptionsHelp("qmred").find("--bind"), std::string::npos);
}

}  // namespace
}  // namespace platform
