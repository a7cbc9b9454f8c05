// The pieces of the terminal host: the mode 13h picture as escape sequences, the text
// screen in curses, key and mouse translation, and giving the terminal back when a
// signal ends the process. No curses type appears here; only terminal_*.cpp (and the
// tests of the pieces that need no terminal) include this.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host::terminal {

// ---- The picture (terminal_picture.cpp)

// How many colours the terminal takes in an escape sequence.
enum class Colours : uint8_t { Eight, Sixteen, Indexed256, Direct };

// Cells of the terminal, 0-based.
struct Area {
  int x = 0, y = 0, columns = 0, rows = 0;
};

// Where the 320 x 200 picture goes: each cell shows two pixels one above the other,
// which are about square, so a 4:3 picture is twice as many pixels across as rows.
Area PictureArea(int columns, int rows, Scaling scaling);

// What the terminal shows of the picture, one code per cell (its upper and lower
// colour in the terminal's colours), remembered so that a frame writes only the cells
// that changed.
struct PictureCells {
  int columns = 0, rows = 0;
  std::vector<uint64_t> cells;
};

// Appends the escape sequences that bring a terminal of `columns` x `rows` from
// `shown` to the picture of `view`, and updates `shown`. An empty `shown` redraws
// every cell. The output ends with the attributes reset.
void AppendPictureUpdate(const ScreenView& view, int columns, int rows, Scaling scaling,
                         Colours colours, PictureCells& shown, std::string& out);

// The nearest colour of the terminal's palette (xterm's 256 colours without the 16
// themed ones, or the 16 or 8 ANSI colours), or the RGB value itself packed as 0xRRGGBB.
uint32_t TerminalColour(Rgb rgb, Colours colours);

// ---- The text screen and the terminal's facts (terminal_text.cpp; curses is running)

// A terminfo string without its padding ("$<5>"), or nothing.
std::string TerminfoString(const char* name);

// How the PC's text colours are shown: as curses pairs of the terminal's colours, and
// the bright foregrounds as its bright colours (else bold).
struct TextColours {
  bool pairs = false;
  bool bright = false;
};
TextColours StartColours();

// The colours the picture is written in: 24-bit where COLORTERM says so, else as many
// as terminfo knows of.
Colours PictureColours();

// Puts the 80 x 25 cells into the standard screen (the rest of it blank), with the
// driver's text pointer where the mouse is shown; refreshing is the caller's.
void PutTextScreen(const ScreenView& view, const TextColours& colours);

// ---- Keys and the mouse (terminal_keys.cpp)

// The event of a character from wget_wch (OK), or nothing for one the PC has no key for.
std::optional<InputEvent> CharacterEvent(char32_t ch);

// The event of a curses key code (KEY_CODE_YES), or nothing for one the PC lacks.
std::optional<InputEvent> KeyCodeEvent(int code);

// The mouse driver's point for a terminal cell: text cells are 8 x 8 of the driver's
// 640 x 200; in mode 13h a cell of the picture's area is mapped back onto its 320 x 200
// pixels (x doubled).
struct DriverPoint {
  int x = 0, y = 0;
};
DriverPoint DriverPointOf(int column, int row, bool graphics, const Area& picture);

// ---- Giving the terminal back (terminal_restore.cpp)

// Records the signal actions before curses starts (it puts in handlers of its own that
// end the process their way); a signal that ends the process goes on to these.
void KeepSignalActions();

// From now on a fatal signal or the process's exit writes `reset` to standard output
// (then `clear_picture` while the picture is shown) and sets the terminal to
// `shell_mode` before the process ends (only while the screen is owned). Installs the
// signal handlers once.
void ArmRestore(const std::string& reset, const std::string& clear_picture,
                const termios& shell_mode);

// Writes to the terminal past curses (which must have nothing of its own unwritten).
void WriteToTerminal(std::string_view bytes);

// Whether the screen is in curses mode, so that a signal must give it back.
void SetScreenOwned(bool owned);

// Whether the picture is on the terminal, so that leaving must clear it: a terminal
// without an alternate screen keeps what was drawn, and the shell's prompt would land
// on the picture. Clearing writes the `clear_picture` given to ArmRestore (empty where
// the alternate screen takes the picture away) and forgets the picture.
void SetPictureShown(bool shown);
void ClearShownPicture();

// Removes the signal handlers again (the terminal is given back for good).
void DisarmRestore();

// While the screen is ours, standard error (when it is the same terminal) is held back
// in memory so that diagnostics do not scribble over the screen; releasing writes it out.
void HoldStandardError();
void ReleaseStandardError();

// The last lines of the plain stream, for a last screen in mode 13h, whose text memory
// holds nothing the user saw.
class StreamTail {
 public:
  void Add(std::string_view utf8);
  // The lines kept (at most a screen's), trailing blanks and blank lines at either end
  // removed, each ending in a line end.
  std::string Text() const;

 private:
  std::deque<std::string> lines_;
  std::string line_;  // not ended yet
};

// The text screen's rows from the first to the last one that is not blank, as UTF-8
// lines (trailing blanks removed), each ending in a line end.
std::string LastScreenText(const ScreenView& view);

}  // namespace host::terminal
