#include "interp/media/sound.h"

#include <cmath>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "platform/speaker.h"

namespace interp {
namespace {

constexpr int kErrorUnknownStatement = 1;
constexpr int kErrorFunctionNotFound = 41;

}  // namespace

void Tone(Interpreter& in, float frequency_hz, float ticks) {
  if (frequency_hz < 37) IllegalFunctionCall(in, "a tone below 37 Hz");
  double seconds = double(ticks) * platform::speaker::kTimerTickSeconds;
  platform::speaker::Tone(in.machine, common::RoundToInt(frequency_hz), seconds);
}

// SOUND BEEP | SOUND SPEAKER text | SOUND WAV n
void SoundStatement(Interpreter& in, std::string_view argument) {
  std::string_view a = common::Trim(argument);
  if (a.substr(0, 3) == "WAV" || common::StartsWithUpper(a, "SPEAKER ")) {
    // Music strings and digital audio arrive with the sound statements.
    ReportError(in, kErrorUnknownStatement, in.current_line);
  } else if (common::StartsWithUpper(a, "BEEP")) {
    Tone(in, 600, 1);
  } else {
    ReportError(in, kErrorFunctionNotFound, in.current_line);
  }
}

}  // namespace interp
