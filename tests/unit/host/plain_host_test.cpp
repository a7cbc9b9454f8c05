/*
 * Checks that bytes arriving on a descriptor come out of PlainHost as single character events, and
 * that a lack of input is told apart from its end. Pipes supply the bytes, so a test decides when
 * the stream closes. NextInput takes a deadline and returns nothing when it passes or the stream
 * ends.
 */
#include "host/plain_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace host {
namespace {

// A plain host reading from a pipe that holds `input` and is then closed.
struct PipedHost {
  explicit PipedHost(const std::string& input) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], input.data(), input.size()), ssize_t(input.size()));
    close(fds[1]);
    read_end = fds[0];
    host = std::make_unique<PlainHost>(read_end, stdout);
  }
  ~PipedHost() {
    // The host goes first, while its descriptor is still open.
    host.reset();
    close(read_end);
  }

  std::u32string Chars() {
    std::u32string chars;
    while (auto event = host->NextInput(Clock::now() + std::chrono::seconds(5))) chars += event->ch;
    return chars;
  }

  int read_end = -1;
  std::unique_ptr<PlainHost> host;
};

TEST(PlainHost, LineEndsAreOneEnterEach) {
  struct Case {
    std::string input;
    std::u32string chars;
  };
  // In the fourth input the line ends are CR, CR LF and LF, hence three. The byte FF is not valid
  // UTF-8 and is dropped.
  const Case cases[] = {
      {"ab\n", U"ab\r"},       {"a\r\nb", U"a\rb"}, {"a\rb", U"a\rb"},
      {"\r\r\n\n", U"\r\r\r"}, {"\x1b[", U"\x1b["}, {"\xC3\xA9\xE2\x98\xBA", U"\u00E9\u263A"},
      {"x\xFFy", U"xy"},
  };
  for (const Case& c : cases) {
    PipedHost piped(c.input);
    EXPECT_EQ(piped.Chars(), c.chars);
    EXPECT_TRUE(piped.host->InputEnded());
  }
}

TEST(PlainHost, InputHasNotEndedBeforeTheEndOfTheStream) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "k", 1), 1);
  PlainHost host(fds[0], stdout);
  auto event = host.NextInput(Clock::now());
  ASSERT_TRUE(event);
  EXPECT_EQ(event->ch, U'k');
  EXPECT_FALSE(host.NextInput(Clock::now()));
  EXPECT_FALSE(host.InputEnded());
  close(fds[1]);
  EXPECT_FALSE(host.NextInput(Clock::now() + std::chrono::seconds(5)));
  EXPECT_TRUE(host.InputEnded());
  close(fds[0]);
}

}  // namespace
}  // namespace host
