// What the SDL module makes: the window host and the speaker's sound device.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "host/sdl_module.h"

namespace host {

// Nothing, with `error` set, when no window can open.
std::unique_ptr<Host> MakeSdlWindowHost(const HostSettings& settings, std::string& error);

// Nothing when no sound device opens.
std::unique_ptr<SpeakerDevice> OpenSdlSpeaker();

}  // namespace host
