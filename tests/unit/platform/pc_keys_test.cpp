// The key table the window and the page share: the browser's code names and the
// USB usages (SDL's scancodes) reach the same PC keys, and a press types what the
// PC's keyboard types.
#include "host/pc_keys.h"

#include <gtest/gtest.h>

namespace host::keys {
namespace {

TEST(PcKeys, CodeNamesReachTheirMakeCodes) {
  struct Case {
    const char* code;
    int usage;
    uint8_t make;
    bool extended;
  };
  constexpr Case kCases[] = {
      {"KeyA", 0x04, 0x1E, false},          {"KeyQ", 0x14, 0x10, false},
      {"Digit1", 0x1E, 0x02, false},        {"Enter", 0x28, 0x1C, false},
      {"NumpadEnter", 0x58, 0x1C, true},    {"ArrowUp", 0x52, 0x48, true},
      {"Numpad8", 0x60, 0x48, false},       {"ControlRight", 0xE4, 0x1D, true},
      {"IntlBackslash", 0x64, 0x56, false}, {"IntlHash", 0x32, 0x2B, false},
      {"F12", 0x45, 0x58, false},           {"MetaLeft", 0xE3, 0x5B, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(UsageOfCode(c.code), c.usage) << c.code;
    auto scan = ScanEventOf(UsageOfCode(c.code), true);
    ASSERT_TRUE(scan) << c.code;
    EXPECT_EQ(scan->make, c.make) << c.code;
    EXPECT_EQ(scan->extended, c.extended) << c.code;
    EXPECT_TRUE(scan->down);
  }
  // Keys a PC keyboard lacks send nothing; Pause has no make code of its own.
  EXPECT_EQ(UsageOfCode("Fn"), -1);
  EXPECT_FALSE(ScanEventOf(-1, true));
  EXPECT_FALSE(ScanEventOf(UsageOfCode("Pause"), true));
  EXPECT_FALSE(ScanEventOf(1000, false));
}

std::optional<InputEvent> Typed(const char* code, char32_t letter, bool ctrl, bool alt = false,
                                bool num_lock = true) {
  Press press;
  press.usage = UsageOfCode(code);
  press.letter = letter;
  press.ctrl = ctrl;
  press.alt = alt;
  press.num_lock = num_lock;
  return TypedBy(press);
}

TEST(PcKeys, PressesTypeAsOnThePc) {
  auto ctrl_a = Typed("KeyA", U'a', true);
  ASSERT_TRUE(ctrl_a);
  EXPECT_EQ(ctrl_a->kind, InputEvent::Kind::Char);
  EXPECT_EQ(ctrl_a->ch, 1u);
  // The layout's letter counts, not the position: Ctrl+Z on a French board's W key.
  EXPECT_EQ(Typed("KeyW", U'z', true)->ch, 26u);
  EXPECT_EQ(Typed("KeyC", U'c', true)->key, KeyName::CtrlC);
  EXPECT_EQ(Typed("Pause", 0, true)->key, KeyName::CtrlBreak);
  EXPECT_FALSE(Typed("KeyA", U'a', true, true));  // Ctrl+Alt+A types nothing
  EXPECT_FALSE(Typed("KeyA", U'a', false));       // its text comes as a character
  EXPECT_EQ(Typed("F1", 0, false)->key, KeyName::F1);
  EXPECT_EQ(Typed("F12", 0, false)->key, KeyName::F12);
  EXPECT_EQ(Typed("NumpadEnter", 0, false)->key, KeyName::Enter);
  EXPECT_EQ(Typed("Delete", 0, false)->key, KeyName::Delete);
  // The keypad moves the cursor only while Num Lock is off.
  EXPECT_FALSE(Typed("Numpad8", 0, false, false, true));
  EXPECT_EQ(Typed("Numpad8", 0, false, false, false)->key, KeyName::Up);
}

TEST(PcKeys, TextIsTypedWithoutCtrlOrTheLeftAlt) {
  EXPECT_TRUE(TypesText(false, false, false));
  EXPECT_FALSE(TypesText(true, false, false));
  EXPECT_FALSE(TypesText(false, true, false));
  EXPECT_TRUE(TypesText(false, true, true));  // AltGr types characters
  EXPECT_TRUE(IsModifier(UsageOfCode("ShiftLeft")));
  EXPECT_TRUE(IsModifier(UsageOfCode("CapsLock")));
  EXPECT_FALSE(IsModifier(UsageOfCode("KeyA")));
}

}  // namespace
}  // namespace host::keys
