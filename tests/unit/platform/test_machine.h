// A virtual PC for tests: virtual time, a host that records the stream, and input
// from a keys script given as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace platform::testing {

class RecordingHost : public host::Host {
 public:
  explicit RecordingHost(std::string* stream) : stream_(stream) {}
  void WriteStream(std::string_view utf8) override { *stream_ += utf8; }
  void Present(const host::ScreenView&) override { ++presents; }
  bool RepeatsHeldKeys() const override { return repeats_held_keys; }
  int presents = 0;
  bool repeats_held_keys = false;

 private:
  std::string* stream_;
};

struct TestMachine {
  explicit TestMachine(RunOptions options = VirtualTime())
      : machine(options, std::make_unique<RecordingHost>(&stream)) {}

  static RunOptions VirtualTime() {
    RunOptions options;
    options.virtual_time = true;
    return options;
  }

  // Makes `script` the machine's input.
  void Script(std::string_view script) {
    std::string error;
    ASSERT_TRUE(ParseKeysScript(script, machine.input.script, error)) << error;
    machine.input.from_script = true;
    machine.input.next = 0;
  }

  std::string stream;
  Machine machine;
};

}  // namespace platform::testing
