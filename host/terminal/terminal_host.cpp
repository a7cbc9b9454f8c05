// The terminal host. Text mode goes through curses: the 80 x 25 cells at the top left,
// in the terminal's own 16 colours. Mode 13h is written as escape sequences of its own
// (terminal_picture.cpp), so curses is told to repaint everything when text comes back.
// Frames are drawn at most every kFrameInterval while the program runs, and at once
// before a wait. Input is read from a one-cell pad, which curses never refreshes on a
// read, and waiting is a poll on standard input until the deadline.
#include "host/terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1  // the wide-character calls
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "host/live_host.h"
#include "host/terminal/terminal_parts.h"

namespace host {
namespace {

using terminal::Area;
using terminal::Colours;

constexpr auto kFrameInterval = std::chrono::milliseconds(20);
constexpr auto kInputInterval = std::chrono::milliseconds(2);
constexpr int kEscDelayMs = 25;
constexpr int kTextRows = 25, kTextColumns = 80;
// xterm's "any motion" mouse mode: curses asks only for presses and releases.
constexpr char kMotionOn[] = "\x1b[?1003h";
constexpr char kMotionOff[] = "\x1b[?1003l";
constexpr char kXtermMouseOff[] = "\x1b[?1006l\x1b[?1000l";

// The PC's glyphs need a UTF-8 locale; numbers stay written the PC's way whatever
// the user's language.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool XtermMouse() {
  std::string mouse = terminal::TerminfoString("kmous");
  return mouse == "\x1b[M" || mouse == "\x1b[<";
}

InputEvent ButtonEvent(int button, bool down) {
  InputEvent event;
  event.kind = InputEvent::Kind::MouseButton;
  event.button = button;
  event.down = down;
  return event;
}

enum class Shown : uint8_t { Nothing, Text, Picture, TooSmall };

class TerminalHost final : public LiveHost {
 public:
  TerminalHost(SCREEN* screen, Scaling scaling, const termios& shell_mode);
  ~TerminalHost() override { Shutdown(); }

  void Present(const ScreenView& view) override;
  std::optional<InputEvent> NextInput(Clock::time_point deadline) override;
  bool InputEnded() const override { return shut_down_ || hung_up_; }
  void WriteStream(std::string_view utf8) override;
  void Pump() override;
  bool RepeatsHeldKeys() const override { return true; }
  void ShowLastScreen(const ScreenView& view) override;
  void HandOver() override;
  void TakeBack() override;
  void Shutdown() override;

 private:
  void SetUpMouse();
  void LeaveCurses();
  void ResumeCurses();

  void DrawIfDue(Clock::time_point now);
  void Draw(Clock::time_point now);
  void DrawText(const ScreenView& view);
  void DrawPicture(const ScreenView& view, int columns, int rows);
  void DrawTooSmall(int columns, int rows);
  void FromPicture();
  void SetCursor(int visibility);

  void TakeInput();
  void TakeKeyCode(int code);
  void TakeMouse();
  void Button(int button, bool pressed, bool released);
  void WaitForInput(Clock::time_point deadline);

  SCREEN* screen_;
  WINDOW* input_ = nullptr;
  Scaling scaling_;
  Colours picture_colours_ = Colours::Eight;
  terminal::TextColours text_colours_;
  bool motion_ = false;  // the xterm any-motion mode is on while the screen is ours
  bool xterm_mouse_ = false;

  std::optional<ScreenView> view_;
  bool screen_changed_ = false;
  Clock::time_point last_draw_{};
  Shown shown_ = Shown::Nothing;
  bool raw_drawn_ = false;  // curses does not know what is on the terminal
  int cursor_ = -1;
  terminal::PictureCells picture_;

  Clock::time_point next_input_{};
  terminal::DriverPoint mouse_{-1, -1};
  bool button_down_[2] = {false, false};

  terminal::StreamTail stream_tail_;

