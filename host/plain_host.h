// The plain host: the plain stream on standard output, input from standard input
// byte by byte. It shows no screen.
#pragma once

#include <array>
#include <cstdio>
#include <deque>

#include "host/host.h"
#include "host/speaker_audio.h"
#include "host/utf8.h"

namespace host {

class PlainHost : public Host {
 public:
  // Reads input from `input_fd` and writes the stream to `output` (tests pass pipes).
  explicit PlainHost(int input_fd = 0, std::FILE* output = stdout);
  ~PlainHost() override;

  std::optional<InputEvent> NextInput(Clock::time_point deadline) override;
  bool InputEnded() const override;
  void WriteStream(std::string_view utf8) override;
  void StartTone(int frequency_hz) override;
  void StopTone() override;
  void PlayWav(std::string_view wav) override { speaker_.PlayWav(wav); }
  void Pump() override;
  void Shutdown() override;
  void HandOver() override;

 private:
  std::optional<InputEvent> DecodeBuffered();
  bool Fill(Clock::time_point deadline);
  void Flush();

  int input_fd_;
  std::FILE* output_;
  std::array<uint8_t, 4096> buffer_{};
  std::size_t buffer_start_ = 0, buffer_end_ = 0;
  bool at_eof_ = false;
  bool after_cr_ = false;  // an LF right after a CR is part of the same line end
  Utf8Decoder decoder_;
  Clock::time_point last_flush_ = Clock::now();
  SpeakerAudio speaker_;
};

}  // namespace host
