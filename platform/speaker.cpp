#include "platform/speaker.h"

#include "platform/machine.h"

namespace platform::speaker {
namespace {

// Silences the host however the tone's wait ends (the trap or a timeout may end the run).
struct ToneStopper {
  host::Host& host;
  ~ToneStopper() { host.StopTone(); }
};

}  // namespace

void Tone(Machine& m, int frequency_hz, double seconds) {
  if (m.speaker.sound_log) {
    std::fprintf(m.speaker.sound_log, "%.4f %d %.4f\n", clock::RunSeconds(m), frequency_hz,
                 seconds);
  }
  m.host->StartTone(frequency_hz);
  ToneStopper stopper{*m.host};
  clock::Sleep(m, seconds);
}

void OpenSoundLog(Machine& m, const std::string& path) {
  if (path.empty()) return;
  CloseSoundLog(m);
  m.speaker.sound_log = std::fopen(path.c_str(), "w");
  if (!m.speaker.sound_log) host::Diagnostic("cannot write the sound log '" + path + "'");
}

void CloseSoundLog(Machine& m) {
  if (!m.speaker.sound_log) return;
  std::fclose(m.speaker.sound_log);
  m.speaker.sound_log = nullptr;
}

}  // namespace platform::speaker
