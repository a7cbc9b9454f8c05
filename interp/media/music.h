// The music strings of SOUND SPEAKER: notes, rests, octaves, lengths, tempo and
// style, played on the speaker in the foreground or queued in the background.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// Plays a music string; a malformed one is the illegal-function-call fault, naming
// the command that was wrong.
void PlayMusic(Interpreter& in, std::string_view music);

}  // namespace interp
