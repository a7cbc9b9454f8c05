// The speaker: tones, the beep, and the SOUND statement.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// A tone of `frequency_hz` for `ticks` timer ticks (1/18.2 s); below 37 Hz is the
// illegal-function-call fault.
void Tone(Interpreter& in, float frequency_hz, float ticks);

// SOUND BEEP | SOUND SPEAKER text | SOUND WAV n (the text after "SOUND ").
void SoundStatement(Interpreter& in, std::string_view argument);

// ADVANCED DELAY seconds | ADVANCED POKE ... (the text after "ADVANCED ").
void AdvancedStatement(Interpreter& in, std::string_view argument);

}  // namespace interp
