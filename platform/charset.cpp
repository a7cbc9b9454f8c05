#include "platform/charset.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/utf8.h"

namespace platform::charset {
namespace {

// The glyph of every code page 437 byte.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',  // 20
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',  // 40
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',  // 60
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Characters typed or written that are not glyphs of the table but have a code:
// the control characters input needs, and look-alikes people type.
constexpr std::pair<char32_t, uint8_t> kExtraCodes[] = {
    {0x0008, 8},    {0x0009, 9},    {0x000A, 10},   {0x000D, 13},   {0x001B, 27},   {0x007F, 127},
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2205, 0xED}, {0x2208, 0xEE},
};

// Unicode to code page 437 for the glyphs, sorted for a binary search. Code 0 is
// left out: its blank is the blank of 20h. Made by the compiler, so no run sorts it.
using ReverseTable = std::array<std::pair<char32_t, uint8_t>, 255 + std::size(kExtraCodes)>;

constexpr ReverseTable MakeReverseTable() {
  ReverseTable entries{};
  std::size_t n = 0;
  for (int code = 1; code < 256; ++code) entries[n++] = {kGlyphs[code], uint8_t(code)};
  for (auto extra : kExtraCodes) entries[n++] = extra;
  for (std::size_t i = 1; i < n; ++i) {  // an insertion sort: every toolchain runs it here
    for (std::size_t j = i; j > 0 && entries[j] < entries[j - 1]; --j) {
      std::swap(entries[j], entries[j - 1]);
    }
  }
  return entries;
}

constexpr ReverseTable kReverse = MakeReverseTable();

constexpr int CodeOf(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return int(ch);
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), std::pair<char32_t, uint8_t>{ch, 0});
  if (it == kReverse.end() || it->first != ch) return -1;
  return it->second;
}

// Small letters as their capitals, for the codes whose glyphs are letters of
// ASCII or Latin-1 (where a small letter lies 20h above its capital, except ÷)
// with a capital in the table.
constexpr std::array<uint8_t, 256> MakeCapitalTable() {
  std::array<uint8_t, 256> capital{};
  for (int code = 0; code < 256; ++code) {
    capital[code] = uint8_t(code);
    char32_t glyph = kGlyphs[code];
    bool small =
        (glyph >= U'a' && glyph <= U'z') || (glyph >= 0xE0 && glyph <= 0xFE && glyph != 0xF7);
    int partner = small ? CodeOf(glyph - 0x20) : -1;
    if (partner > 0) capital[code] = uint8_t(partner);
  }
  return capital;
}

constexpr std::array<uint8_t, 256> kCapitals = MakeCapitalTable();

}  // namespace

char32_t UnicodeOf(uint8_t code) {
  return kGlyphs[code];
}

const char32_t* GlyphTable() {
  return kGlyphs.data();
}

int Cp437Of(char32_t ch) {
  return CodeOf(ch);
}

uint8_t CapitalOf(uint8_t code) {
  return kCapitals[code];
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& ch) {
  host::Utf8Decoder decoder;
  for (std::size_t end = pos; end < text.size();) {
    if (decoder.Feed(uint8_t(text[end++]), ch)) {
      std::string encoded;
      host::AppendUtf8(encoded, ch);
      // Longer than its own encoding: the decoder dropped bytes before it.
      return encoded.size() == end - pos ? end - pos : 0;
    }
    if (!decoder.Partial()) return 0;
  }
  return 0;
}

std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& pos) {
  host::Utf8Decoder decoder;
  while (pos < utf8.size()) {
    char32_t ch = 0;
    if (decoder.Feed(uint8_t(utf8[pos++]), ch)) return ch;
  }
  return std::nullopt;
}

void AppendUtf8FromCp437(std::string& out, std::string_view cp437) {
  // Printable ASCII is itself in UTF-8, and most text is made of it: taken a run at a time.
  std::size_t i = 0;
  while (i < cp437.size()) {
    std::size_t run = i;
    while (run < cp437.size() && uint8_t(cp437[run]) >= 0x20 && uint8_t(cp437[run]) < 0x7F) ++run;
    out.append(cp437.data() + i, run - i);
    if (run == cp437.size()) return;
    host::AppendUtf8(out, kGlyphs[uint8_t(cp437[run])]);
    i = run + 1;
  }
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendUtf8FromCp437(out, cp437);
  return out;
}

std::string Cp437FromUtf8(std::string_view utf8, void (*on_skip)(char32_t)) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (auto ch = NextUtf8(utf8, pos)) {
    int code = Cp437Of(*ch);
    if (code >= 0) {
      out += char(code);
    } else if (on_skip) {
      on_skip(*ch);
    }
  }
  return out;
}

}  // namespace platform::charset
