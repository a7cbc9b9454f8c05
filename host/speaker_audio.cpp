#include "host/speaker_audio.h"

#include "host/sdl_module.h"

namespace host {

SpeakerAudio::SpeakerAudio() = default;
SpeakerAudio::~SpeakerAudio() = default;

// Opens the device at the first sound, so that a run without sound opens nothing. Any
// failure leaves the speaker silent for the rest of the run.
bool SpeakerAudio::Open() {
  if (!tried_) {
    tried_ = true;
    device_ = OpenSpeakerDevice();
  }
  return device_ != nullptr;
}

void SpeakerAudio::Start(int frequency_hz) {
  if (Open()) device_->SetFrequency(frequency_hz);
}

void SpeakerAudio::Stop() {
  if (device_) device_->SetFrequency(0);
}

void SpeakerAudio::PlayWav(std::string_view wav) {
  if (Open()) device_->PlayWav(wav);
}

}  // namespace host
