// The PC speaker: tones of a frequency and a length, sounded by the host and
// recorded in the sound log (`START FREQ DURATION`).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Machine;

struct SpeakerState {
  std::FILE* sound_log = nullptr;  // owned; closed at shutdown
  struct Played {
    double start, seconds;
    int frequency_hz;
  };
  std::vector<Played> played;  // kept for --wav
};

namespace speaker {

constexpr double kTimerTickSeconds = 65536.0 / 1193182.0;  // 1/18.2065 s

// Sounds `frequency_hz` for `seconds` and blocks for its length (virtual time jumps).
// The caller has checked the frequency.
void Tone(Machine& m, int frequency_hz, double seconds);

// Opens the sound log named by the options (nothing when none is named).
void OpenSoundLog(Machine& m, const std::string& path);
void CloseSoundLog(Machine& m);

// Writes what the speaker played, from the start of the run, as a WAV file (16-bit
// mono PCM, a square wave for each tone, silence between them).
bool WriteWav(const Machine& m, const std::string& path);

}  // namespace speaker
}  // namespace platform
