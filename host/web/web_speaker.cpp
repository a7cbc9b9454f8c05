// The speaker's device in the browser build is the page's WebAudio (a square wave, and
// decodeAudioData for WAV files); without a page (under node) there is none.
#include <memory>

#include "host/sdl_module.h"
#include "host/web/page_bridge.h"

namespace host {
namespace {

class PageSpeaker final : public SpeakerDevice {
 public:
  void SetFrequency(int frequency_hz) override { web::PageTone(frequency_hz); }
  void PlayWav(std::string_view wav) override {
    web::PagePlayWav(reinterpret_cast<const uint8_t*>(wav.data()), int(wav.size()));
  }
};

}  // namespace

std::unique_ptr<SpeakerDevice> OpenSpeakerDevice() {
  if (!web::PageAttached()) return nullptr;
  return std::make_unique<PageSpeaker>();
}

}  // namespace host
