#include "platform/program_text.h"

#include <cstdio>

#include "host/host.h"
#include "host/utf8.h"
#include "platform/charset.h"
#include "platform/dos.h"

namespace platform::program_text {
namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Split before decoding: line ends and Ctrl-Z are the same bytes in both encodings,
// and a character whose code is one of them (→ is 1Ah) stays inside its line.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == kEndOfFile) break;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

namespace {

bool IsUtf8Text(const std::vector<std::string>& lines) {
  bool beyond_ascii = false;
  for (const std::string& line : lines) {
    for (std::size_t pos = 0; pos < line.size();) {
      char32_t ch = 0;
      std::size_t length = charset::Utf8SequenceAt(line, pos, ch);
      if (length == 0) return false;
      beyond_ascii = beyond_ascii || length > 1;
      pos += length;
    }
  }
  return beyond_ascii;
}

// A well-formed UTF-8 line in code page 437; the characters without a code become
// "?" and are added to `missing`.
std::string Cp437Line(std::string_view line, std::u32string& missing) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t pos = 0; pos < line.size();) {
    char32_t ch = 0;
    pos += charset::Utf8SequenceAt(line, pos, ch);
    int code = ch < 0x80 ? int(ch) : charset::Cp437Of(ch);
    if (code >= 0) {
      out += char(code);
      continue;
    }
    out += '?';
    if (missing.find(ch) == std::u32string::npos) missing += ch;
  }
  return out;
}

// "PROG.QM, line 3: no code page 437 code for U+20AC "€", U+0085; each reads as "?"";
// a control character is named by its number only.
std::string UnmappedMessage(std::string_view dos_name, const Unmapped& unmapped) {
  std::string text = charset::Utf8FromCp437(dos_name) + ", line " + std::to_string(unmapped.line) +
                     ": no code page 437 code for ";
  for (std::size_t i = 0; i < unmapped.characters.size(); ++i) {
    char32_t ch = unmapped.characters[i];
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", unsigned(ch));
    if (i > 0) text += ", ";
    text += number;
    if (ch < 0xA0) continue;
    text += " \"";
    host::AppendUtf8(text, ch);
    text += '"';
  }
  return text + "; each reads as \"?\"";
}

}  // namespace

Text Decode(std::string_view file_bytes) {
  return DecodeLines(SplitLines(file_bytes));
}

Text DecodeLines(std::vector<std::string> lines) {
  Text text{std::move(lines), {}};
  if (!IsUtf8Text(text.lines)) return text;
  std::string& first = text.lines.front();
  if (first.starts_with(kByteOrderMark)) first.erase(0, kByteOrderMark.size());
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    std::u32string missing;
    text.lines[i] = Cp437Line(text.lines[i], missing);
    if (!missing.empty()) text.unmapped.push_back({int(i + 1), std::move(missing)});
  }
  return text;
}

std::vector<std::string> DecodeReporting(std::vector<std::string> lines,
                                         std::string_view dos_name) {
  Text text = DecodeLines(std::move(lines));
  for (const Unmapped& unmapped : text.unmapped) {
    host::Diagnostic(UnmappedMessage(dos_name, unmapped));
  }
  return std::move(text.lines);
}

std::optional<std::vector<std::string>> Read(std::string_view dos_name) {
  dos::File file;
  std::string bytes;
  if (!file.OpenRead(dos_name) || !file.ReadAll(bytes)) return std::nullopt;
  return DecodeReporting(SplitLines(bytes), dos_name);
}

}  // namespace platform::program_text
