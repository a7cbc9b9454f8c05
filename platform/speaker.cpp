#include "platform/speaker.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/dumps.h"
#include "platform/machine.h"

namespace platform::speaker {
namespace {

// Silences the host however the tone's wait ends (the trap or a timeout may end the run).
struct ToneStopper {
  host::Host& host;
  ~ToneStopper() { host.StopTone(); }
};

// The PC's background music buffer: a note queued behind a full one waits for room.
constexpr std::size_t kQueueEntries = 32;

constexpr double kShortestLoggedSeconds = 0.00005;  // half the sound log's last digit

void Record(Machine& m, double start, int frequency_hz, double seconds) {
  if (m.speaker.sound_log)
    std::fprintf(m.speaker.sound_log, "%.4f %d %.4f\n", start, frequency_hz, seconds);
  m.speaker.played.push_back({start, seconds, frequency_hz});
}

double EndOf(const SpeakerState::Queued& item) {
  return item.start + item.seconds;
}

void DropFirst(Machine& m) {
  SpeakerState& s = m.speaker;
  s.queue.pop_front();
  if (s.queue_sounding) m.host->StopTone();
  s.queue_sounding = false;
}

// Waits until the first queued item has played, and takes it off the queue.
void PlayOutFirst(Machine& m) {
  SpeakerState& s = m.speaker;
  double end = EndOf(s.queue.front());
  clock::Sleep(m, end - clock::RunSeconds(m));
  Service(m);
  // The clock may stop a hair short of the end after a wait of its own length.
  if (!s.queue.empty() && EndOf(s.queue.front()) <= end) {
    DropFirst(m);
    Service(m);
  }
}

}  // namespace

void Tone(Machine& m, int frequency_hz, double seconds) {
  WaitForQueue(m);
  double start = clock::RunSeconds(m);
  Record(m, start, frequency_hz, seconds);
  m.host->StartTone(frequency_hz);
  ToneStopper stopper{*m.host};
  // Counted from the start, so a slow first opening of the sound device keeps the beat.
  clock::Sleep(m, std::max(0.0, start + seconds - clock::RunSeconds(m)));
}

void Enqueue(Machine& m, int frequency_hz, double seconds) {
  SpeakerState& s = m.speaker;
  while (s.queue.size() >= kQueueEntries) PlayOutFirst(m);
  double start = std::max(clock::RunSeconds(m), s.queue_end);
  if (frequency_hz > 0) Record(m, start, frequency_hz, seconds);
  s.queue.push_back({start, seconds, frequency_hz});
  s.queue_end = start + seconds;
  Service(m);
}

void Service(Machine& m) {
  SpeakerState& s = m.speaker;
  double now = clock::RunSeconds(m);
  while (!s.queue.empty() && now >= EndOf(s.queue.front())) DropFirst(m);
  if (s.queue.empty() || now < s.queue.front().start || s.queue_sounding) return;
  if (s.queue.front().frequency_hz > 0) {
    m.host->StartTone(s.queue.front().frequency_hz);
    s.queue_sounding = true;
  }
}

void WaitForQueue(Machine& m) {
  double left = m.speaker.queue_end - clock::RunSeconds(m);
  if (!m.speaker.queue.empty() && left > 0) clock::Sleep(m, left);
  Service(m);
}

std::chrono::steady_clock::time_point NextChange(const Machine& m) {
  const SpeakerState& s = m.speaker;
  if (s.queue.empty()) return std::chrono::steady_clock::time_point::max();
  const auto& front = s.queue.front();
  double at = clock::RunSeconds(m) < front.start ? front.start : front.start + front.seconds;
  return clock::DeadlineIn(m, std::max(0.0, at - clock::RunSeconds(m)));
}

void PlayDigital(Machine& m, std::string_view wav, int resource) {
  if (m.speaker.sound_log)
    std::fprintf(m.speaker.sound_log, "%.4f wav %d\n", clock::RunSeconds(m), resource);
  m.host->PlayWav(wav);
}

void SetGateTone(Machine& m, int frequency_hz) {
  SpeakerState& s = m.speaker;
  if (frequency_hz == s.gate_hz) return;
  double now = clock::RunSeconds(m);
  if (s.gate_hz > 0) {
    m.host->StopTone();
    // Shorter than the log shows (code that flips the gate in a loop): nothing was heard.
    double seconds = now - s.gate_start;
    if (seconds >= kShortestLoggedSeconds) Record(m, s.gate_start, s.gate_hz, seconds);
  }
  s.gate_hz = frequency_hz;
  s.gate_start = now;
  if (frequency_hz > 0) m.host->StartTone(frequency_hz);
}

void StopAll(Machine& m) {
  SetGateTone(m, 0);
  SpeakerState& s = m.speaker;
  if (s.queue_sounding) m.host->StopTone();
  s.queue.clear();
  s.queue_sounding = false;
  s.queue_end = 0;
}

void OpenSoundLog(Machine& m, const std::string& path) {
  if (path.empty()) return;
  CloseSoundLog(m);
  errno = 0;
  m.speaker.sound_log = std::fopen(path.c_str(), "w");
  if (!m.speaker.sound_log) dumps::ReportUnwritten(m, "sound log", path);
}

// A log the disk refused part of (full, say) is reported here, where the lost lines
// are known of.
void CloseSoundLog(Machine& m) {
  std::FILE* log = m.speaker.sound_log;
  if (!log) return;
  m.speaker.sound_log = nullptr;
  errno = 0;
  bool written = std::fflush(log) == 0 && !std::ferror(log);
  written = std::fclose(log) == 0 && written;
  if (!written) dumps::ReportUnwritten(m, "sound log", m.options.sound_log);
}

namespace {

constexpr int kWavRate = 22050;
constexpr int16_t kWavLevel = 8000;

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavOf(const Machine& m) {
  double end = 0;
  for (const auto& p : m.speaker.played) end = std::max(end, p.start + p.seconds);
  std::vector<int16_t> samples(std::size_t(end * kWavRate + 0.5), 0);
  for (const auto& p : m.speaker.played) {
    auto first = std::size_t(p.start * kWavRate);
    auto last = std::min(samples.size(), std::size_t((p.start + p.seconds) * kWavRate));
    double half_period = double(kWavRate) / (2.0 * p.frequency_hz);
    for (std::size_t i = first; i < last; ++i) {
      bool high = std::fmod(double(i - first), 2 * half_period) < half_period;
      samples[i] = high ? kWavLevel : int16_t(-kWavLevel);
    }
  }
  std::string out = "RIFF";
  auto data_bytes = uint32_t(samples.size() * 2);
  PutLe(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kWavRate, 4);
  PutLe(out, kWavRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, data_bytes, 4);
  for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
  return out;
}

}  // namespace platform::speaker
