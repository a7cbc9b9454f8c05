// The PC speaker on the host's audio device: a square wave at the tone's frequency.
// The device opens at the first tone; without one the speaker is silent and nothing
// else changes.
#pragma once

#include <memory>

namespace host {

class SpeakerAudio {
 public:
  SpeakerAudio();
  ~SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  void Start(int frequency_hz);
  void Stop();

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  bool tried_ = false;
};

}  // namespace host
