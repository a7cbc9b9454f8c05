// The PC speaker on the host's audio device: a square wave at the tone's frequency.
// The device opens at the first tone; without one the speaker is silent and nothing
// else changes. A digital sound (a WAV file's bytes) plays beside the tones, in the
// background; a new one takes the place of one still playing.
#pragma once

#include <memory>
#include <string_view>

namespace host {

class SpeakerDevice;

class SpeakerAudio {
 public:
  SpeakerAudio();
  ~SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  void Start(int frequency_hz);
  void Stop();
  void PlayWav(std::string_view wav);

 private:
  std::unique_ptr<SpeakerDevice> device_;
  bool tried_ = false;

  bool Open();
};

}  // namespace host
