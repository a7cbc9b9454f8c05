// The browser page's host: the screen drawn with RenderScreen into the page's canvas,
// the page's keys and mouse as the window's (the same key table), the speaker through
// the page's WebAudio. The program runs on the page's own thread, so every wait
// gives the page its time (WaitForPage) and a busy program yields every few
// milliseconds; a program waiting for a key sleeps until an event, a blink or its
// deadline, and costs next to nothing.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "host/live_host.h"
#include "host/pc_keys.h"
#include "host/sdl_module.h"
#include "host/terminal/terminal_host.h"
#include "host/utf8.h"
#include "host/web/page_bridge.h"
#include "host/window_host.h"
#include "host/window_picture.h"

namespace host {
namespace {

using window::BlinkPhase;

constexpr auto kYieldInterval = std::chrono::milliseconds(10);
constexpr auto kFrameTime = std::chrono::microseconds(16667);

double MillisecondsUntil(Clock::time_point until, Clock::time_point now) {
  if (until <= now) return 0;
  return std::chrono::duration<double, std::milli>(until - now).count();
}

class CanvasHost final : public LiveHost {
 public:
  ~CanvasHost() override {
    speaker_.Stop();
    web::PageRunEnded();
  }
  void Present(const ScreenView& view) override {
    view_ = view;
    screen_changed_ = true;
    DrawIfDue(Clock::now());
  }
  std::optional<InputEvent> NextInput(Clock::time_point deadline) override;
  void SleepUntil(Clock::time_point deadline) override;
  bool InputEnded() const override { return stopped_; }
  void Pump() override;
  bool ReportsKeyReleases() const override { return true; }
  bool QuitRequested() const override { return stopped_; }
  void ShowLastScreen(const ScreenView& view) override;
  void Shutdown() override { speaker_.Stop(); }

 private:
  BlinkPhase PhaseAt(Clock::time_point now) const { return window::BlinkPhaseAt(now - opened_); }
  bool PictureStale(Clock::time_point now) const;
  void DrawIfDue(Clock::time_point now);
  void Render(Clock::time_point now);
  Clock::time_point NextWake(Clock::time_point now) const;
  void TakeEvents();
  void Handle(const web::PageEvent& event);
  void HandleKeyDown(const web::PageEvent& event);

