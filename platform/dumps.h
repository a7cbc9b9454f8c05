// Dumps of the screen for tests and users: at the end of the run, and when a keys
// script asks for one.
#pragma once

#include <string>

namespace platform {

struct Machine;

namespace dumps {

// 25 lines of UTF-8, trailing blanks removed.
bool WriteScreenDump(const Machine& m, const std::string& path);
// The 4000 bytes of text video memory.
bool WriteScreenRaw(const Machine& m, const std::string& path);
// The 64,000 visible frame buffer bytes, then the 768 colour register bytes.
bool WriteVgaDump(const Machine& m, const std::string& path);

// What the display shows, as a 640 x 400 PNG picture (a failure is reported on
// standard error).
bool WriteScreenshot(const Machine& m, const std::string& path);

// Writes every dump the options ask for, once per run (later calls do nothing).
void WriteFinalDumps(Machine& m);

}  // namespace dumps
}  // namespace platform
