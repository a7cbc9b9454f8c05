// The files a run is asked to write: the dumps of the screen (at the end of the run,
// and when a keys script asks for one), the sound files and the record. One that
// cannot be written never stops the others; it is reported, and the run that would
// have ended with status 0 ends with 1.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct Machine;

namespace dumps {

// 25 lines of UTF-8, trailing blanks removed.
bool WriteScreenDump(const Machine& m, const std::string& path);
// The 4000 bytes of text video memory.
bool WriteScreenRaw(const Machine& m, const std::string& path);
// The 64,000 visible frame buffer bytes, then the 768 colour register bytes.
bool WriteVgaDump(const Machine& m, const std::string& path);
// What the display shows, as a 640 x 400 PNG picture.
bool WriteScreenshot(const Machine& m, const std::string& path);

enum class DumpKind { Screen, ScreenRaw, Vga, Screenshot };

// Writes one dump; one that cannot be written is reported as ReportUnwritten says.
void WriteDump(Machine& m, DumpKind kind, const std::string& path);

// Writes every dump the options ask for, once per run (later calls do nothing).
void WriteFinalDumps(Machine& m);

// Writes `bytes` as the file `what` (say "record") the run was asked for; one that
// cannot be written is reported as ReportUnwritten says.
void WriteOutput(Machine& m, std::string_view what, const std::string& path,
                 std::string_view bytes);

// `what` could not be written to `path`: one line on standard error, with the reason
// errno gives (the caller clears errno before it tries), and the run is marked to end
// with status 1.
void ReportUnwritten(Machine& m, std::string_view what, const std::string& path);

}  // namespace dumps
}  // namespace platform
