// What the window and the terminal share: the speaker, and the input taken from the
// user that the program has not read yet.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>

#include "host/host.h"
#include "host/speaker_audio.h"

namespace host {

class LiveHost : public Host {
 public:
  void StartTone(int frequency_hz) override { speaker_.Start(frequency_hz); }
  void StopTone() override { speaker_.Stop(); }
  void PlayWav(std::string_view wav) override { speaker_.PlayWav(wav); }
  bool BreakWaiting() const override { return std::any_of(queue_.begin(), queue_.end(), IsBreak); }
  bool HasMouse() const override { return true; }

 protected:
  // Moves that the program has not read yet are only its latest position.
  void Queue(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::MouseMove && !queue_.empty() &&
        queue_.back().kind == InputEvent::Kind::MouseMove) {
      queue_.back() = event;
      return;
    }
    queue_.push_back(event);
  }

  // The oldest input the program has not read yet.
  std::optional<InputEvent> TakeQueued() {
    if (queue_.empty()) return std::nullopt;
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
  }

  void QueueMove(int x, int y) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    Queue(move);
  }

  std::deque<InputEvent> queue_;
  SpeakerAudio speaker_;
};

}  // namespace host
