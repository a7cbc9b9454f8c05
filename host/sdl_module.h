// The window host and the sound device need SDL, whose libraries take longer to load
// than the rest of a run's start-up. They live in a module of their own beside the
// program (in a folder of its own once installed), loaded at their first use, so that
// a run without them never loads SDL.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

// The speaker's sound device: a square wave at the frequency set (0: silence), and a
// digital sound (a WAV file's bytes) mixed in, a new one taking an old one's place.
class SpeakerDevice {
 public:
  virtual ~SpeakerDevice() = default;
  virtual void SetFrequency(int frequency_hz) = 0;
  virtual void PlayWav(std::string_view wav) = 0;
};

// Where the module is looked for: beside the running program.
std::string ModulePath();
// A program file that carries the module in itself loads it from there instead:
// `source` gives a path that opens it (nothing, with `error` set, when it cannot).
void SetModuleSource(std::function<std::optional<std::string>(std::string& error)> source);

// Nothing, with `error` set, when the module cannot be loaded.
void* LoadSdlEntry(const char* name, std::string& error);

// Nothing when the module cannot be loaded or no sound device opens.
std::unique_ptr<SpeakerDevice> OpenSpeakerDevice();

}  // namespace host