  bool in_curses_ = true;
  bool shut_down_ = false;
  bool hung_up_ = false;
};

TerminalHost::TerminalHost(SCREEN* screen, Scaling scaling, const termios& shell_mode)
    : screen_(screen), scaling_(scaling) {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // a frame is drawn whole: keys typed meanwhile must not cut it short
  set_escdelay(kEscDelayMs);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  text_colours_ = terminal::StartColours();
  picture_colours_ = terminal::PictureColours();
  SetUpMouse();
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  if (motion_) terminal::WriteToTerminal(kMotionOn);
  std::string reset;
  if (motion_) reset += kMotionOff;
  if (xterm_mouse_) reset += kXtermMouseOff;
  std::string leave_alternate = terminal::TerminfoString("rmcup");
  reset += terminal::TerminfoString("sgr0") + terminal::TerminfoString("cnorm") +
           terminal::TerminfoString("rmkx") + leave_alternate;
  std::string clear_picture = leave_alternate.empty() ? terminal::TerminfoString("clear") : "";
  terminal::ArmRestore(reset, clear_picture, shell_mode);
  terminal::SetScreenOwned(true);
  terminal::HoldStandardError();
}

void TerminalHost::SetUpMouse() {
  mouseinterval(0);  // presses and releases as they come, never held back to make clicks
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  xterm_mouse_ = has_mouse() && XtermMouse();
  motion_ = xterm_mouse_;
}

// ---- Leaving and coming back

void TerminalHost::LeaveCurses() {
  if (!in_curses_) return;
  if (motion_) terminal::WriteToTerminal(kMotionOff);
  curs_set(1);
  endwin();
  terminal::ClearShownPicture();
  in_curses_ = false;
  terminal::SetScreenOwned(false);
}

void TerminalHost::ResumeCurses() {
  terminal::HoldStandardError();
  reset_prog_mode();
  in_curses_ = true;
  terminal::SetScreenOwned(true);
  clearok(curscr, TRUE);
  shown_ = Shown::Nothing;
  cursor_ = -1;
  picture_.cells.clear();
  if (view_) {
    Draw(Clock::now());
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
  if (motion_) terminal::WriteToTerminal(kMotionOn);
}

void TerminalHost::HandOver() {
  if (!in_curses_ || shut_down_) return;
  if (screen_changed_) Draw(Clock::now());
  def_prog_mode();
  LeaveCurses();
  terminal::ReleaseStandardError();
}

void TerminalHost::TakeBack() {
  if (in_curses_ || shut_down_) return;
  ResumeCurses();
}

void TerminalHost::Shutdown() {
  speaker_.Stop();
  if (shut_down_) return;
  shut_down_ = true;
  LeaveCurses();
  terminal::ReleaseStandardError();
  terminal::DisarmRestore();
  delwin(input_);
  delscreen(screen_);
  view_.reset();
}

void TerminalHost::ShowLastScreen(const ScreenView& view) {
  if (shut_down_) return;
  // In mode 13h the text memory holds nothing the user saw; the stream has the messages.
  std::string text = view.video_mode == 0x13 ? stream_tail_.Text() : terminal::LastScreenText(view);
  LeaveCurses();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  Shutdown();
}

void TerminalHost::WriteStream(std::string_view utf8) {
  stream_tail_.Add(utf8);
}

// ---- Drawing

void TerminalHost::Present(const ScreenView& view) {
  view_ = view;
  screen_changed_ = true;
  DrawIfDue(Clock::now());
}

void TerminalHost::DrawIfDue(Clock::time_point now) {
  if (screen_changed_ && now - last_draw_ >= kFrameInterval) Draw(now);
}

void TerminalHost::Draw(Clock::time_point now) {
  if (!in_curses_ || !view_) return;
  screen_changed_ = false;
  last_draw_ = now;
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (columns < kTextColumns || rows < kTextRows) {
    DrawTooSmall(columns, rows);
  } else if (view_->video_mode == 0x13) {
    DrawPicture(*view_, columns, rows);
  } else {
    DrawText(*view_);
  }
}

// Curses' picture of the terminal is stale once the picture was written past it.
void TerminalHost::FromPicture() {
  if (raw_drawn_) clearok(curscr, TRUE);
  raw_drawn_ = false;
  terminal::SetPictureShown(false);
  picture_.cells.clear();
}

void TerminalHost::SetCursor(int visibility) {
  if (visibility == cursor_) return;
  cursor_ = visibility;
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
}

void TerminalHost::DrawText(const ScreenView& view) {
  FromPicture();
  shown_ = Shown::Text;
  terminal::PutTextScreen(view, text_colours_);
  if (view.cursor_visible) {
    wmove(stdscr, std::clamp(view.cursor_row, 0, kTextRows - 1),
          std::clamp(view.cursor_column, 0, kTextColumns - 1));
    SetCursor(view.cursor_start <= 2 ? 2 : 1);
  } else {
    SetCursor(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalHost::DrawPicture(const ScreenView& view, int columns, int rows) {
  if (shown_ != Shown::Picture) {
    // Curses is left believing in a blank screen with the cursor at the top left, and
    // every frame ends there, so that its next update starts from the truth.
    werase(stdscr);
    wmove(stdscr, 0, 0);
    SetCursor(0);
    wnoutrefresh(stdscr);
    doupdate();
    picture_.cells.clear();
    shown_ = Shown::Picture;
  }
  std::string out;
  terminal::AppendPictureUpdate(view, columns, rows, scaling_, picture_colours_, picture_, out);
  out += "\x1b[H";
  terminal::WriteToTerminal(out);
  raw_drawn_ = true;
  terminal::SetPictureShown(true);
}

void TerminalHost::DrawTooSmall(int columns, int rows) {
  FromPicture();
  shown_ = Shown::TooSmall;
  werase(stdscr);
  SetCursor(0);
  char line[96];
  std::snprintf(line, sizeof line, "Quillmark needs a terminal of %d x %d; this one is %d x %d",
                kTextColumns, kTextRows, columns, rows);
  mvwaddnstr(stdscr, 0, 0, line, columns);
  wnoutrefresh(stdscr);
  doupdate();
}

// ---- Input

void TerminalHost::TakeInput() {
  if (!in_curses_) return;
  for (;;) {
    wint_t ch = 0;
    int status = wget_wch(input_, &ch);
    if (status == ERR) return;
    if (status == KEY_CODE_YES) {
      TakeKeyCode(int(ch));
    } else if (auto event = terminal::CharacterEvent(char32_t(ch))) {
      Queue(*event);
    }
  }
}

void TerminalHost::TakeKeyCode(int code) {
  if (code == KEY_RESIZE) {
    picture_.cells.clear();
    clearok(curscr, TRUE);
    shown_ = Shown::Nothing;
    screen_changed_ = true;
    Draw(Clock::now());
  } else if (code == KEY_MOUSE) {
    TakeMouse();
  } else if (auto event = terminal::KeyCodeEvent(code)) {
    Queue(*event);
  }
}

void TerminalHost::TakeMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK || shown_ == Shown::TooSmall) return;
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  bool graphics = view_ && view_->video_mode == 0x13;
  Area picture = terminal::PictureArea(columns, rows, scaling_);
  terminal::DriverPoint at = terminal::DriverPointOf(event.x, event.y, graphics, picture);
  if (at.x != mouse_.x || at.y != mouse_.y) {
    mouse_ = at;
    QueueMove(at.x, at.y);
  }
  mmask_t state = event.bstate;
  mmask_t clicks1 = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
  mmask_t clicks3 = BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED;
  Button(0, state & (BUTTON1_PRESSED | clicks1), state & (BUTTON1_RELEASED | clicks1));
  Button(1, state & (BUTTON3_PRESSED | clicks3), state & (BUTTON3_RELEASED | clicks3));
}

// A motion report carries the buttons held: a press counts once, until its release.
void TerminalHost::Button(int button, bool pressed, bool released) {
  bool& down = button_down_[button];
  if (pressed && !down) {
    down = true;
    Queue(ButtonEvent(button, true));
  }
  if (released && down) {
    down = false;
    Queue(ButtonEvent(button, false));
  }
}

void TerminalHost::WaitForInput(Clock::time_point deadline) {
  auto now = Clock::now();
  if (deadline <= now) return;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&fd, 1, ms > 1000000 ? 1000000 : int(ms));
  // A terminal that is gone stays "ready" for ever; its input has ended.
  if (ready > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fd.revents & POLLIN)) {
    hung_up_ = true;
  }
}

void TerminalHost::Pump() {
  auto now = Clock::now();
  if (now >= next_input_) {
    TakeInput();
    next_input_ = now + kInputInterval;
  }
  DrawIfDue(now);
}

std::optional<InputEvent> TerminalHost::NextInput(Clock::time_point deadline) {
  if (shut_down_ || !in_curses_) return std::nullopt;
  TakeInput();
  auto now = Clock::now();
  if (queue_.empty() && deadline > now && !hung_up_) {
    if (screen_changed_) Draw(now);  // the program waits: what it showed must be seen
    WaitForInput(deadline);
    TakeInput();
  } else {
    DrawIfDue(now);
  }
  if (queue_.empty()) return std::nullopt;
  InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const HostSettings& settings, std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == 0) {
    error = "TERM is not set, so the terminal's kind is not known";
    return nullptr;
  }
  termios shell_mode{};
  if (tcgetattr(STDIN_FILENO, &shell_mode) != 0) {
    error = "cannot read the terminal's modes";
    return nullptr;
  }
  UseUtf8Locale();
  std::fflush(stdout);
  terminal::KeepSignalActions();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("curses cannot use the terminal '") + term + "'";
    return nullptr;
  }
  set_term(screen);
  if (terminal::TerminfoString("cup").empty()) {
    endwin();
    delscreen(screen);
    error = std::string("the terminal '") + term + "' cannot place its cursor";
    return nullptr;
  }
  return std::make_unique<TerminalHost>(screen, settings.scaling, shell_mode);
}

}  // namespace host
