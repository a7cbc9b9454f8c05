// UTF-8: writing characters, and decoding one byte at a time for input that arrives
// in pieces.
#pragma once

#include <cstdint>
#include <string>

namespace host {

inline void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

// Feeds bytes and yields characters. A byte that cannot be part of a well-formed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF) is dropped;
// a sequence cut short is dropped and the byte that cut it starts afresh.
class Utf8Decoder {
 public:
  // True when `byte` completes a character, stored in `ch`.
  bool Feed(uint8_t byte, char32_t& ch) {
    if (need_ > 0) {
      if (byte >= low_ && byte <= high_) {
        code_ = (code_ << 6) | (byte & 0x3F);
        low_ = 0x80;
        high_ = 0xBF;
        if (--need_ == 0) {
          ch = code_;
          return true;
        }
        return false;
      }
      need_ = 0;
    }
    return Start(byte, ch);
  }

  // True while a sequence is begun but not complete.
  bool Partial() const { return need_ > 0; }

 private:
  bool Start(uint8_t byte, char32_t& ch) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80) {
      ch = byte;
      return true;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      Begin(byte & 0x1F, 1);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      Begin(byte & 0x0F, 2);
      if (byte == 0xE0) low_ = 0xA0;   // no overlong forms
      if (byte == 0xED) high_ = 0x9F;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      Begin(byte & 0x07, 3);
      if (byte == 0xF0) low_ = 0x90;
      if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
    }
    return false;
  }
  void Begin(char32_t bits, int continuation_bytes) {
    code_ = bits;
    need_ = continuation_bytes;
  }

  char32_t code_ = 0;
  int need_ = 0;
  uint8_t low_ = 0x80, high_ = 0xBF;  // the range the next continuation byte must be in
};

}  // namespace host
