// The PC speaker on SDL's audio device. The square wave is made on SDL's audio thread;
// the main thread only sets the frequency (0 for silence), which the thread reads
// atomically for each buffer. A digital sound is handed over under the device's lock
// and mixed into the wave.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "host/sdl/sdl_parts.h"

namespace host {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 512;  // about 12 ms, so that short beeps are heard
constexpr int16_t kLevel = 6000;

}  // namespace

struct Device {
  SDL_AudioDeviceID id = 0;
  int rate = kSampleRate;
  std::atomic<int> frequency_hz{0};
  double phase = 0;              // the audio thread's own: where in the wave the next sample is
  std::vector<int16_t> digital;  // under the device lock: the digital sound, converted
  std::size_t digital_next = 0;

  static void Fill(void* user, Uint8* stream, int bytes) {
    auto* device = static_cast<Device*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int count = bytes / int(sizeof(int16_t));
    device->FillTone(samples, count);
    device->MixDigital(samples, count);
  }

  void FillTone(int16_t* samples, int count) {
    int frequency = frequency_hz.load(std::memory_order_relaxed);
    // Tones above half the sample rate cannot be made; the speaker stays quiet.
    if (frequency <= 0 || frequency * 2 >= rate) {
      std::fill(samples, samples + count, int16_t(0));
      phase = 0;
      return;
    }
    double step = double(frequency) / rate;
    for (int i = 0; i < count; ++i) {
      samples[i] = phase < 0.5 ? kLevel : int16_t(-kLevel);
      phase += step;
      if (phase >= 1) phase -= 1;
    }
  }

  void MixDigital(int16_t* samples, int count) {
    for (int i = 0; i < count && digital_next < digital.size(); ++i) {
      int mixed = samples[i] + digital[digital_next++];
      samples[i] = int16_t(std::clamp(mixed, -32768, 32767));
    }
  }
};

namespace {

// The sound libraries under SDL print their complaints (no sound card, no server) on
// standard error; a machine without sound is normal here, so they are kept quiet
// while the device opens. No other thread writes at that moment.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(2)) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// The WAV's samples as the device plays them (signed 16-bit mono at `rate`); empty
// when SDL cannot read or convert them.
std::vector<int16_t> ConvertWav(std::string_view wav, int rate) {
  SDL_RWops* source = SDL_RWFromConstMem(wav.data(), int(wav.size()));
  if (!source) return {};
  SDL_AudioSpec wav_format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(source, 1, &wav_format, &data, &length)) return {};
  SDL_AudioCVT cvt;
  std::vector<int16_t> out;
  if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_S16SYS,
                        1, rate) >= 0) {
    std::vector<Uint8> buffer(std::size_t(length) * std::max(1, cvt.len_mult));
    std::copy(data, data + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (SDL_ConvertAudio(&cvt) == 0) {
      out.resize(std::size_t(cvt.len_cvt) / sizeof(int16_t));
      std::copy_n(buffer.data(), out.size() * sizeof(int16_t),
                  reinterpret_cast<Uint8*>(out.data()));
    }
  }
  SDL_FreeWAV(data);
  return out;
}

}  // namespace

namespace {

class SdlSpeaker : public SpeakerDevice {
 public:
  explicit SdlSpeaker(std::unique_ptr<Device> device) : device_(std::move(device)) {
    SDL_PauseAudioDevice(device_->id, 0);
  }
  ~SdlSpeaker() override {
    SDL_CloseAudioDevice(device_->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();  // the last user of SDL lets it go altogether
  }

  void SetFrequency(int frequency_hz) override {
    device_->frequency_hz.store(frequency_hz, std::memory_order_relaxed);
  }

  void PlayWav(std::string_view wav) override {
    std::vector<int16_t> samples = ConvertWav(wav, device_->rate);
    SDL_LockAudioDevice(device_->id);
    device_->digital.swap(samples);
    device_->digital_next = 0;
    SDL_UnlockAudioDevice(device_->id);
  }

 private:
  std::unique_ptr<Device> device_;
};

}  // namespace

std::unique_ptr<SpeakerDevice> OpenSdlSpeaker() {
  // Ctrl+C in a terminal must stay the platform's, not become an SDL quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto device = std::make_unique<Device>();
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &Device::Fill;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->rate = have.freq > 0 ? have.freq : kSampleRate;
  return std::make_unique<SdlSpeaker>(std::move(device));
}

}  // namespace host
