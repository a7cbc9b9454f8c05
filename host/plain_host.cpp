// Standard input is read only when the platform asks for an event, and only what
// is already there (poll, then one read of at most the buffer), so input is not
// taken from the pipe far ahead of the program.
#include "host/plain_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

constexpr auto kFlushInterval = std::chrono::milliseconds(50);

InputEvent CharEvent(char32_t ch) {
  InputEvent event;
  event.kind = InputEvent::Kind::Char;
  event.ch = ch;
  return event;
}

int PollTimeoutMs(Clock::time_point deadline) {
  auto now = Clock::now();
  if (deadline <= now) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return ms > 1000000 ? 1000000 : int(ms);
}

}  // namespace

PlainHost::PlainHost(int input_fd, std::FILE* output) : input_fd_(input_fd), output_(output) {}

PlainHost::~PlainHost() {
  Flush();
}

void PlainHost::WriteStream(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), output_);
}

void PlainHost::StartTone(int frequency_hz) {
  speaker_.Start(frequency_hz);
}
void PlainHost::StopTone() {
  speaker_.Stop();
}

void PlainHost::Flush() {
  std::fflush(output_);
  last_flush_ = Clock::now();
}

// Lets output reach a watching user during long runs without a write per line.
void PlainHost::Pump() {
  if (Clock::now() - last_flush_ >= kFlushInterval) Flush();
}

void PlainHost::HandOver() {
  Flush();
}

void PlainHost::Shutdown() {
  Flush();
}

bool PlainHost::InputEnded() const {
  return at_eof_ && buffer_start_ == buffer_end_;
}

std::optional<InputEvent> PlainHost::NextInput(Clock::time_point deadline) {
  for (;;) {
    if (auto event = DecodeBuffered()) return event;
    if (at_eof_ || !Fill(deadline)) return std::nullopt;
  }
}

// Turns buffered bytes into the next event: LF, CR and CR LF are each one Enter.
std::optional<InputEvent> PlainHost::DecodeBuffered() {
  while (buffer_start_ < buffer_end_) {
    uint8_t byte = buffer_[buffer_start_++];
    bool skip = after_cr_ && byte == '\n';
    after_cr_ = byte == '\r';
    if (skip) continue;
    char32_t ch = 0;
    if (!decoder_.Feed(byte, ch)) continue;
    return CharEvent(ch == '\n' ? U'\r' : ch);
  }
  return std::nullopt;
}

// Waits for standard input until `deadline` and takes what is there; false when
// nothing came (time up, a signal, or the end of input).
bool PlainHost::Fill(Clock::time_point deadline) {
  int timeout_ms = PollTimeoutMs(deadline);
  if (timeout_ms > 0) Flush();  // what the program showed must be seen before it waits
  pollfd fd{input_fd_, POLLIN, 0};
  int ready = poll(&fd, 1, timeout_ms);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return false;
  if (ready < 0 || (fd.revents & POLLNVAL)) {
    at_eof_ = true;
    return false;
  }
  ssize_t got = read(input_fd_, buffer_.data(), buffer_.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    at_eof_ = true;
    return false;
  }
  buffer_start_ = 0;
  buffer_end_ = std::size_t(got);
  return true;
}

}  // namespace host
