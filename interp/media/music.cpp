// The music macro language. Pitches: O2 A is 440 Hz, equal temperament, 12 notes an
// octave from C; durations: a 1/n note lasts 240 / (tempo x n) seconds, half as long
// again for each dot; normal style sounds 7/8 of it, staccato 3/4, legato all.
#include "interp/media/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/variable_store.h"
#include "interp/media/sound.h"
#include "platform/clock.h"
#include "platform/speaker.h"

namespace interp {
namespace {

constexpr int kDeepestSubString = 16;

struct Player {
  Interpreter& in;
  std::string_view text;
  std::size_t at = 0;
  int depth = 0;

  [[noreturn]] void Fault(const std::string& what) {
    IllegalFunctionCall(in, "SOUND SPEAKER: " + what);
  }
  bool AtEnd() const { return at >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : char(common::UpperCaseByte(uint8_t(text[at]))); }
  void SkipBlanks() {
    while (!AtEnd() && text[at] == ' ') ++at;
  }
};

// A name up to its ";" (X and "=" take a variable's name so).
std::string NameUpToSemicolon(Player& p, char command) {
  std::size_t end = p.text.find(';', p.at);
  if (end == std::string_view::npos || end == p.at)
    p.Fault(std::string(1, command) + " needs a name and \";\"");
  std::string name(p.text.substr(p.at, end - p.at));
  p.at = end + 1;
  return name;
}

// A number: digits (blanks between them allowed), or "=" with a variable and ";".
// Nothing when no number stands there.
std::optional<int> ReadNumber(Player& p, char command, bool literal_only = false) {
  p.SkipBlanks();
  if (!literal_only && p.Peek() == '=') {
    ++p.at;
    std::string name = NameUpToSemicolon(p, command);
    return common::RoundToInt(EvaluateNumericExpression(p.in, name));
  }
  int value = 0;
  bool any = false;
  while (!p.AtEnd() && (std::isdigit(uint8_t(p.text[p.at])) || (any && p.text[p.at] == ' '))) {
    if (p.text[p.at] != ' ') {
      value = std::min(value * 10 + (p.text[p.at] - '0'), 100000);
      any = true;
    }
    ++p.at;
  }
  if (!any) return std::nullopt;
  return value;
}

int RequiredNumber(Player& p, char command, int low, int high) {
  auto n = ReadNumber(p, command);
  if (!n) p.Fault(std::string(1, command) + " needs a number");
  if (*n < low || *n > high) {
    p.Fault(std::string(1, command) + std::to_string(*n) + " is out of range (" +
            std::to_string(low) + " to " + std::to_string(high) + ")");
  }
  return *n;
}

int Dots(Player& p) {
  int dots = 0;
  while (p.Peek() == '.') {
    ++dots;
    ++p.at;
  }
  return dots;
}

double Seconds(const MusicState& s, int length, int dots) {
  return 240.0 / (double(s.tempo) * length) * std::pow(1.5, dots);
}

void Rest(Interpreter& in, double seconds) {
  if (seconds <= 0) return;
  if (in.music.background) {
    platform::speaker::Enqueue(in.machine, 0, seconds);
  } else {
    platform::speaker::WaitForQueue(in.machine);
    platform::clock::Sleep(in.machine, seconds);
  }
}

// Note number 1 (O0 C) to 84 (O6 B); 0 is a rest.
void Sound(Interpreter& in, int note, int length, int dots) {
  const MusicState& s = in.music;
  double whole = Seconds(s, length, dots);
  if (note == 0) return Rest(in, whole);
  int hz = common::RoundToInt(float(440.0 * std::pow(2.0, (note - 34) / 12.0)));
  double part = s.style == MusicState::Style::Legato     ? 1.0
                : s.style == MusicState::Style::Staccato ? 0.75
                                                         : 0.875;
  if (in.music.background) {
    platform::speaker::Enqueue(in.machine, hz, whole * part);
  } else {
    platform::speaker::Tone(in.machine, hz, whole * part);
  }
  Rest(in, whole * (1 - part));
}

// C C# D D# E F F# G G# A A# B: the semitone of each letter within its octave.
int Semitone(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    default:
      return 11;  // B
  }
}

void PlayNote(Player& p, char letter) {
  int semitone = Semitone(letter);
  char mark = p.Peek();
  if (mark == '#' || mark == '+' || mark == '-') {
    ++p.at;
    bool sharp = mark != '-';
    // Only the black keys have names of their own.
    bool black = sharp ? (letter != 'E' && letter != 'B') : (letter != 'F' && letter != 'C');
    if (!black) p.Fault(std::string(1, letter) + mark + " is not a note");
    semitone += sharp ? 1 : -1;
  }
  auto length = ReadNumber(p, letter, true);
  if (length && *length > 64)
    p.Fault(std::string(1, letter) + std::to_string(*length) + ": a length is 1 to 64");
  int n = length && *length > 0 ? *length : p.in.music.length;
  int dots = Dots(p);
  Sound(p.in, 12 * p.in.music.octave + semitone + 1, n, dots);
}

void Play(Player& p);

void PlaySubString(Player& p) {
  std::string name = NameUpToSemicolon(p, 'X');
  const std::string* tune = FindStringVariable(p.in, name);
  if (!tune) p.Fault("X" + name + "; names no text");
  if (p.depth >= kDeepestSubString) p.Fault("X" + name + "; plays itself too deeply");
  std::string copy = *tune;
  Player inner{p.in, copy, 0, p.depth + 1};
  Play(inner);
}

void SetStyle(Player& p) {
  char style = p.Peek();
  ++p.at;
  MusicState& s = p.in.music;
  switch (style) {
    case 'N':
      s.style = MusicState::Style::Normal;
      break;
    case 'L':
      s.style = MusicState::Style::Legato;
      break;
    case 'S':
      s.style = MusicState::Style::Staccato;
      break;
    case 'F':
      s.background = false;
      break;
    case 'B':
      s.background = true;
      break;
    default:
      p.Fault(std::string("M") + (style ? std::string(1, style) : std::string()) +
              " is not a style");
  }
}

void Command(Player& p, char c) {
  MusicState& s = p.in.music;
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      return PlayNote(p, c);
    case 'N': {
      int note = RequiredNumber(p, 'N', 0, 84);
      return Sound(p.in, note, s.length, Dots(p));
    }
    case 'O':
      s.octave = RequiredNumber(p, 'O', 0, 6);
      return;
    case '<':
      s.octave = std::max(0, s.octave - 1);
      return;
    case '>':
      s.octave = std::min(6, s.octave + 1);
      return;
    case 'L':
      s.length = RequiredNumber(p, 'L', 1, 64);
      return;
    case 'T':
      s.tempo = RequiredNumber(p, 'T', 32, 255);
      return;
    case 'P': {
      auto n = ReadNumber(p, 'P', true);
      if (!n) p.Fault("P needs a length");
      if (*n > 64) p.Fault("P" + std::to_string(*n) + ": a length is 1 to 64");
      int dots = Dots(p);
      if (*n == 0 && dots > 0) p.Fault("P0 cannot take a dot");
      if (*n > 0) Rest(p.in, Seconds(s, *n, dots));
      return;
    }
    case 'M':
      return SetStyle(p);
    case 'X':
      return PlaySubString(p);
    default:
      p.Fault(std::string("\"") + c + "\" is not a command");
  }
}

void Play(Player& p) {
  while (!p.AtEnd()) {
    char c = p.Peek();
    ++p.at;
    // Blanks, ";" and "," separate commands.
    if (c == ' ' || c == ';' || c == ',') continue;
    // A long string (or one that plays sub-strings over and over) runs in one
    // statement; queued notes do not wait, so the checks come round here.
    platform::PassTick(p.in.machine);
    Command(p, c);
  }
}

}  // namespace

void PlayMusic(Interpreter& in, std::string_view music) {
  Player p{in, music};
  Play(p);
}

}  // namespace interp
