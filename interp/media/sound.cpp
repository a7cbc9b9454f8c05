/*
 * Turns the SOUND and ADVANCED statements into speaker calls and timed waits. SoundStatement picks
 * a source by its leading word: a sample from the resource file, a music string, or a fixed beep
 * made through Tone. Tone is also the entry for other code that needs a short sound, and takes its
 * length in timer ticks.
 */
#include "interp/media/sound.h"

#include <cmath>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/media/music.h"
#include "interp/media/resources.h"
#include "platform/clock.h"
#include "platform/speaker.h"

namespace interp {
namespace {}  // namespace

void Tone(Interpreter& in, float frequency_hz, float ticks) {
  // Tested before rounding, so 36.9 is refused although it would round to 37.
  if (frequency_hz < 37) IllegalFunctionCall(in, "a tone below 37 Hz");
  double seconds = double(ticks) * platform::speaker::kTimerTickSeconds;
  platform::speaker::Tone(in.machine, common::RoundToInt(frequency_hz), seconds);
}

// SOUND BEEP | SOUND SPEAKER text | SOUND WAV n
void SoundStatement(Interpreter& in, std::string_view argument) {
  std::string_view a = common::Trim(argument);
  if (a.substr(0, 3) == "WAV") {
    int n = common::RoundToInt(EvaluateNumericExpression(in, a.substr(3)));
    // When the item can't be read, ReadResource has already reported the error, and nothing is
    // played.
    if (auto wav = ReadResource(in, float(n))) platform::speaker::PlayDigital(in.machine, *wav, n);
  } else if (common::StartsWithUpper(a, "SPEAKER ")) {
    PlayMusic(in, EvaluateStringExpression(in, a.substr(8)));
  } else if (common::StartsWithUpper(a, "BEEP")) {
    Tone(in, 600, 1);
  } else {
    ReportError(in, kErrorFunctionNotFound, in.current_line);
  }
}

void AdvancedStatement(Interpreter& in, std::string_view argument) {
  constexpr double kLongestDelay = 86400;                  // one day
  if (common::StartsWithUpper(argument, "POKE ")) return;  // accepted; it changes nothing
  if (!common::StartsWithUpper(argument, "DELAY ")) {
    return ReportError(in, kErrorFunctionNotFound, in.current_line);
  }
  float seconds = EvaluateNumericExpression(in, argument.substr(6));
  // Both ends are allowed. The fault does not return, so a refused delay never reaches the sleep.
  if (seconds < 0 || seconds > kLongestDelay) {
    IllegalFunctionCall(in, "ADVANCED DELAY " + common::NumberTextTrimmed(seconds) +
                                ": a delay is 0 to 86400 seconds");
  }
  // Keys do not cut it short; Ctrl+Break still ends the run.
  platform::clock::Sleep(in.machine, double(seconds));
}

}  // namespace interp
