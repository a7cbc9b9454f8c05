/*
 * Translates between keys script text and input events, in both directions. ParseKeysScript walks
 * the text once, turning line ends and plain characters into items itself and handing the inside
 * of each pair of braces to ParseBraced, which tries key names, then button names, then the items
 * that take arguments. ScriptTextOf searches the same two name tables the other way, so a name it
 * writes is one the parser knows. No state is kept between calls.
 */
#include "platform/keys_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "host/utf8.h"
#include "platform/charset.h"
#include "platform/decimal_number.h"

namespace platform {
namespace {

using host::InputEvent;
using host::KeyName;

struct NamedKey {
  std::string_view name;
  KeyName key;
};

// Names must be in upper case here, since ParseBraced raises the script's word to upper case
// before comparing.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", KeyName::Enter},  {"ESC", KeyName::Esc},
    {"TAB", KeyName::Tab},      {"BKSP", KeyName::Backspace},
    {"UP", KeyName::Up},        {"DOWN", KeyName::Down},
    {"LEFT", KeyName::Left},    {"RIGHT", KeyName::Right},
    {"HOME", KeyName::Home},    {"END", KeyName::End},
    {"PGUP", KeyName::PgUp},    {"PGDN", KeyName::PgDn},
    {"INS", KeyName::Insert},   {"DEL", KeyName::Delete},
    {"F1", KeyName::F1},        {"F2", KeyName::F2},
    {"F3", KeyName::F3},        {"F4", KeyName::F4},
    {"F5", KeyName::F5},        {"F6", KeyName::F6},
    {"F7", KeyName::F7},        {"F8", KeyName::F8},
    {"F9", KeyName::F9},        {"F10", KeyName::F10},
    {"F11", KeyName::F11},      {"F12", KeyName::F12},
    {"CTRL+C", KeyName::CtrlC}, {"CTRL+BREAK", KeyName::CtrlBreak},
};

struct NamedButton {
  std::string_view name;
  int button;
  bool down;
};

constexpr NamedButton kNamedButtons[] = {
    {"LDOWN", 0, true}, {"LUP", 0, false}, {"RDOWN", 1, true}, {"RUP", 1, false}};

ScriptItem InputItem(const InputEvent& event) {
  ScriptItem item;
  item.event = event;
  return item;
}

ScriptItem CharItem(char32_t ch) {
  InputEvent event;
  event.ch = ch;
  return InputItem(event);
}

ScriptItem KeyItem(KeyName key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  return InputItem(event);
}

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 sequences pass through as
// they are.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return out;
}

// Only spaces count as blanks. A tab inside braces stays part of its word, so the name it touches
// is not recognised.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The next blank-separated word of `s`, removed from it.
std::string_view NextWord(std::string_view& s) {
  s = TrimBlanks(s);
  auto end = s.find(' ');
  // With no blank left, `end` is npos and the word is the whole rest; an empty `s` gives an empty
  // word. From "MOUSE 10 20" it takes "MOUSE" and leaves " 10 20".
  std::string_view word = s.substr(0, end);
  s.remove_prefix(word.size());
  return word;
}

// Succeeds only when the entire word is a number that fits the type: "10x", an empty word and an
// overflowing value all fail.
template <typename Number>
bool ReadNumber(std::string_view word, Number& value) {
  if (word.empty()) return false;
  const char* last = word.data() + word.size();
  if constexpr (std::is_floating_point_v<Number>) {
    auto [end, ec] = ReadDecimal(word.data(), last, value);
    return ec == std::errc() && end == last;
  } else {
    auto [end, ec] = std::from_chars(word.data(), last, value);
    return ec == std::errc() && end == last;
  }
}

// {MOUSE x y}
bool ParseMouse(std::string_view args, ScriptItem& item) {
  InputEvent event;
  event.kind = InputEvent::Kind::MouseMove;
  // The operands run left to right, each taking one word off `args`, so x is read before y.
  // Whatever is left afterwards makes the item malformed.
  bool ok = ReadNumber(NextWord(args), event.x) && ReadNumber(NextWord(args), event.y);
  item = InputItem(event);
  return ok && TrimBlanks(args).empty();
}

// {WAIT seconds}
bool ParseWait(std::string_view args, ScriptItem& item) {
  item.kind = ScriptItem::Kind::Wait;
  std::string_view word = NextWord(args);
  // Infinity, NaN and negative values are refused here, so a Wait item that parses holds a finite
  // pause of zero or more.
  return ReadNumber(word, item.seconds) && std::isfinite(item.seconds) && item.seconds >= 0 &&
         TrimBlanks(args).empty();
}

// {SCREEN file}, {VGA file}, {SHOT file}
bool ParseDump(std::string_view name, std::string_view args, ScriptItem& item) {
  item.kind = name == "SCREEN" ? ScriptItem::Kind::ScreenDump
              : name == "VGA"  ? ScriptItem::Kind::VgaDump
                               : ScriptItem::Kind::Shot;
  // The whole rest is the path, so it may contain spaces and keeps its case. It cannot contain
  // '}', as the first one closes the item.
  item.path = std::string(TrimBlanks(args));
  return !item.path.empty();
}

