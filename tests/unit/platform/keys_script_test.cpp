/*
 * Checks the text form of input in both directions. ParseKeysScript turns a script into a list of
 * items, or fails with a message that names the item and its line; ScriptTextOf and WaitText write
 * events and pauses back as script text. The tables compare the parsed items through Describe,
 * which flattens them into one string. The last test joins the two directions by writing events,
 * parsing the result and comparing field by field.
 */
#include "platform/keys_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform {
namespace {

// One line per item, so a table can say what a script means.
std::string Describe(const std::vector<ScriptItem>& items) {
  std::ostringstream out;
  for (const ScriptItem& item : items) {
    switch (item.kind) {
      case ScriptItem::Kind::Input:
        switch (item.event.kind) {
          case host::InputEvent::Kind::Char:
            // Cast to a number, since a char32_t cannot be written to a narrow stream in C++20.
            out << "char " << unsigned(item.event.ch);
            break;
          case host::InputEvent::Kind::Key:
            out << "key " << int(item.event.key);
            break;
          case host::InputEvent::Kind::MouseMove:
            out << "move " << item.event.x << ' ' << item.event.y;
            break;
          case host::InputEvent::Kind::MouseButton:
            out << "button " << item.event.button << (item.event.down ? " down" : " up");
            break;
          case host::InputEvent::Kind::Scan:
            out << "scan " << int(item.event.make);
            break;
        }
        break;
      case ScriptItem::Kind::Wait:
        out << "wait " << item.seconds;
        break;
      case ScriptItem::Kind::ScreenDump:
        out << "screen " << item.path;
        break;
      case ScriptItem::Kind::VgaDump:
        out << "vga " << item.path;
        break;
      case ScriptItem::Kind::Shot:
        out << "shot " << item.path;
        break;
    }
    // Each item ends with a semicolon, so the string also shows how many there are, and an empty
    // script gives an empty string.
    out << ';';
  }
  return out.str();
}

// Builds the text Describe gives for a named key, so the table does not depend on the enum's
// numbers.
std::string Key(host::KeyName name) {
  return "key " + std::to_string(int(name)) + ";";
}

TEST(KeysScript, ParsesEachKindOfItem) {
  using host::KeyName;
  struct Case {
    std::string script, items;
  };
  // CR LF counts as one Enter and a lone CR as another, so "\r\n\r" gives two. Text is UTF-8: the
  // bytes C3 A9 become 3 * 64 + 41 = 233. A byte order mark at the start and the invalid byte FF
  // are dropped without an error. An opening brace has to be written as {{}, while a closing brace
  // outside an item stands for itself. Item names may be in either case.
  const Case cases[] = {
      {"", ""},
      {"ab", "char 97;char 98;"},
      {"a\nb", "char 97;" + Key(KeyName::Enter) + "char 98;"},
      {"\r\n\r", Key(KeyName::Enter) + Key(KeyName::Enter)},
      {"\xC3\xA9\xE2\x98\xBA", "char 233;char 9786;"},
      {"\xEF\xBB\xBFx", "char 120;"},
      {"x\xFFy", "char 120;char 121;"},
      {"{{}", "char 123;"},
      {"}", "char 125;"},
      {"{ENTER}{esc}{Tab}{BKSP}",
       Key(KeyName::Enter) + Key(KeyName::Esc) + Key(KeyName::Tab) + Key(KeyName::Backspace)},
      {"{UP}{DOWN}{LEFT}{RIGHT}",
       Key(KeyName::Up) + Key(KeyName::Down) + Key(KeyName::Left) + Key(KeyName::Right)},
      {"{HOME}{END}{PGUP}{PGDN}{INS}{DEL}", Key(KeyName::Home) + Key(KeyName::End) +
                                                Key(KeyName::PgUp) + Key(KeyName::PgDn) +
                                                Key(KeyName::Insert) + Key(KeyName::Delete)},
      {"{F1}{F10}{F12}", Key(KeyName::F1) + Key(KeyName::F10) + Key(KeyName::F12)},
      {"{CTRL+C}{ctrl+break}", Key(KeyName::CtrlC) + Key(KeyName::CtrlBreak)},
      {"{MOUSE 320 100}{mouse  5   6 }", "move 320 100;move 5 6;"},
      {"{LDOWN}{LUP}{RDOWN}{RUP}", "button 0 down;button 0 up;button 1 down;button 1 up;"},
      {"{WAIT 2}{WAIT 0.25}", "wait 2;wait 0.25;"},
      {"{SCREEN out/a.txt}{VGA b.bin}{SHOT c.png}", "screen out/a.txt;vga b.bin;shot c.png;"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so no items or message carry over from the one before.
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_TRUE(ParseKeysScript(c.script, items, error)) << c.script << ": " << error;
    EXPECT_EQ(Describe(items), c.items) << c.script;
  }
}

TEST(KeysScript, RejectsWhatItDoesNotKnowNamingIt) {
  struct Case {
    std::string script, error;
  };
  // An item is unknown when its name is not recognised, and malformed when the name is known but
  // its arguments do not fit: too few, too many, not a number, negative for a wait, or present
  // where none belong, as in {ENTER 2}. A line break ends the search for the closing brace, so
  // "{ENTER\n}" is unclosed and is reported on the line where it was opened.
  const Case cases[] = {
      {"ab{FROB}", "unknown item '{FROB}' on line 1"},
      {"\n\n{}", "unknown item '{}' on line 3"},
      {"{MOUSE 1}", "malformed item '{MOUSE 1}' on line 1"},
      {"{MOUSE a b}", "malformed item '{MOUSE a b}' on line 1"},
      {"{MOUSE 1 2 3}", "malformed item '{MOUSE 1 2 3}' on line 1"},
      {"{WAIT}", "malformed item '{WAIT}' on line 1"},
      {"{WAIT -1}", "malformed item '{WAIT -1}' on line 1"},
      {"{WAIT 1s}", "malformed item '{WAIT 1s}' on line 1"},
      {"{SCREEN}", "malformed item '{SCREEN}' on line 1"},
      {"{ENTER 2}", "malformed item '{ENTER 2}' on line 1"},
      {"{F13}", "unknown item '{F13}' on line 1"},
      {"x{ENTER", "unclosed '{' on line 1"},
      {"{ENTER\n}", "unclosed '{' on line 1"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(ParseKeysScript(c.script, items, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// What --record writes reads back as the events it was written from.
TEST(KeysScript, RecordedEventsReadBackAsTheSameEvents) {
  using host::InputEvent;
  using host::KeyName;
  std::vector<InputEvent> events;
  // The braces have to be escaped to read back as characters, and é has to be written as UTF-8.
  for (char32_t ch : {U'a', U'{', U'}', U'é', U' '}) events.push_back({.ch = ch});
  for (KeyName key :
       {KeyName::Enter, KeyName::Esc, KeyName::F12, KeyName::CtrlBreak, KeyName::Delete}) {
    events.push_back({.kind = InputEvent::Kind::Key, .key = key});
  }
  events.push_back({.kind = InputEvent::Kind::MouseMove, .x = 639, .y = 7});
  events.push_back({.kind = InputEvent::Kind::MouseButton, .button = 1, .down = true});
  events.push_back({.kind = InputEvent::Kind::MouseButton, .button = 0, .down = false});
  std::string script;
  for (const InputEvent& event : events) script += ScriptTextOf(event);
  // The pause goes last, so the items before it keep the same indexes as the events.
  script += WaitText(0.25);
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(ParseKeysScript(script, items, error)) << error << " in " << script;
  // Stops the test on a wrong count, because the loop below indexes items by the position of each
  // event. The one extra item is the wait.
  ASSERT_EQ(items.size(), events.size() + 1) << script;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent& got = items[i].event;
    // Fields that do not belong to an event's kind are compared too, so the parser must leave them
    // at their defaults.
    EXPECT_EQ(int(got.kind), int(events[i].kind)) << i;
    EXPECT_EQ(got.ch, events[i].ch) << i;
    EXPECT_EQ(got.key, events[i].key) << i;
    EXPECT_EQ(got.x, events[i].x) << i;
    EXPECT_EQ(got.y, events[i].y) << i;
    EXPECT_EQ(got.button, events[i].button) << i;
    EXPECT_EQ(got.down, events[i].down) << i;
  }
  EXPECT_EQ(items.back().kind, ScriptItem::Kind::Wait);
  EXPECT_DOUBLE_EQ(items.back().seconds, 0.25);
  // A raw scan code has no script form. Its text is empty, so it adds nothing to a script that
  // would fail to parse.
  EXPECT_EQ(ScriptTextOf({.kind = InputEvent::Kind::Scan, .make = 0x1E}), "");
}

}  // namespace
}  // namespace platform
