// Clicks that are over before the program looks at the mouse: a tap, or a press and
// release that a window or terminal delivers together.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "test_machine.h"

namespace platform {
namespace {

using host::InputEvent;
using testing::TestMachine;

class QueuedHost : public host::Host {
 public:
  explicit QueuedHost(std::deque<InputEvent> events) : events_(std::move(events)) {}
  std::optional<InputEvent> NextInput(host::Clock::time_point) override {
    if (events_.empty()) return std::nullopt;
    InputEvent event = events_.front();
    events_.pop_front();
    return event;
  }
  bool InputEnded() const override { return events_.empty(); }
  bool HasMouse() const override { return true; }

 private:
  std::deque<InputEvent> events_;
};

InputEvent Move(int x, int y) {
  return {.kind = InputEvent::Kind::MouseMove, .x = x, .y = y};
}

InputEvent Button(int button, bool down) {
  return {.kind = InputEvent::Kind::MouseButton, .button = button, .down = down};
}

InputEvent Char(char32_t ch) {
  return {.kind = InputEvent::Kind::Char, .ch = ch};
}

struct Seen {
  int x, y, buttons;
  bool operator==(const Seen&) const = default;
};

Seen Look(Machine& m) {
  mouse::Status s = mouse::Query(m);
  return {s.x, s.y, s.buttons};
}

// A keyboard read takes every event ready before the next key, so without the held
// release the program's next look would find the button up again.
TEST(MouseClick, AClickReadWithAKeyIsReportedOnceWhereItWasMade) {
  Machine m(TestMachine::VirtualTime(),
            std::make_unique<QueuedHost>(std::deque{Move(80, 40), Button(0, true), Button(0, false),
                                                    Move(300, 150), Char(U'k')}));
  EXPECT_EQ(keyboard::TakeKey(m), 0x256B);
  EXPECT_EQ(Look(m), (Seen{80, 40, 1}));
  EXPECT_EQ(Look(m), (Seen{300, 150, 0}));
}

TEST(MouseClick, ScriptedClicksWithoutAWait) {
  struct Case {
    std::string_view script;
    Seen first, second;
  };
  const Case cases[] = {
      {"{MOUSE 10 20}{LDOWN}{LUP}{MOUSE 30 40}", {10, 20, 1}, {30, 40, 0}},
      {"{MOUSE 10 20}{RDOWN}{RUP}", {10, 20, 2}, {10, 20, 0}},
      // Two clicks before a look count as one.
      {"{MOUSE 10 20}{LDOWN}{LUP}{LDOWN}{LUP}", {10, 20, 1}, {10, 20, 0}},
      // A press still held is reported as it is, until its release.
      {"{MOUSE 10 20}{LDOWN}{MOUSE 30 40}", {30, 40, 1}, {30, 40, 1}},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.Script(c.script);
    EXPECT_EQ(Look(t.machine), c.first) << c.script;
    EXPECT_EQ(Look(t.machine), c.second) << c.script;
  }
}

TEST(MouseClick, AReleaseAfterTheProgramSawThePressComesAtOnce) {
  TestMachine t;
  t.Script("{LDOWN}{WAIT 0.1}{LUP}");
  EXPECT_EQ(Look(t.machine).buttons, 1);
  clock::Sleep(t.machine, 0.1);
  EXPECT_EQ(Look(t.machine).buttons, 0);
}

// The sprite painter resets the driver as it opens: a click on the screen before it
// must not paint.
TEST(MouseClick, AResetForgetsAClickNotReportedYet) {
  TestMachine t;
  t.Script("{MOUSE 10 20}{LDOWN}{LUP}x");
  keyboard::TakeKey(t.machine);
  mouse::Reset(t.machine);
  EXPECT_EQ(Look(t.machine), (Seen{320, 100, 0}));
}

}  // namespace
}  // namespace platform
