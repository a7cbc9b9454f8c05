// INT 21h, the DOS functions such code calls: console input and output (the console
// is the BIOS teletype, and so the screen and the plain stream), the date and time,
// and the end of the program.
#include <optional>
#include <utility>

#include "platform/cpu/services.h"
#include "platform/machine.h"

namespace platform::cpu {
namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kConsoleColour = 7;  // what the console writes in, in mode 13h
constexpr uint8_t kStringEnd = '$';

// A tab becomes blanks up to the next column that is a multiple of 8.
void ConsoleOutput(Machine& m, uint8_t ch) {
  if (ch != kTab) return Teletype(m, ch, kConsoleColour);
  do {
    Teletype(m, ' ', kConsoleColour);
  } while (video::Cursor(m).column % 8 != 0);
}

// An extended key is 0 now and its scan code at the next input call.
uint8_t CharacterOf(Machine& m, uint16_t key) {
  uint8_t ascii = keyboard::Ascii(key);
  if (ascii == 0) m.processor.dos_pending_scan = keyboard::Scan(key);
  return ascii;
}

uint8_t WaitCharacter(Machine& m) {
  int& pending = m.processor.dos_pending_scan;
  if (pending >= 0) return uint8_t(std::exchange(pending, -1));
  return CharacterOf(m, keyboard::WaitKeyOrEnd(m));
}

ServiceResult EndProgram(Machine&, Registers&) {
  return ServiceResult::EndOfProgram;
}

ServiceResult InputWithEcho(Machine& m, Registers& r) {
  SetLow(r.ax, WaitCharacter(m));
  ConsoleOutput(m, Low(r.ax));
  return ServiceResult::Done;
}

ServiceResult InputWithoutEcho(Machine& m, Registers& r) {
  SetLow(r.ax, WaitCharacter(m));
  return ServiceResult::Done;
}

ServiceResult Output(Machine& m, Registers& r) {
  ConsoleOutput(m, Low(r.dx));
  SetLow(r.ax, Low(r.dx) == kTab ? ' ' : Low(r.dx));
  return ServiceResult::Done;
}

// DL = FFh: a character if one is there (ZF clear), without waiting; else output DL.
ServiceResult DirectConsole(Machine& m, Registers& r) {
  if (Low(r.dx) != 0xFF) {
    ConsoleOutput(m, Low(r.dx));
    SetLow(r.ax, Low(r.dx));
    return ServiceResult::Done;
  }
  int& pending = m.processor.dos_pending_scan;
  std::optional<uint8_t> ch;
  if (pending >= 0) {
    ch = uint8_t(std::exchange(pending, -1));
  } else if (auto key = keyboard::TakeKey(m)) {
    ch = CharacterOf(m, *key);
  }
  SetFlag(r, kZeroFlag, !ch);
  SetLow(r.ax, ch.value_or(0));
  return ServiceResult::Done;
}

// DS:DX the text, up to a "$"; one that has none stops at the end of its segment.
ServiceResult OutputString(Machine& m, Registers& r) {
  for (uint32_t i = 0; i < 0x10000; ++i) {
    uint8_t ch = m.memory.Read8(Linear(r.ds, uint16_t(r.dx + i)));
    if (ch == kStringEnd) break;
    ConsoleOutput(m, ch);
  }
  SetLow(r.ax, kStringEnd);
  return ServiceResult::Done;
}

// 0 for Sunday.
int DayOfWeek(int year, int month, int day) {
  static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

ServiceResult GetDate(Machine& m, Registers& r) {
  clock::DateTime t = clock::Now(m);
  r.cx = uint16_t(t.year);
  r.dx = Word(uint8_t(t.month), uint8_t(t.day));
  SetLow(r.ax, uint8_t(DayOfWeek(t.year, t.month, t.day)));
  return ServiceResult::Done;
}

ServiceResult GetTime(Machine& m, Registers& r) {
  clock::DateTime t = clock::Now(m);
  r.cx = Word(uint8_t(t.hour), uint8_t(t.minute));
  r.dx = Word(uint8_t(t.second), uint8_t(t.hundredths));
  return ServiceResult::Done;
}

constexpr Function kDosFunctions[] = {
    {0x00, EndProgram},       {0x01, InputWithEcho},    {0x02, Output},       {0x06, DirectConsole},
    {0x07, InputWithoutEcho}, {0x08, InputWithoutEcho}, {0x09, OutputString}, {0x2A, GetDate},
    {0x2C, GetTime},          {0x4C, EndProgram},
};

}  // namespace

std::span<const Function> DosFunctions() {
  return kDosFunctions;
}

}  // namespace platform::cpu
