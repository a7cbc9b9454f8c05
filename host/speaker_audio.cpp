// The square wave is made on SDL's audio thread; the main thread only sets the
// frequency (0 for silence), which the thread reads atomically for each buffer.
#include "host/speaker_audio.h"

#include <SDL.h>

#include <atomic>

namespace host {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 512;  // about 12 ms, so that short beeps are heard
constexpr int16_t kLevel = 6000;

}  // namespace

struct SpeakerAudio::Device {
  SDL_AudioDeviceID id = 0;
  int rate = kSampleRate;
  std::atomic<int> frequency_hz{0};
  double phase = 0;  // the audio thread's own: where in the wave the next sample is

  static void Fill(void* user, Uint8* stream, int bytes) {
    auto* device = static_cast<Device*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int count = bytes / int(sizeof(int16_t));
    int frequency = device->frequency_hz.load(std::memory_order_relaxed);
    // Tones above half the sample rate cannot be made; the speaker stays quiet.
    if (frequency <= 0 || frequency * 2 >= device->rate) {
      for (int i = 0; i < count; ++i) samples[i] = 0;
      device->phase = 0;
      return;
    }
    double step = double(frequency) / device->rate;
    for (int i = 0; i < count; ++i) {
      samples[i] = device->phase < 0.5 ? kLevel : int16_t(-kLevel);
      device->phase += step;
      if (device->phase >= 1) device->phase -= 1;
    }
  }
};

SpeakerAudio::SpeakerAudio() = default;

SpeakerAudio::~SpeakerAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_->id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(0) == 0) SDL_Quit();  // the last user of SDL lets it go altogether
}

// Opens the default device at the first tone, so that a run without sound opens
// nothing. Any failure leaves the speaker silent for the rest of the run.
void SpeakerAudio::Start(int frequency_hz) {
  if (!tried_) {
    tried_ = true;
    // Ctrl+C in a terminal must stay the platform's, not become an SDL quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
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
      return;
    }
    device->rate = have.freq > 0 ? have.freq : kSampleRate;
    device_ = std::move(device);
    SDL_PauseAudioDevice(device_->id, 0);
  }
  if (device_) device_->frequency_hz.store(frequency_hz, std::memory_order_relaxed);
}

void SpeakerAudio::Stop() {
  if (device_) device_->frequency_hz.store(0, std::memory_order_relaxed);
}

}  // namespace host
