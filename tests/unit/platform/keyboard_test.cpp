/*
 * Checks the keyboard as a DOS program meets it: a ring of key codes in BIOS memory, the scan
 * codes at port 0x60, the shift flags and the Ctrl+C trap. PushKey fills the ring directly, while
 * a script feeds it when a key is looked for. TakeKey and PeekKey return at once, and WaitKey runs
 * the virtual clock forward until a key or the end of input comes. A break is first recorded and
 * acted on later, by a handler or by a ProcessEnd exception.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/process_end.h"
#include "test_machine.h"

namespace platform {
namespace {

using testing::TestMachine;

TEST(Keyboard, TheBufferHoldsFifteenKeysAndDropsTheSixteenth) {
  TestMachine t;
  // The ring has sixteen slots, but one stays empty so that a full ring differs from an empty one.
  // The codes for 'a' to 'o' fit and the one for 'p' is lost.
  for (int i = 0; i < 16; ++i) keyboard::PushKey(t.machine, uint16_t(0x1E00 + 'a' + i));
  for (int i = 0; i < 15; ++i) {
    auto key = keyboard::TakeKey(t.machine);
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, 0x1E00 + 'a' + i);
  }
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
}

TEST(Keyboard, TheRingWrapsAround) {
  TestMachine t;
  // Eighty keys pass through sixteen slots, which is five laps.
  for (int round = 0; round < 40; ++round) {
    keyboard::PushKey(t.machine, uint16_t(round));
    keyboard::PushKey(t.machine, uint16_t(round + 1000));
    EXPECT_EQ(keyboard::TakeKey(t.machine), round);
    EXPECT_EQ(keyboard::TakeKey(t.machine), round + 1000);
  }
  uint16_t tail = t.machine.memory.Read16(kBiosDataArea + kBdaKeyBufferTail);
  // The tail is an offset into the BIOS data area. Offsets 0x1E to 0x3D hold sixteen codes of two
  // bytes, so 0x3E must wrap to 0x1E.
  EXPECT_GE(tail, 0x1E);
  EXPECT_LT(tail, 0x3E);
}

TEST(Keyboard, PeekKeyLeavesTheKeyToBeTaken) {
  TestMachine t;
  t.Script("a");
  EXPECT_EQ(keyboard::PeekKey(t.machine), 0x1E61);  // from the script, into the buffer
  EXPECT_EQ(keyboard::PeekKey(t.machine), 0x1E61);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x1E61);
  EXPECT_FALSE(keyboard::PeekKey(t.machine));
  // A function key with a text shows the text's first character.
  keyboard::SetFunctionKeyText(t.machine, 2, "go");
  keyboard::PushKey(t.machine, 0x3C00);
  EXPECT_EQ(keyboard::PeekKey(t.machine), 0x2267);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x2267);
  // One press of F2 yields the whole text, so the o is still to come after the g is taken.
  EXPECT_EQ(keyboard::PeekKey(t.machine), 0x186F);
}

TEST(Keyboard, PortSixtyShowsTheMakeCodeThenTheBreakCode) {
  TestMachine t;
  keyboard::PushKey(t.machine, 0x1E61);
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x1E);
  // A break code is the make code with bit 7 set: 0x1E becomes 0x9E. Further reads repeat it.
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x9E);
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x9E);
}

// A keyboard that repeats held keys but reports no releases (a terminal): the key
// stays pressed for a moment, so that a held key's repeats read as one press.
TEST(Keyboard, ATerminalKeyIsHeldForAMoment) {
  TestMachine t;
  static_cast<testing::RecordingHost&>(*t.machine.host).repeats_held_keys = true;
  keyboard::PushKey(t.machine, 0x4800);
  t.machine.clock.virtual_seconds += 0.05;
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x48);
  keyboard::PushKey(t.machine, 0x4800);  // the repeat
  t.machine.clock.virtual_seconds += 0.05;
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x48);
  // The clock is now at 0.16, which is 0.11 seconds after the repeat. One more read shows the
  // press, and the next shows the release.
  t.machine.clock.virtual_seconds += 0.06;
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x48);
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0xC8);
}

TEST(Keyboard, AKeyboardReadAlsoShowsTheRelease) {
  TestMachine t;
  t.Script("ab");
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x1E61);
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x3062);  // a's release shown, b pressed
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x30);
  // A read that finds no key still shows the release of the b, 0x30 with bit 7 set.
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0xB0);
}

TEST(Keyboard, F11ShowsItsOwnMakeCode) {
  TestMachine t;
  keyboard::PushKey(t.machine, 0x8500);
  // F11's make code differs from the high byte of its key code, 0x85, so that byte cannot simply
  // be passed on.
  EXPECT_EQ(keyboard::ReadPort60(t.machine), 0x57);
}

TEST(Keyboard, WaitKeyTakesTheNextScriptKeyAndEndsWithTheScript) {
  TestMachine t;
  t.Script("x");
  EXPECT_EQ(keyboard::WaitKey(t.machine), 0x2D78);
  EXPECT_FALSE(keyboard::WaitKey(t.machine));
  try {
    keyboard::WaitKeyOrEnd(t.machine);
    FAIL() << "no end";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitInputEnded);
  }
}

TEST(Keyboard, WaitingForAHeldKeyMovesTheVirtualClockToIt) {
  TestMachine t;
  t.Script("{WAIT 2.5}k");
  EXPECT_EQ(keyboard::WaitKey(t.machine), 0x256B);
  EXPECT_NEAR(t.machine.clock.virtual_seconds, 2.5, 1e-9);
}

TEST(Keyboard, TheTrapEmptiesTheBufferAndEndsTheRunWithoutAHandler) {
  TestMachine t;
  keyboard::PushKey(t.machine, 0x1E61);
  keyboard::RaiseBreak(t.machine);
  EXPECT_FALSE(keyboard::TakeKey(t.machine));
  try {
    keyboard::CheckBreak(t.machine);
    FAIL() << "no end";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitNormal);
  }
  // The flag is cleared even though CheckBreak left by an exception, so the same break cannot end
  // a second run.
  EXPECT_FALSE(t.machine.keyboard.break_trap);
}

TEST(Keyboard, TheTrapCallsTheHandlerOnce) {
  TestMachine t;
  int calls = 0;
  // A handler that returns lets the wait go on to the z.
  t.machine.on_break = [&] { ++calls; };
  t.Script("{CTRL+C}z");
  EXPECT_EQ(keyboard::WaitKey(t.machine), 0x2C7A);
  EXPECT_EQ(calls, 1);
}

TEST(Keyboard, InsertTogglesTheInsertState) {
  TestMachine t;
  t.Script("{INS}{INS}{INS}");
  EXPECT_EQ(keyboard::TakeKey(t.machine), 0x5200);
  EXPECT_TRUE(t.machine.keyboard.insert_on);
  // 0x80 is the insert state and 0x20 is Num Lock, which stays set when insert goes off.
  EXPECT_EQ(keyboard::ShiftFlags(t.machine), 0xA0);
  keyboard::TakeKey(t.machine);
  EXPECT_FALSE(t.machine.keyboard.insert_on);
  EXPECT_EQ(keyboard::ShiftFlags(t.machine), 0x20);
}

}  // namespace
}  // namespace platform
