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

void AppendUtf8FromCp437(std::string& out, std::string_view cp437);
std::string Utf8FromCp437(std::string_view cp437);

// Decodes UTF-8 text; characters without a code are skipped (reported through
// `on_skip` when given).
std::string Cp437FromUtf8(std::string_view utf8, void (*on_skip)(char32_t) = nullptr);

}  // namespace platform::charset
