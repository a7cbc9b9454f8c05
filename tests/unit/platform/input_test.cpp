/*
 * Follows input events on their way to the BIOS-style key buffer, the mouse state and the break
 * trap. Events come from a keys script or from a host, and they are taken in order when the
 * program polls, reads a key or queries the mouse, not when they are loaded. A wait or a key can
 * therefore hold back what stands behind it. The tests run on virtual time, so waits pass without
 * real delay.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "test_machine.h"

namespace platform {
namespace {

using host::KeyName;
using testing::TestMachine;

// Gives each event a fresh machine, so no earlier key can be in the buffer. 0xFFFF means that
// Apply put no key there; when Apply returns true a key must be waiting, or the dereference has
// nothing to read.
uint16_t KeyFor(host::InputEvent event) {
  TestMachine t;
  if (!input::Apply(t.machine, event)) return 0xFFFF;
  return *keyboard::TakeKey(t.machine);
}

// Sets no kind, so it relies on a new InputEvent being a character.
host::InputEvent Char(char32_t ch) {
  host::InputEvent event;
  event.ch = ch;
  return event;
}

host::InputEvent Key(KeyName name) {
  host::InputEvent event;
  event.kind = host::InputEvent::Kind::Key;
  event.key = name;
  return event;
}

TEST(Input, CharactersBecomeTheKeysThatTypeThem) {
  struct Case {
    char32_t ch;
    uint16_t key;
  };
  // The high byte is the scan code and the low byte the character in code page 437: 'a' is key
  // 0x1E with 0x61. No key types é, so its scan code is 0. The smiley is character 1 in that code
  // page and becomes the same 0x1E01 as Ctrl+A. Both 10 and 13 give Enter.
  const Case cases[] = {
      {U'a', 0x1E61}, {U'A', 0x1E41}, {U'1', 0x0231}, {U'!', 0x0221}, {U' ', 0x3920},
      {U'/', 0x352F}, {U'?', 0x353F}, {U'|', 0x2B7C}, {U'~', 0x297E}, {13, 0x1C0D},
      {10, 0x1C0D},   {27, 0x011B},   {8, 0x0E08},    {9, 0x0F09},    {1, 0x1E01},
      {U'é', 0x0082}, {U'░', 0x00B0}, {U'☺', 0x1E01},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFor(Char(c.ch)), c.key) << unsigned(c.ch);
}

TEST(Input, NamedKeysBecomeTheirExtendedCodes) {
  struct Case {
    KeyName name;
    uint16_t key;
  };
  // Keys that type no character have a low byte of 0. F11 and F12 do not continue from F10's 0x44
  // but use 0x85 and 0x86.
  const Case cases[] = {
      {KeyName::Enter, 0x1C0D},     {KeyName::Esc, 0x011B},    {KeyName::Tab, 0x0F09},
      {KeyName::Backspace, 0x0E08}, {KeyName::Up, 0x4800},     {KeyName::Down, 0x5000},
      {KeyName::Left, 0x4B00},      {KeyName::Right, 0x4D00},  {KeyName::Home, 0x4700},
      {KeyName::End, 0x4F00},       {KeyName::PgUp, 0x4900},   {KeyName::PgDn, 0x5100},
      {KeyName::Insert, 0x5200},    {KeyName::Delete, 0x5300}, {KeyName::F1, 0x3B00},
      {KeyName::F10, 0x4400},       {KeyName::F11, 0x8500},    {KeyName::F12, 0x8600},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFor(Key(c.name)), c.key) << int(c.name);
}

TEST(Input, CtrlCAndCtrlBreakRaiseTheTrapInsteadOfAKey) {
  // Character 3 is what Ctrl+C types as text, so it has to take the same path as the two named
  // keys. Apply returns false because no key was stored.
  for (host::InputEvent event : {Char(3), Key(KeyName::CtrlC), Key(KeyName::CtrlBreak)}) {
    TestMachine t;
    EXPECT_FALSE(input::Apply(t.machine, event));
    EXPECT_TRUE(t.machine.keyboard.break_trap);
  }
}

TEST(Input, ACharacterWithoutACodeIsSkipped) {
  TestMachine t;
  ::testing::internal::CaptureStderr();
  // The euro sign is not in code page 437. It is reported on stderr by its code point and leaves
  // the buffer empty.
  EXPECT_FALSE(input::Apply(t.machine, Char(U'€')));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("U+20AC"), std::string::npos);
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
}

TEST(Input, AKeyIsTakenOnlyWhenTheProgramLooksForOne) {
  TestMachine t;
  t.Script("ab");
  // Loading the script consumes nothing: next is the index of the first item not yet taken.
  EXPECT_EQ(t.machine.input.next, 0u);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x1E61);
  EXPECT_EQ(t.machine.input.next, 1u);
  EXPECT_FALSE(input::Ended(t.machine));
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x3062);
  EXPECT_TRUE(input::Ended(t.machine));
}

// A script's break comes at the next poll, as the keyboard's does, but only when it is
// the next item: keys and mouse moves before it wait for a read. A {WAIT} just before
// it starts at the poll and holds it back.
TEST(Input, AScriptBreakThatIsTheNextItemComesWithoutARead) {
  struct Case {
    const char* script;
    bool raised_at_once;
  };
  // A {WAIT 0} is over at the poll that starts it, so the break behind it comes at once. A {WAIT
  // 1} still has its second to run.
  const Case cases[] = {
      {"{CTRL+C}", true},          {"{CTRL+BREAK}x", true},        {"a{CTRL+C}", false},
      {"{WAIT 1}{CTRL+C}", false}, {"{MOUSE 1 1}{CTRL+C}", false}, {"{WAIT 1}a{CTRL+C}", false},
      {"{WAIT 0}{CTRL+C}", true},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.Script(c.script);
    input::TakeWaitingBreak(t.machine);
    EXPECT_EQ(t.machine.keyboard.break_trap, c.raised_at_once) << c.script;
  }
}

TEST(Input, AScriptBreakAfterWaitsComesWhenTheyAreOver) {
  TestMachine t;
  t.Script("{WAIT 1}{WAIT 2}{CTRL+C}x");
  // The poll at 0 starts the first wait, which ends at 1. The second then runs from 1 to 3, so 2.5
  // is still too early.
  for (double now : {0.0, 0.5, 1.0, 2.5}) {
    t.machine.clock.virtual_seconds = now;
    input::TakeWaitingBreak(t.machine);
    EXPECT_FALSE(t.machine.keyboard.break_trap) << now;
  }
  t.machine.clock.virtual_seconds = 3;
  input::TakeWaitingBreak(t.machine);
  EXPECT_TRUE(t.machine.keyboard.break_trap);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x2D78);
}

TEST(Input, AWaitHoldsWhatFollowsUntilItsTimeInVirtualTime) {
  TestMachine t;
  t.Script("a{WAIT 1}b");
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x1E61);
  // This read meets the wait and finds no key. The two sleeps of half a second then add up to its
  // full second.
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
  EXPECT_FALSE(input::Ended(t.machine));
  clock::Sleep(t.machine, 0.5);
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
  clock::Sleep(t.machine, 0.5);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x3062);
}

TEST(Input, AWaitAtTheEndHoldsTheEndOfInput) {
  TestMachine t;
  t.Script("{WAIT 3}");
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
  // No item follows the wait, yet the input has not ended until its time is over. WaitKey then
  // moves the clock through the three seconds and returns without a key.
  EXPECT_FALSE(input::Ended(t.machine));
  EXPECT_FALSE(keyboard::WaitKey(t.machine));
  EXPECT_NEAR(t.machine.clock.virtual_seconds, 3, 1e-9);
}

TEST(Input, MouseItemsApplyOnAMouseQueryAndStopAtAKey) {
  TestMachine t;
  t.Script("{MOUSE 100 50}{LDOWN}x{MOUSE 7 8}");
  mouse::Status status = mouse::Query(t.machine);
  EXPECT_EQ(status.x, 100);
  EXPECT_EQ(status.y, 50);
  EXPECT_EQ(status.buttons, 1);
  // Both mouse items are taken and the x at index 2 is not. The next query must stop there too, or
  // the move to 7, 8 would overtake the key.
  EXPECT_EQ(t.machine.input.next, 2u);
  status = mouse::Query(t.machine);
  EXPECT_EQ(status.x, 100);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x2D78);
  status = mouse::Query(t.machine);
  EXPECT_EQ(status.x, 7);
  EXPECT_EQ(status.y, 8);
}

TEST(Input, AKeyboardReadAppliesMouseItemsOnTheWay) {
  TestMachine t;
  t.Script("{MOUSE 9999 -5}{RDOWN}q");
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x1071);
  // Positions are clamped to the screen: 9999 becomes 639 and -5 becomes 0.
  EXPECT_EQ(t.machine.mouse.x, 639);
  EXPECT_EQ(t.machine.mouse.y, 0);
  EXPECT_TRUE(t.machine.mouse.right);
}

TEST(Input, ADumpItemWritesTheScreenAtThatMoment) {
  TestMachine t;
  auto path = std::filesystem::temp_directory_path() / "qm_input_dump_test.txt";
  t.Script("a{SCREEN " + path.string() + "}b");
  video::WriteText(t.machine, "before", 7);
  // Takes the a and stops before the dump item. The second read passes the dump on its way to the
  // b, after the screen has changed, so the file must hold "after".
  keyboard::TakeKey(t.machine);
  video::ClearText(t.machine, 7);
  video::WriteText(t.machine, "after", 7);
  keyboard::TakeKey(t.machine);
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "after");
  std::filesystem::remove(path);
}

// A host with a mouse whose events are given in advance.
class QueuedHost : public host::Host {
 public:
  explicit QueuedHost(std::deque<host::InputEvent> events, bool mouse = true)
      : events_(std::move(events)), mouse_(mouse) {}
  // Ignores the deadline and returns at once, with nothing when the queue is empty.
  std::optional<host::InputEvent> NextInput(host::Clock::time_point) override {
    if (events_.empty()) return std::nullopt;
    host::InputEvent event = events_.front();
    events_.pop_front();
    return event;
  }
  bool InputEnded() const override { return events_.empty(); }
  bool HasMouse() const override { return mouse_; }

 private:
  std::deque<host::InputEvent> events_;
  bool mouse_;
};

host::InputEvent Move(int x, int y) {
  host::InputEvent event;
  event.kind = host::InputEvent::Kind::MouseMove;
  event.x = x;
  event.y = y;
  return event;
}

TEST(Input, AKeyMetByAMouseQueryWaitsForTheKeyboard) {
  Machine m(TestMachine::VirtualTime(),
            std::make_unique<QueuedHost>(std::deque{Move(10, 20), Char(U'k'), Move(30, 40)}));
  // The query has to take the k from the host to learn that no more mouse events come before it.
  // The k is kept for the keyboard, and the move behind it waits until the k is read.
  EXPECT_EQ(mouse::Query(m).x, 10);
  EXPECT_EQ(mouse::Query(m).x, 10);
  EXPECT_FALSE(input::Ended(m));
  EXPECT_EQ(keyboard::TakeKey(m), 0x256B);
  EXPECT_EQ(mouse::Query(m).y, 40);
  EXPECT_TRUE(input::Ended(m));
}

TEST(Input, AHostWithoutAMouseIsNotReadForOne) {
  Machine m(TestMachine::VirtualTime(),
            std::make_unique<QueuedHost>(std::deque{Char(U'k')}, false));
  mouse::Query(m);
  // Had the query read the host, the k would now be pending.
  EXPECT_TRUE(m.input.pending.empty());
  EXPECT_EQ(keyboard::WaitKey(m), 0x256B);
  EXPECT_FALSE(keyboard::WaitKey(m));
}

TEST(Input, AnUnreadableKeysScriptLeavesNoInput) {
  RunOptions options = TestMachine::VirtualTime();
  options.keys_file = "/nonexistent/keys.txt";
  std::string error;
  Machine m(options, nullptr, &error);
  EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos);
  EXPECT_TRUE(input::Ended(m));
}

TEST(Input, AMalformedKeysScriptIsReportedWithTheItem) {
  auto path = std::filesystem::temp_directory_path() / "qm_bad_keys_test.txt";
  std::ofstream(path) << "abc\n{FROB}";
  RunOptions options = TestMachine::VirtualTime();
  options.keys_file = path.string();
  std::string error;
  Machine m(options, nullptr, &error);
  EXPECT_NE(error.find("{FROB}"), std::string::npos);
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_TRUE(input::Ended(m));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
