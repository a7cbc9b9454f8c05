#include "platform/dumps.h"

#include <vector>

#include <cstdio>
#include <string_view>

#include "host/utf8.h"
#include "platform/charset.h"
#include "platform/machine.h"

namespace platform::dumps {
namespace {

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string_view Bytes(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

std::string ScreenText(const Machine& m) {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    std::size_t line_start = text.size();
    for (int column = 0; column < kTextColumns; ++column) {
      host::AppendUtf8(text, charset::UnicodeOf(video::CellChar(m, row, column)));
    }
    std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos || last < line_start ? line_start : last + 1);
    text += '\n';
  }
  return text;
}

void Report(bool written, const char* what, const std::string& path) {
  if (!written) host::Diagnostic(std::string("cannot write the ") + what + " '" + path + "'");
}

}  // namespace

bool WriteScreenDump(const Machine& m, const std::string& path) {
  return WriteFile(path, ScreenText(m));
}

bool WriteScreenRaw(const Machine& m, const std::string& path) {
  return WriteFile(path, Bytes(m.memory.At(kTextVideo), kTextVideoBytes));
}

bool WriteVgaDump(const Machine& m, const std::string& path) {
  std::string bytes(Bytes(m.memory.At(kVgaWindow), kVgaVisibleBytes));
  bytes += Bytes(m.video.palette.data(), m.video.palette.size());
  return WriteFile(path, bytes);
}

bool WriteScreenshot(const Machine& m, const std::string& path) {
  std::vector<uint8_t> rgb;
  host::RenderScreen(ViewOf(m), true, rgb);
  std::string error;
  if (host::WritePng(path, host::kRenderWidth, host::kRenderHeight, rgb, error)) return true;
  host::Diagnostic(error);
  return false;
}

void WriteFinalDumps(Machine& m) {
  if (m.dumps_written) return;
  m.dumps_written = true;
  const RunOptions& o = m.options;
  if (!o.screen_dump.empty())
    Report(WriteScreenDump(m, o.screen_dump), "screen dump", o.screen_dump);
  if (!o.screen_raw.empty()) Report(WriteScreenRaw(m, o.screen_raw), "screen dump", o.screen_raw);
  if (!o.vga_dump.empty()) Report(WriteVgaDump(m, o.vga_dump), "VGA dump", o.vga_dump);
  if (!o.screenshot.empty()) WriteScreenshot(m, o.screenshot);
}

}  // namespace platform::dumps
