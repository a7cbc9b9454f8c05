// The PC's character set: code page 437 and Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::charset {

// The glyph of a code page 437 byte; 0 shows as a blank, 1-31 and 127 as their glyphs.
char32_t UnicodeOf(uint8_t code);
// All 256 of them, in code order.
const char32_t* GlyphTable();

// The code page 437 byte for a Unicode character, or -1 when it has none.
int Cp437Of(char32_t ch);

// The character at `pos` of UTF-8 text, moving `pos` past it; invalid bytes are
// skipped. Nothing at the end of the text.
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& pos);

// The length of the well-formed UTF-8 sequence at `pos` (`pos` inside `text`), its
// character in `ch`; 0 when the bytes there are not one (a stray or missing
// continuation byte, an overlong form, a surrogate, a code past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& ch);

// The capital of a small letter whose capital the code page also has: a to z and
// the accented letters (82h é and 90h É, 91h æ and 92h Æ, ...), found through their
// glyphs. Every other code is its own.
uint8_t CapitalOf(uint8_t code);

void AppendUtf8FromCp437(std::string& out, std::string_view cp437);
std::string Utf8FromCp437(std::string_view cp437);

// Decodes UTF-8 text; characters without a code are skipped (reported through
// `on_skip` when given).
std::string Cp437FromUtf8(std::string_view utf8, void (*on_skip)(char32_t) = nullptr);

}  // namespace platform::charset
