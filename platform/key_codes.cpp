/*
 * Builds BIOS key words, the scan code in the high byte and the ASCII code in the low byte, from
 * characters and from named keys. Characters go through a 128-entry table derived from
 * kTypingKeys, while named keys have fixed words. PushKey in keyboard.cpp later passes the high
 * byte of such a word to MakeCode to get the value shown at port 60h.
 */
#include "platform/key_codes.h"

#include <array>

namespace platform::key_codes {
namespace {

// The keys of the main block that type a character: scan code, then the character
// alone and with Shift.
struct TypingKey {
  uint8_t scan;
  char normal, shifted;
};

// clang-format off
constexpr TypingKey kTypingKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
    {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};
// clang-format on

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kBackspace = 0x0E08;

uint16_t Word(uint8_t scan, uint8_t ascii) {
  return uint16_t((scan << 8) | ascii);
}
constexpr uint8_t ScanOf(uint16_t key) {
  return uint8_t(key >> 8);
}

// The scan code of every code 0-127 that a key of the main block types, with Ctrl
// for the codes 1-26.
std::array<uint8_t, 128> MakeScanTable() {
  // Starts at zero, so a code that no key types keeps scan code 0.
  std::array<uint8_t, 128> scans{};
  for (const TypingKey& key : kTypingKeys) {
    scans[uint8_t(key.normal)] = key.scan;
    scans[uint8_t(key.shifted)] = key.scan;
  }
  // Ctrl with a letter uses the letter's own key: code 1 takes the scan code of 'a', 1Eh. This
  // needs the typing keys filled in first, and must come before the lines below, which take 8, 9,
  // 10 and 13 back from Ctrl+H, I, J and M.
  for (int letter = 'a'; letter <= 'z'; ++letter) scans[letter - 'a' + 1] = scans[letter];
  scans[8] = ScanOf(kBackspace);
  scans[9] = ScanOf(kTab);
  scans[10] = scans[13] = ScanOf(kEnter);
  scans[27] = ScanOf(kEsc);
  scans[127] = ScanOf(kBackspace);  // Ctrl+Backspace
  return scans;
}

}  // namespace

uint16_t OfCharacter(uint8_t code) {
  static const std::array<uint8_t, 128> scans = MakeScanTable();
  // A line feed gives the whole Enter word, 1C0Dh with ASCII 13; the table alone would give 1C0Ah.
  if (code == 10) return kEnter;
  // The test also keeps the index inside the table. 'A' gives 1E41h, code 200 gives 00C8h.
  return Word(code < 128 ? scans[code] : 0, code);
}

std::optional<uint16_t> OfName(host::KeyName name) {
  using host::KeyName;
  switch (name) {
    case KeyName::Enter:
      return kEnter;
    case KeyName::Esc:
      return kEsc;
    case KeyName::Tab:
      return kTab;
    case KeyName::Backspace:
      return kBackspace;
    case KeyName::Up:
      // From here on the low byte is 0, because these keys type no character.
      return 0x4800;
    case KeyName::Down:
      return 0x5000;
    case KeyName::Left:
      return 0x4B00;
    case KeyName::Right:
      return 0x4D00;
    case KeyName::Home:
      return 0x4700;
    case KeyName::End:
      return 0x4F00;
    case KeyName::PgUp:
      return 0x4900;
    case KeyName::PgDn:
      return 0x5100;
    case KeyName::Insert:
      return 0x5200;
    case KeyName::Delete:
      return 0x5300;
    case KeyName::F11:
      return 0x8500;
    case KeyName::F12:
      return 0x8600;
    case KeyName::None:
    case KeyName::CtrlC:
    case KeyName::CtrlBreak:
      return std::nullopt;
    // Relies on F1 to F10 being consecutive in KeyName: F10 gives 3Bh + 9 = 44h, so 4400h.
    default:
      break;
  }
  // F1-F10 follow one another, from 3Bh.
  return uint16_t((0x3B + int(name) - int(KeyName::F1)) << 8);
}

uint8_t MakeCode(uint8_t bios_scan) {
  if (bios_scan == 0x85) return 0x57;
  if (bios_scan == 0x86) return 0x58;
  return bios_scan;
}

}  // namespace platform::key_codes
