#include "platform/machine.h"

#include <cstring>

#include "platform/bit_cast.h"
#include "platform/charset.h"
#include "platform/dos.h"
#include "platform/keys_script.h"
#include "platform/rom_fonts.h"

namespace platform {
namespace {

// What the BIOS leaves in its data area at start-up, beyond the video mode set.
void SetUpBiosDataArea(Machine& m) {
  Memory& mem = m.memory;
  uint32_t bda = kBiosDataArea;
  mem.Write8(bda + kBdaKeyboardFlags, 0x20);  // Num Lock on
  mem.Write16(bda + kBdaKeyBufferHead, kBdaKeyBuffer);
  mem.Write16(bda + kBdaKeyBufferTail, kBdaKeyBuffer);
  mem.Write16(bda + kBdaKeyBufferStartPtr, kBdaKeyBuffer);
  mem.Write16(bda + kBdaKeyBufferEndPtr, kBdaKeyBufferEnd);
  mem.Write16(bda + 0x4C, 0x1000);  // page size of 80 x 25 text
  mem.Write16(bda + kBdaCrtPort, 0x3D4);
  mem.Write8(bda + kBdaRowsLessOne, kTextRows - 1);
  mem.Write16(bda + kBdaCharHeight, 16);
  mem.Write8(bda + 0x96, 0x10);  // a 101-key keyboard
}

bool ReadFile(const std::string& path, std::string& text) {
  dos::File file;
  return file.OpenHostRead(path) && file.ReadAll(text);
}

// A script that cannot be used leaves the machine with no input at all.
void LoadKeysScript(Machine& m, std::string* error) {
  m.input.from_script = true;
  std::string text, problem;
  if (!ReadFile(m.options.keys_file, text)) {
    problem = "cannot read the keys script '" + m.options.keys_file + "'";
  } else if (!ParseKeysScript(text, m.input.script, problem)) {
    m.input.script.clear();
    problem = "keys script '" + m.options.keys_file + "': " + problem;
  } else {
    return;
  }
  if (error) {
    *error = std::string(host::ProgramName()) + ": " + problem;
  } else {
    host::Diagnostic(problem);
  }
}

void SetUpClock(Machine& m) {
  m.clock.virtual_time = m.options.virtual_time;
  m.clock.run_start = std::chrono::steady_clock::now();
  // Beyond a few decades a timeout is no timeout (and would not fit the clock).
  if (m.options.timeout_seconds > 0 && m.options.timeout_seconds < 1e9) {
    m.clock.timeout_at =
        m.clock.run_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(m.options.timeout_seconds));
  }
  if (m.options.pace > 0) pace::Set(m, m.options.pace);
}

}  // namespace

Machine::Machine(const RunOptions& run_options, std::unique_ptr<host::Host> run_host,
                 std::string* error)
    : options(run_options), host(std::move(run_host)) {
  if (!host) host = std::make_unique<host::Host>();
  MarkStackBase(stack);
  SetUpBiosDataArea(*this);
  // The BIOS keeps its 8 x 8 font in ROM at F000:FA6E.
  std::memcpy(memory.At(kRomFont8x8), kFont8x8, sizeof kFont8x8);
  video::SetTextMode(*this);
  video::LoadDefaultPalette(*this);
  SetUpClock(*this);
  clock::StoreTicks(*this);
  random::Seed(*this, BitCast<uint64_t>(clock::SecondsSinceMidnight(*this)));
  speaker::OpenSoundLog(*this, options.sound_log);
  if (!options.keys_file.empty()) LoadKeysScript(*this, error);
}

Machine::~Machine() {
  speaker::CloseSoundLog(*this);
  host->Shutdown();
}

host::ScreenView ViewOf(const Machine& m) {
  host::ScreenView view;
  view.video_mode = video::Mode(m);
  view.text = m.memory.At(kTextVideo);
  view.vga = m.memory.At(kVgaWindow);
  view.palette = m.video.palette.data();
  auto cursor = video::Cursor(m);
  view.cursor_row = cursor.row;
  view.cursor_column = cursor.column;
  uint16_t shape = m.memory.Read16(kBiosDataArea + kBdaCursorShape);
  view.cursor_start = (shape >> 8) & 0x1F;
  view.cursor_end = shape & 0x1F;
  // Start-line bit 5 is the BIOS's way of hiding the cursor.
  view.cursor_visible =
      m.video.cursor_visible && !(shape & 0x2000) && view.video_mode == video::kModeText;
  view.mouse_shown = mouse::Shown(m);
  view.mouse_x = m.mouse.x;
  view.mouse_y = m.mouse.y;
  view.font8x16 = kFont8x16;
  view.glyphs = charset::GlyphTable();
  return view;
}

void PresentScreen(Machine& m) {
  if (!m.video.dirty) return;
  m.video.dirty = false;
  m.host->Present(ViewOf(m));
}

}  // namespace platform
