// The module's two doors, looked up by name when it is loaded.
#include "host/sdl/sdl_parts.h"

extern "C" host::Host* quillmark_make_window_host(const host::HostSettings& settings,
                                                  std::string& error) {
  return host::MakeSdlWindowHost(settings, error).release();
}

extern "C" host::SpeakerDevice* quillmark_open_speaker() {
  return host::OpenSdlSpeaker().release();
}