// Unknown means that the name is in no list; Malformed means a known name with wrong arguments.
enum class ItemResult { Ok, Unknown, Malformed };

// The inside of one `{...}`.
ItemResult ParseBraced(std::string_view inside, ScriptItem& item) {
  // The item "{{}" stands for a literal brace. Its inside must be exactly "{", so this is tested
  // before any splitting into words.
  if (inside == "{") {
    item = CharItem('{');
    return ItemResult::Ok;
  }
  std::string_view args = inside;
  std::string name = Upper(NextWord(args));
  // Keys and buttons take no arguments: "{ENTER 2}" is malformed, not a repeat count.
  bool no_args = TrimBlanks(args).empty();
  for (const NamedKey& named : kNamedKeys) {
    if (name != named.name) continue;
    item = KeyItem(named.key);
    return no_args ? ItemResult::Ok : ItemResult::Malformed;
  }
  for (const NamedButton& named : kNamedButtons) {
    if (name != named.name) continue;
    InputEvent event;
    event.kind = InputEvent::Kind::MouseButton;
    event.button = named.button;
    event.down = named.down;
    item = InputItem(event);
    return no_args ? ItemResult::Ok : ItemResult::Malformed;
  }
  bool ok = false;
  if (name == "MOUSE") {
    ok = ParseMouse(args, item);
  } else if (name == "WAIT") {
    ok = ParseWait(args, item);
  } else if (name == "SCREEN" || name == "VGA" || name == "SHOT") {
    ok = ParseDump(name, args, item);
  } else {
    // Empty braces end here too, since an empty name matches nothing above.
    return ItemResult::Unknown;
  }
  return ok ? ItemResult::Ok : ItemResult::Malformed;
}

std::string ItemError(std::string_view what, std::string_view text, int line) {
  return std::string(what) + " '" + std::string(text) + "' on line " + std::to_string(line);
}

}  // namespace

// On failure `items` keeps what was parsed before the bad item, so the caller must discard it, as
// LoadKeysScript does.
bool ParseKeysScript(std::string_view text, std::vector<ScriptItem>& items, std::string& error) {
  items.clear();
  // Skips a UTF-8 byte order mark, which would otherwise be read as a character.
  std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end and gives one Enter; a lone CR or LF gives one as well.
      pos += (c == '\r' && text.substr(pos, 2) == "\r\n") ? 2 : 1;
      items.push_back(KeyItem(KeyName::Enter));
      ++line;
      continue;
    }
    if (c != '{') {
      // NextUtf8 has to move `pos` forward, as nothing else in this branch does. When it yields no
      // character, no item is added. A '}' outside an item is an ordinary character.
      if (auto ch = charset::NextUtf8(text, pos)) items.push_back(CharItem(*ch));
      continue;
    }
    // An item must close on its own line. Stopping at a line end keeps a forgotten '}' from
    // swallowing the following lines, and the error names the line of the '{'.
    std::size_t close = text.find_first_of("}\r\n", pos + 1);
    if (close == std::string_view::npos || text[close] != '}') {
      error = "unclosed '{' on line " + std::to_string(line);
      return false;
    }
    ScriptItem item;
    // Keeps both braces for the error texts; the parser gets the part between them, "F1" from
    // "{F1}".
    std::string_view braced = text.substr(pos, close + 1 - pos);
    switch (ParseBraced(braced.substr(1, braced.size() - 2), item)) {
      case ItemResult::Ok:
        items.push_back(item);
        break;
      case ItemResult::Unknown:
        error = ItemError("unknown item", braced, line);
        return false;
      case ItemResult::Malformed:
        error = ItemError("malformed item", braced, line);
        return false;
    }
    pos = close + 1;
  }
  return true;
}

}  // namespace platform

namespace platform {

// A carriage return is written as a line end and code 3 as "{CTRL+C}", so both read back as key
// events, not characters. An event with no script form gives an empty string.
std::string ScriptTextOf(const InputEvent& event) {
  std::string text;
  switch (event.kind) {
    case InputEvent::Kind::Char:
      if (event.ch == '{') return "{{}";
      if (event.ch == '\r') return "\n";
      if (event.ch == 3) return "{CTRL+C}";
      host::AppendUtf8(text, event.ch);
      return text;
    case InputEvent::Kind::Key:
      // Returns before the table search, which would write "{ENTER}"; both forms parse to the same
      // key.
      if (event.key == KeyName::Enter) return "\n";
      for (const NamedKey& named : kNamedKeys) {
        if (named.key == event.key) return "{" + std::string(named.name) + "}";
      }
      return "";
    case InputEvent::Kind::MouseMove:
      return "{MOUSE " + std::to_string(event.x) + " " + std::to_string(event.y) + "}";
    case InputEvent::Kind::MouseButton:
      for (const NamedButton& named : kNamedButtons) {
        if (named.button == event.button && named.down == event.down) {
          return "{" + std::string(named.name) + "}";
        }
      }
      return "";
    case InputEvent::Kind::Scan:
      return "";
  }
  return "";
}

// Rounds to milliseconds: 1.5 gives "{WAIT 1.500}", and 0.0004 becomes a wait of zero.
std::string WaitText(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "{WAIT %.3f}", seconds);
  return text;
}

}  // namespace platform
