// The PC speaker: tones of a frequency and a length, sounded by the host and
// recorded in the sound log (`START FREQ DURATION`).
#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Machine;

struct SpeakerState {
  std::FILE* sound_log = nullptr;  // owned; closed at shutdown
  struct Played {
    double start, seconds;
    int frequency_hz;
  };
  std::vector<Played> played;  // every tone, for --wav
  // Background music: tones and rests that sound while the program goes on.
  struct Queued {
    double start, seconds;  // run seconds
    int frequency_hz;       // 0: a rest
  };
  std::deque<Queued> queue;
  double queue_end = 0;  // run seconds when the last queued item ends
  bool queue_sounding = false;
  // A tone machine code turned on through the timer and the speaker gate.
  int gate_hz = 0;  // 0: the gate is closed
  double gate_start = 0;
};

namespace speaker {

constexpr double kTimerTickSeconds = 65536.0 / 1193182.0;  // 1/18.2065 s

// Sounds `frequency_hz` for `seconds` and blocks for its length (virtual time jumps).
// Background music still queued plays out first. The caller has checked the frequency.
void Tone(Machine& m, int frequency_hz, double seconds);

// Queues a tone (or, with frequency 0, a rest) to sound after what is queued, while
// the program goes on; with 32 items queued it first waits until the first has
// played. The sound log and --wav record it at the time it will sound.
void Enqueue(Machine& m, int frequency_hz, double seconds);

// Starts and stops the host's tone as queued music comes due; called while code runs
// and inside waits.
void Service(Machine& m);

// Waits until the queued music has played out.
void WaitForQueue(Machine& m);

// When queued music next starts or stops a tone (for waits that must wake for it);
// time_point::max() when nothing is queued.
std::chrono::steady_clock::time_point NextChange(const Machine& m);

// Plays digital audio (a WAV file's bytes) in the background; the sound log records
// it as `START wav N`, N being the resource it came from.
void PlayDigital(Machine& m, std::string_view wav, int resource);

// The speaker as machine code drives it through its ports: `frequency_hz` sounds from
// now until the next call (0: silence). Each tone goes to the sound log when it ends.
void SetGateTone(Machine& m, int frequency_hz);

// Silences the speaker and forgets the queue (Ctrl+Break, the end of the run).
void StopAll(Machine& m);

// Opens the sound log named by the options (nothing when none is named); closing it
// reports a log that could not be written whole.
void OpenSoundLog(Machine& m, const std::string& path);
void CloseSoundLog(Machine& m);

// What the speaker played, from the start of the run, as the bytes of a WAV file
// (16-bit mono PCM, a square wave for each tone, silence between them).
std::string WavOf(const Machine& m);

}  // namespace speaker
}  // namespace platform
