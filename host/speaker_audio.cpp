#include "host/speaker_audio.h"

namespace host {

// The device itself comes with the window host.
struct SpeakerAudio::Device {};

SpeakerAudio::SpeakerAudio() = default;
SpeakerAudio::~SpeakerAudio() = default;
void SpeakerAudio::Start(int) {}
void SpeakerAudio::Stop() {}

}  // namespace host
