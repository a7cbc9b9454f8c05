// The PC speaker: tones of a frequency and a length, sounded by the host and
// recorded in the sound log (`START FREQ DURATION`).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct Machine;

struct SpeakerState {
  std::FILE* sound_log = nullptr;  // owned; closed at shutdown
};

namespace speaker {

constexpr double kTimerTickSeconds = 65536.0 / 1193182.0;  // 1/18.2065 s

// Sounds `frequency_hz` for `seconds` and blocks for its length (virtual time jumps).
// The caller has checked the frequency.
void Tone(Machine& m, int frequency_hz, double seconds);

// Opens the sound log named by the options (nothing when none is named).
void OpenSoundLog(Machine& m, const std::string& path);
void CloseSoundLog(Machine& m);

}  // namespace speaker
}  // namespace platform
