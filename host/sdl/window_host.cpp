// The window draws only when something changed: a new screen (at most once a frame
// of the display), a blink phase that matters for it, or the window exposed or
// resized; and then only the part of the picture that changed. Between those it
// sleeps in SDL_WaitEventTimeout, so a program waiting for a key costs nothing.
// Keys become Scan events for the PC's keyboard port and flags, then the character
// or named key the press types.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <utility>

#include "host/live_host.h"
#include "host/sdl/sdl_parts.h"
#include "host/sdl/window_keys.h"
#include "host/sdl/window_surface.h"
#include "host/sdl/window_wait.h"
#include "host/utf8.h"
#include "host/window_picture.h"

namespace host {
namespace {

using window::BlinkPhase;
using window::Patch;

constexpr char kTitle[] = "Quillmark";
// While the window keeps the screen of a run that has ended (ShowLastScreen). ASCII:
// SDL sets a title in the C locale this program runs in, where other text is garbled.
constexpr char kFinishedTitle[] = "Quillmark - finished, press a key or close the window";
constexpr auto kTitleNoticeTime = std::chrono::seconds(2);
constexpr auto kEventPumpInterval = std::chrono::milliseconds(4);
constexpr auto kNever = Clock::time_point::max();

// The first size: three times the 320 x 240 base where the desktop has room for it.
void FirstSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1024, 768};
  for (int k = 3; k >= 1; --k) {
    width = 320 * k;
    height = 240 * k;
    // Room for the window's frame and title bar.
    if (width + 32 <= usable.w && height + 64 <= usable.h) return;
  }
}

// The title while the run goes at a pace, and the notice when it goes back to full
// speed.
std::string PaceTitle(double statements_per_second) {
  if (statements_per_second <= 0) return kTitle;
  char title[96];
  std::snprintf(title, sizeof title,
                "%s - %.0f statements a second (Ctrl+F11 slower, Ctrl+F12 faster)", kTitle,
                statements_per_second);
  return title;
}

std::string FreeScreenshotName() {
  char name[32];
  for (int n = 1; n <= 999; ++n) {
    std::snprintf(name, sizeof name, "quillmark-%03d.png", n);
    std::error_code error;
    if (!std::filesystem::exists(name, error) && !error) return name;
  }
  return "quillmark-999.png";
}

class WindowHost final : public LiveHost {
 public:
  WindowHost(SDL_Window* window, Scaling scaling, window::Surface surface);
  ~WindowHost() override { Shutdown(); }

  void Present(const ScreenView& view) override;
  std::optional<InputEvent> NextInput(Clock::time_point deadline) override;
  bool InputEnded() const override { return quit_; }
  void Pump() override;
  bool ReportsKeyReleases() const override { return true; }
  bool QuitRequested() const override { return quit_; }
  int TakePaceSteps() override { return std::exchange(pace_steps_, 0); }
  void ShowPace(double statements_per_second) override;
  void ShowLastScreen(const ScreenView& view) override;
  void HandOver() override;
  void Shutdown() override;

 private:
  BlinkPhase PhaseAt(Clock::time_point now) const;
  bool PictureStale(Clock::time_point now) const;
  void DrawIfDue(Clock::time_point now);
  void Render(Clock::time_point now);
  Clock::time_point NextWake(Clock::time_point now) const;

  void TakeEvents();
  void WaitForEvent(Clock::time_point until);
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void HandleMouse(int x, int y);
  void HandleButton(const SDL_MouseButtonEvent& button);

  bool HostKey(const SDL_KeyboardEvent& key);
  void ToggleFullScreen();
  void SaveScreenshot(Clock::time_point now);
  void Notice(const std::string& title, Clock::time_point now);

  SDL_Window* window_;
  int x11_connection_;  // -1 on other window systems
  Scaling scaling_;
  window::Surface surface_;

  std::optional<ScreenView> view_;
  window::Picture picture_;      // what the window shows
  bool screen_changed_ = false;  // Present came since the last drawing
  bool surface_lost_ = false;    // resized: the surface must be taken afresh
  bool exposed_ = false;         // the window's pixels must be sent again
  Clock::time_point opened_ = Clock::now();
  Clock::time_point last_draw_{};
  Clock::duration frame_time_ = std::chrono::microseconds(16667);
  Clock::time_point next_event_pump_{};
  Clock::time_point title_reset_at_ = kNever;
  std::string title_ = kTitle;  // the title when no notice shows
  bool paced_ = false;
  int pace_steps_ = 0;  // Ctrl+F11 and Ctrl+F12 not yet taken
  bool pointer_shown_ = false;

  uint16_t press_mod_ = 0;  // the modifiers of the last press, for the text it types
  std::bitset<SDL_NUM_SCANCODES> swallowed_;  // host keys whose release is not passed on
  Utf8Decoder decoder_;
  window::DriverPoint mouse_{-1, -1};
  bool key_pressed_ = false;  // a key other than Shift, Ctrl, Alt or a lock key
  bool quit_ = false;
  bool shut_down_ = false;
};

