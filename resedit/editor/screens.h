// The main screen and the ways the editor ends.
#pragma once

#include <string_view>

#include "platform/process_end.h"

namespace resedit {

struct Editor;

// The frame, the title and the two commands of the main screen.
void DrawMainScreen(Editor& ed);

// Grey on black, the screen cleared, and the editor ends with `status`.
[[noreturn]] void ExitEditor(Editor& ed, int status = platform::kExitNormal);

// A file that cannot be read or written: one line naming it and why, exit status 1.
[[noreturn]] void FileFault(Editor& ed, std::string_view what, std::string_view name);

}  // namespace resedit
