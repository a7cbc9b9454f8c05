/*
 * Turns the machine's screen state into files and reports the ones that fail. The dump functions
 * build their bytes from the machine and return false on failure. WriteDump and WriteOutput clear
 * errno, try the write and hand a failure to ReportUnwritten, which reads errno and marks the run.
 * WriteFinalDumps feeds WriteDump from the run's options.
 */
#include "platform/dumps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "host/utf8.h"
#include "platform/charset.h"
#include "platform/machine.h"

namespace platform::dumps {
namespace {

// The view copies nothing, so it is valid only while `data` is.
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
    // On a blank row the search stops at the previous row's newline, or finds nothing on the first
    // row, so the text is cut back to `line_start`. A row of "AB" and blanks keeps 2 characters.
    text.resize(last == std::string::npos || last < line_start ? line_start : last + 1);
    text += '\n';
  }
  return text;
}

// Writes `bytes` as the whole of the file at `path`; false, with errno telling why,
// when it cannot.
bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int write_error = errno;
  // Closing flushes buffered bytes, so a full disk may show only here; errno is then the one
  // fclose set.
  if (std::fclose(f) != 0) return false;
  errno = write_error;  // the reason the write failed, not what closing left
  return ok;
}

}  // namespace

void WriteOutput(Machine& m, std::string_view what, const std::string& path,
                 std::string_view bytes) {
  // A value left by some earlier call would otherwise be reported as the reason.
  errno = 0;
  if (!WriteWholeFile(path, bytes)) ReportUnwritten(m, what, path);
}

void ReportUnwritten(Machine& m, std::string_view what, const std::string& path) {
  std::string line = "cannot write the " + std::string(what) + " '" + path + "'";
  if (errno != 0) line += std::string(": ") + std::strerror(errno);
  host::Diagnostic(line);
  m.output_lost = true;
}

bool WriteScreenDump(const Machine& m, const std::string& path) {
  return WriteWholeFile(path, ScreenText(m));
}

bool WriteScreenRaw(const Machine& m, const std::string& path) {
  return WriteWholeFile(path, Bytes(m.memory.At(kTextVideo), kTextVideoBytes));
}

bool WriteVgaDump(const Machine& m, const std::string& path) {
  // Copied into a string so the palette can follow: 64,000 + 768 = 64,768 bytes.
  std::string bytes(Bytes(m.memory.At(kVgaWindow), kVgaVisibleBytes));
  bytes += Bytes(m.video.palette.data(), m.video.palette.size());
  return WriteWholeFile(path, bytes);
}

bool WriteScreenshot(const Machine& m, const std::string& path) {
  std::vector<uint8_t> rgb;
  host::RenderScreen(ViewOf(m), true, rgb);
  std::string error;  // the reason is errno's, as for the other dumps
  return host::WritePng(path, host::kRenderWidth, host::kRenderHeight, rgb, error);
}

void WriteDump(Machine& m, DumpKind kind, const std::string& path) {
  struct Writer {
    const char* what;
    bool (*write)(const Machine&, const std::string&);
  };
  // In the order of DumpKind.
  static constexpr Writer kWriters[] = {{"screen dump", WriteScreenDump},
                                        {"raw screen dump", WriteScreenRaw},
                                        {"VGA dump", WriteVgaDump},
                                        {"screenshot", WriteScreenshot}};
  // The enum value is the index, so DumpKind::Vga (2) picks "VGA dump"; a new kind needs its row
  // at the same position.
  const Writer& writer = kWriters[std::size_t(kind)];
  errno = 0;
  if (!writer.write(m, path)) ReportUnwritten(m, writer.what, path);
}

void WriteFinalDumps(Machine& m) {
  if (m.dumps_written) return;
  // Set before writing, so a dump that fails is not tried again by a later call.
  m.dumps_written = true;
  const RunOptions& o = m.options;
  const std::pair<DumpKind, const std::string*> asked[] = {{DumpKind::Screen, &o.screen_dump},
                                                           {DumpKind::ScreenRaw, &o.screen_raw},
                                                           {DumpKind::Vga, &o.vga_dump},
                                                           {DumpKind::Screenshot, &o.screenshot}};
  for (const auto& [kind, path] : asked) {
    // An empty path means the dump was not asked for.
    if (!path->empty()) WriteDump(m, kind, *path);
  }
}

}  // namespace platform::dumps