WindowHost::WindowHost(SDL_Window* window, Scaling scaling, window::Surface surface)
    : window_(window),
      x11_connection_(window::X11Connection(window)),
      scaling_(scaling),
      surface_(std::move(surface)) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    frame_time_ = std::chrono::microseconds(1000000 / mode.refresh_rate);
  }
  SDL_StartTextInput();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_UpdateWindowSurface(window_);
}

void WindowHost::Shutdown() {
  speaker_.Stop();
  if (shut_down_) return;
  shut_down_ = true;
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last user of SDL lets it go altogether (its hints and other state).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

// ---- The picture

BlinkPhase WindowHost::PhaseAt(Clock::time_point now) const {
  return window::BlinkPhaseAt(now - opened_);
}

// True when the picture last drawn is no longer what the screen shows.
bool WindowHost::PictureStale(Clock::time_point now) const {
  return view_ && window::PictureStale(picture_, *view_, PhaseAt(now), screen_changed_);
}

void WindowHost::DrawIfDue(Clock::time_point now) {
  if (shut_down_) return;
  if (now >= title_reset_at_) {
    SDL_SetWindowTitle(window_, title_.c_str());
    title_reset_at_ = kNever;
  }
  if (surface_lost_) {
    surface_lost_ = false;
    exposed_ = false;
    if (window::AttachSurface(window_, scaling_, surface_)) {
      window::DrawWhole(window_, picture_.rgb, surface_);
    }
  }
  if (PictureStale(now) && now - last_draw_ >= frame_time_) Render(now);
  if (exposed_) {
    exposed_ = false;
    SDL_UpdateWindowSurface(window_);
  }
}

// Renders the screen (or, when only the cursor blinked, its cell) and sends what
// changed to the window.
void WindowHost::Render(Clock::time_point now) {
  Patch patch = window::RenderPicture(picture_, *view_, PhaseAt(now), screen_changed_);
  window::DrawPatch(window_, picture_.rgb, patch, surface_);
  screen_changed_ = false;
  last_draw_ = now;
}

// When the window next has something to do of its own: a frame held back, a blink
// phase, the title's notice running out.
Clock::time_point WindowHost::NextWake(Clock::time_point now) const {
  if (surface_lost_ || exposed_) return now;
  Clock::time_point wake = title_reset_at_;
  if (!view_) return wake;
  if (PictureStale(now)) return std::min(wake, std::max(now, last_draw_ + frame_time_));
  return std::min(wake, window::NextBlink(*view_, opened_, now));
}

void WindowHost::Present(const ScreenView& view) {
  view_ = view;
  screen_changed_ = true;
  if (view.mouse_shown != pointer_shown_) {
    SDL_ShowCursor(view.mouse_shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = view.mouse_shown;
  }
  DrawIfDue(Clock::now());
}

// ---- Waiting and pumping

void WindowHost::TakeEvents() {
  SDL_Event event;
  while (!shut_down_ && SDL_PollEvent(&event)) Handle(event);
  next_event_pump_ = Clock::now() + kEventPumpInterval;
}

void WindowHost::WaitForEvent(Clock::time_point until) {
  auto now = Clock::now();
  int timeout_ms = 0;
  if (until > now) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    timeout_ms = int(std::min<decltype(ms)>(ms, INT_MAX));
  }
  if (x11_connection_ < 0) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
      Handle(event);
      TakeEvents();
    }
    return;
  }
  // Pumping reads everything Xlib has, so the connection itself is all there is to wait on.
  TakeEvents();
  if (!queue_.empty() || quit_ || surface_lost_ || exposed_) return;
  window::WaitForInput(x11_connection_, timeout_ms);
  TakeEvents();
}

std::optional<InputEvent> WindowHost::NextInput(Clock::time_point deadline) {
  if (shut_down_) return std::nullopt;
  // A program that polls the keyboard in a loop looks here between statements.
  if (Clock::now() >= next_event_pump_) TakeEvents();
  for (;;) {
    if (quit_) return std::nullopt;
    auto now = Clock::now();
    DrawIfDue(now);
    if (auto event = TakeQueued()) return event;
    if (now >= deadline) return std::nullopt;
    WaitForEvent(std::min(deadline, NextWake(now)));
  }
}

// Called between statements, so it looks at the window's events only every few
// milliseconds: often enough to keep the window alive, cheap for a busy program.
void WindowHost::Pump() {
  if (shut_down_) return;
  auto now = Clock::now();
  if (now >= next_event_pump_) TakeEvents();
  DrawIfDue(now);
}

// A command the program runs keeps the window as it was: the last screen is drawn
// first, even within a frame of the one before.
void WindowHost::HandOver() {
  if (shut_down_) return;
  auto now = Clock::now();
  DrawIfDue(now);
  if (PictureStale(now)) Render(now);
}

void WindowHost::ShowLastScreen(const ScreenView& view) {
  if (shut_down_) return;
  title_ = kFinishedTitle;
  if (title_reset_at_ == kNever)
    SDL_SetWindowTitle(window_, title_.c_str());  // else when the notice ends
  Present(view);
  key_pressed_ = false;
  while (!quit_ && !shut_down_ && !key_pressed_) {
    queue_.clear();
    NextInput(Clock::now() + std::chrono::seconds(1));
  }
}