  std::optional<ScreenView> view_;
  window::Picture picture_;    // what the canvas shows
  std::vector<uint8_t> rgba_;  // the same, as the canvas takes it
  bool screen_changed_ = false;
  Clock::time_point opened_ = Clock::now();
  Clock::time_point last_draw_{};
  Clock::time_point next_yield_{};
  bool stopped_ = false;
};

bool CanvasHost::PictureStale(Clock::time_point now) const {
  return view_ && window::PictureStale(picture_, *view_, PhaseAt(now), screen_changed_);
}

void CanvasHost::DrawIfDue(Clock::time_point now) {
  if (PictureStale(now) && now - last_draw_ >= kFrameTime) Render(now);
}

// Sends what changed to the canvas.
void CanvasHost::Render(Clock::time_point now) {
  window::Patch patch = window::RenderPicture(picture_, *view_, PhaseAt(now), screen_changed_);
  const std::vector<uint8_t>& rgb = picture_.rgb;
  rgba_.resize(std::size_t(kRenderWidth) * kRenderHeight * 4, 255);
  for (int y = patch.y0; y < patch.y1; ++y) {
    for (int x = patch.x0; x < patch.x1; ++x) {
      std::size_t i = (std::size_t(y) * kRenderWidth + std::size_t(x)) * 3;
      std::copy_n(rgb.begin() + long(i), 3, rgba_.begin() + long(i / 3 * 4));
    }
  }
  if (!patch.Empty()) web::DrawCanvas(rgba_.data(), patch.x0, patch.y0, patch.x1, patch.y1);
  screen_changed_ = false;
  last_draw_ = now;
}

// When the canvas next needs drawing of its own accord: a frame held back, a blink.
Clock::time_point CanvasHost::NextWake(Clock::time_point now) const {
  if (!view_) return Clock::time_point::max();
  if (PictureStale(now)) return std::max(now, last_draw_ + kFrameTime);
  return window::NextBlink(*view_, opened_, now);
}

void CanvasHost::TakeEvents() {
  for (;;) {
    web::PageEvent event = web::TakePageEvent();
    if (event.kind == web::PageEvent::None) return;
    Handle(event);
  }
}

std::optional<InputEvent> CanvasHost::NextInput(Clock::time_point deadline) {
  for (;;) {
    TakeEvents();
    if (stopped_) return std::nullopt;
    auto now = Clock::now();
    DrawIfDue(now);
    if (auto event = TakeQueued()) return event;
    if (now >= deadline) return std::nullopt;
    web::WaitForPage(MillisecondsUntil(std::min(deadline, NextWake(now)), now));
    next_yield_ = Clock::now() + kYieldInterval;
  }
}

void CanvasHost::SleepUntil(Clock::time_point deadline) {
  for (;;) {
    TakeEvents();
    auto now = Clock::now();
    DrawIfDue(now);
    if (stopped_ || now >= deadline) return;
    // An event ends the page's wait early; the platform's rest looks at it (Ctrl+Break).
    web::WaitForPage(MillisecondsUntil(std::min(deadline, NextWake(now)), now));
    next_yield_ = Clock::now() + kYieldInterval;
    if (BreakWaiting()) return;
  }
}

// A program that never waits still lets the page draw and take its clicks.
void CanvasHost::Pump() {
  auto now = Clock::now();
  if (now >= next_yield_) {
    web::WaitForPage(0);
    next_yield_ = Clock::now() + kYieldInterval;
    TakeEvents();
  }
  DrawIfDue(Clock::now());
}

// The page keeps the last screen when the run ends; it is drawn at once.
void CanvasHost::ShowLastScreen(const ScreenView& view) {
  view_ = view;
  screen_changed_ = true;
  Render(Clock::now());
}

void CanvasHost::Handle(const web::PageEvent& event) {
  switch (event.kind) {
    case web::PageEvent::KeyDown:
      HandleKeyDown(event);
      break;
    case web::PageEvent::KeyUp:
      if (auto scan = keys::ScanEventOf(keys::UsageOfCode(event.code), false)) Queue(*scan);
      break;
    case web::PageEvent::MouseMove: {
      auto at = window::DriverPointOf({0, 0, kRenderWidth, kRenderHeight}, event.x, event.y);
      QueueMove(at.x, at.y);
      break;
    }
    case web::PageEvent::MouseButton: {
      InputEvent button;
      button.kind = InputEvent::Kind::MouseButton;
      button.button = event.button;
      button.down = event.down;
      Queue(button);
      break;
    }
    case web::PageEvent::Stop:
      stopped_ = true;
      break;
    case web::PageEvent::None:
      break;
  }
}

// A press is its Scan event, then what it types: a named key or Ctrl+letter, else
// its character (KeyboardEvent.key is one character for keys that type one).
void CanvasHost::HandleKeyDown(const web::PageEvent& event) {
  int usage = keys::UsageOfCode(event.code);
  if (auto scan = keys::ScanEventOf(usage, true)) Queue(*scan);
  std::u32string typed;
  Utf8Decoder decoder;
  for (char byte : event.key) {
    char32_t ch = 0;
    if (decoder.Feed(uint8_t(byte), ch)) typed += ch;
  }
  keys::Press press;
  press.usage = usage;
  if (typed.size() == 1 && typed[0] < 128) press.letter = char32_t(std::tolower(int(typed[0])));
  if (press.letter < U'a' || press.letter > U'z') press.letter = 0;
  press.ctrl = event.ctrl;
  press.alt = event.left_alt;
  press.num_lock = event.num_lock;
  press.pause = event.key == "Pause";
  if (auto named = keys::TypedBy(press)) {
    Queue(*named);
    return;
  }
  if (typed.size() != 1 || !keys::TypesText(event.ctrl, event.left_alt, event.alt_gr)) return;
  InputEvent ch;
  ch.kind = InputEvent::Kind::Char;
  ch.ch = typed[0];
  Queue(ch);
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const HostSettings&, std::string& error) {
  if (!web::PageAttached()) {
    error = "cannot open a window (no page to draw on)";
    return nullptr;
  }
  return std::make_unique<CanvasHost>();
}

std::unique_ptr<Host> MakeTerminalHost(const HostSettings&, std::string& error) {
  error = "no terminal display in the browser build";
  return nullptr;
}

}  // namespace host
