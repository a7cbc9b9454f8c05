// The headless host: shows nothing, writes nothing, has no input of its own
// (a keys script is its only input).
#pragma once

#include "host/host.h"
#include "host/speaker_audio.h"

namespace host {

class HeadlessHost : public Host {
 public:
  bool InputEnded() const override;
  void WriteStream(std::string_view utf8) override;
  void StartTone(int frequency_hz) override;
  void StopTone() override;
  void PlayWav(std::string_view wav) override { speaker_.PlayWav(wav); }

 private:
  SpeakerAudio speaker_;
};

}  // namespace host