// ---- Events

void WindowHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      HandleKeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      HandleMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button);
      break;
    default:
      break;
  }
}

void WindowHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      surface_lost_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      exposed_ = true;
      break;
    default:
      break;
  }
}

void WindowHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  press_mod_ = key.keysym.mod;
  if (HostKey(key)) return;
  if (!window::IsModifier(key.keysym.scancode)) key_pressed_ = true;
  if (auto scan = window::ScanEventOf(key.keysym.scancode, true)) Queue(*scan);
  if (auto typed = window::TypedBy(key.keysym)) Queue(*typed);
}

void WindowHost::HandleKeyUp(const SDL_KeyboardEvent& key) {
  SDL_Scancode code = key.keysym.scancode;
  if (code >= 0 && code < SDL_NUM_SCANCODES && swallowed_[code]) {
    swallowed_[code] = false;
    return;
  }
  if (auto scan = window::ScanEventOf(code, false)) Queue(*scan);
}

void WindowHost::HandleText(const char* utf8) {
  if (!window::TypesText(press_mod_)) return;
  for (const char* p = utf8; *p; ++p) {
    char32_t ch = 0;
    if (!decoder_.Feed(uint8_t(*p), ch)) continue;
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.ch = ch;
    Queue(event);
  }
}

void WindowHost::HandleMouse(int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  auto at = window::DriverPointOf(window::PictureArea(width, height, scaling_), x, y);
  if (at.x == mouse_.x && at.y == mouse_.y) return;
  mouse_ = at;
  QueueMove(at.x, at.y);
}

void WindowHost::HandleButton(const SDL_MouseButtonEvent& button) {
  if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return;
  HandleMouse(button.x, button.y);
  InputEvent event;
  event.kind = InputEvent::Kind::MouseButton;
  event.button = button.button == SDL_BUTTON_LEFT ? 0 : 1;
  event.down = button.type == SDL_MOUSEBUTTONDOWN;
  Queue(event);
}

// ---- The window's own keys

// Alt+Enter, Ctrl+F5, Ctrl+F11 and Ctrl+F12 belong to the window, not to the PC; true
// when `key` is one.
bool WindowHost::HostKey(const SDL_KeyboardEvent& key) {
  SDL_Scancode code = key.keysym.scancode;
  bool ctrl = key.keysym.mod & KMOD_CTRL;
  bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  bool full_screen = enter && (key.keysym.mod & KMOD_ALT);
  bool screenshot = code == SDL_SCANCODE_F5 && ctrl;
  int pace_step = !ctrl ? 0 : code == SDL_SCANCODE_F11 ? -1 : code == SDL_SCANCODE_F12 ? 1 : 0;
  if (!full_screen && !screenshot && pace_step == 0) return false;
  swallowed_[code] = true;
  pace_steps_ += pace_step;  // held down, the key steps on
  if (key.repeat) return true;
  if (full_screen) ToggleFullScreen();
  if (screenshot) SaveScreenshot(Clock::now());
  return true;
}

void WindowHost::ShowPace(double statements_per_second) {
  bool paced = statements_per_second > 0;
  title_ = PaceTitle(statements_per_second);
  if (paced) {
    SDL_SetWindowTitle(window_, title_.c_str());
    title_reset_at_ = kNever;
  } else if (paced_) {
    Notice(std::string(kTitle) + " - full speed", Clock::now());
  }
  paced_ = paced;
}

void WindowHost::ToggleFullScreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  surface_lost_ = true;
}

void WindowHost::Notice(const std::string& title, Clock::time_point now) {
  SDL_SetWindowTitle(window_, title.c_str());
  title_reset_at_ = now + kTitleNoticeTime;
}

// Ctrl+F5: the picture as shown, to the first free quillmark-NNN.png here.
void WindowHost::SaveScreenshot(Clock::time_point now) {
  if (picture_.rgb.empty()) {
    if (!view_) return;
    Render(now);
  }
  std::string name = FreeScreenshotName();
  std::string error;
  if (WritePng(name, kRenderWidth, kRenderHeight, picture_.rgb, error)) {
    Notice("Saved " + name, now);
  } else {
    Diagnostic(error);
    Notice("Could not save " + name, now);
  }
}

}  // namespace

std::unique_ptr<Host> MakeSdlWindowHost(const HostSettings& settings, std::string& error) {
  // Ctrl+C in the terminal stays the platform's (SDL would make it a quit event), and a
  // window should not switch off the desktop's compositor.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Without a Wayland display, only X is worth trying (the Wayland library would write
  // its own complaint to standard error). SDL_VIDEODRIVER still has the last word.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Without a display SDL falls back to drivers whose windows nobody sees.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "cannot open a window (no graphical display)";
    return nullptr;
  }
  // X's own shared-memory surface: through OpenGL every blink would be a whole frame.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int width = 960, height = 720;
  FirstSize(width, height);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  window::Surface surface;
  if (!window || !window::AttachSurface(window, settings.scaling, surface)) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  return std::make_unique<WindowHost>(window, settings.scaling, std::move(surface));
}

}  // namespace host
