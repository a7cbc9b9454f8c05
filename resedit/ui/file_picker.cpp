// The open-file window. What it shows is kept in PickerLists (file_lists.h); this
// file draws that after every key and hands each key to the area with the focus:
// the file list, the subdirectory list or the file-name field.
#include "resedit/ui/file_picker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/dos.h"
#include "resedit/ui/console.h"
#include "resedit/ui/file_lists.h"
#include "resedit/ui/windows.h"

namespace resedit::ui {
namespace {

constexpr int kTop = 4, kLeft = 9, kBottom = 21, kRight = 71;
constexpr int kPanelTop = 8, kPanelBottom = 17, kItemRow = 9;
constexpr int kFilePanelLeft = 11, kFilePanelRight = 54;
constexpr int kFileColumns[] = {12, 26, 40};
constexpr std::size_t kFileNameWidth = 13;
constexpr int kPositionColumn = 14, kFileBarColumn = 29;
constexpr int kSubdirectoryPanelLeft = 58, kSubdirectoryPanelRight = 69;
constexpr int kSubdirectoryColumn = 59, kSubdirectoryBarColumn = 69;
constexpr std::size_t kSubdirectoryNameWidth = 9;
constexpr int kFieldRow = 6, kFieldColumn = 22, kFieldWidth = 48;
constexpr char kFieldFill = char(176);
constexpr int kButtonRow = 19, kOpenColumn = 13, kEscColumn = 24;
constexpr double kCloseSeconds = 0.5;
constexpr int kDrawOnly = 255;

// Typed letters are upper-cased (the leading 24), and only these are taken.
constexpr std::string_view kFieldCharacters =
    "\x18"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_^$~!{}()@'`*.\\:";

constexpr uint8_t kBarFirst = 24, kBarLast = 25, kBarLeft = 27, kBarRight = 26;
constexpr uint8_t kThumb = 219, kTrack = 176;

struct Picker {
  Console& c;
  int window, highlight, accent;
  bool with_shadow;
  int style;
  PickerLists lists;
  std::string saved;  // the screen under the window
};

void UseAttribute(Console& c, int attribute) {
  SplitColours colours = SplitAttribute(attribute);
  SetColours(c, colours.foreground, colours.background);
}

// The accent foreground on the window's background: the label and the position text.
void UseAccent(const Picker& p) {
  SetColours(p.c, SplitAttribute(p.accent).foreground, SplitAttribute(p.window).background);
}

void DrawButtons(Picker& p, int open_state, int esc_state) {
  int hot = SplitAttribute(p.accent).foreground;
  ShadowButton(p.c, " Open ", open_state, kButtonRow, kOpenColumn, hot, p.accent, p.window);
  ShadowButton(p.c, " Esc ", esc_state, kButtonRow, kEscColumn, hot, p.accent, p.window);
}

void DrawFrame(Picker& p) {
  DrawWindow(p.c, "", kTop, kLeft, kBottom, kRight, p.window, p.with_shadow, p.style);
  DrawWindow(p.c, "", kPanelTop, kFilePanelLeft, kPanelBottom, kFilePanelRight, p.window, false, 1);
  DrawWindow(p.c, "", kPanelTop, kSubdirectoryPanelLeft, kPanelBottom, kSubdirectoryPanelRight,
             p.window, false, 1);
  UseAccent(p);
  PrintAt(p.c, kFieldRow, kFilePanelLeft, "File Name:");
  DrawButtons(p, 0, 0);
}

// One item of a list: a blank and the name, or blanks past the end of the list.
void DrawItem(Picker& p, int row, int column, const std::vector<std::string>& names, int item,
              bool current, std::size_t width) {
  UseAttribute(p.c, current ? p.highlight : p.window);
  if (item > int(names.size())) {
    DrawAt(p.c, row, column, std::string(width + 1, ' '));
    return;
  }
  PrintAt(p.c, row, column, " " + ShownName(names[std::size_t(item - 1)], width));
}

std::string ScrollBar(int cells, int thumb, uint8_t first, uint8_t last) {
  std::string bar(static_cast<std::size_t>(cells), char(kTrack));
  bar[std::size_t(thumb - 1)] = char(kThumb);
  bar.front() = char(first);
  bar.back() = char(last);
  return bar;
}

void DrawSubdirectories(Picker& p) {
  const PickerSubdirectoryList& list = p.lists.subdirectories;
  for (int i = 0; i < kSubdirectoriesShown; ++i) {
    int item = list.top + i;
    DrawItem(p, kItemRow + i, kSubdirectoryColumn, list.names, item, item == list.cur,
             kSubdirectoryNameWidth);
  }
  int thumb = ThumbCell(list.cur, int(list.names.size()), kSubdirectoriesShown, 6);
  std::string bar = ScrollBar(kSubdirectoriesShown, thumb, kBarFirst, kBarLast);
  UseAttribute(p.c, p.window);
  for (int i = 0; i < kSubdirectoriesShown; ++i)
    DrawAt(p.c, kItemRow + i, kSubdirectoryBarColumn, bar.substr(std::size_t(i), 1));
}

void DrawFiles(Picker& p) {
  const PickerFileList& files = p.lists.files;
  for (int i = 0; i < kFilesShown; ++i) {
    int item = files.top + i;
    DrawItem(p, kItemRow + i % 8, kFileColumns[i / 8], files.names, item, item == files.cur,
             kFileNameWidth);
  }
  UseAttribute(p.c, p.window);
  DrawAt(p.c, kPanelBottom, kPositionColumn - 1, char(180) + std::string(12, ' ') + char(195));
  int number = files.cur > 0 ? files.cur : std::max(1, files.remembered);
  int thumb = ThumbCell(number, int(files.names.size()), kFilesShown, 22);
  DrawAt(p.c, kPanelBottom, kFileBarColumn, ScrollBar(kFilesShown, thumb, kBarLeft, kBarRight));
  UseAccent(p);
  PrintAt(p.c, kPanelBottom, kPositionColumn, PositionText(files));
}

// The field's value: the path and a field's width of room for typing after it. A
// path wider than the field scrolls in it, so what is opened is what is shown.
std::string FieldValue(const PickerLists& lists) {
  std::string value = FieldText(lists);
  value.resize(value.size() + kFieldWidth, ' ');
  return value;
}

void DrawField(Picker& p, std::string& value, int& key) {
  EditField(p.c, kFieldCharacters, value, kFieldRow, kFieldColumn, kFieldFill, key, kFieldWidth);
}

void DrawPicker(Picker& p) {
  DrawSubdirectories(p);
  TakeSelection(p.lists);
  DrawFiles(p);
  std::string value = FieldValue(p.lists);
  int key = kDrawOnly;
  UseAttribute(p.c, p.window);
  DrawField(p, value, key);
}

void Close(Picker& p, bool open) {
  DrawButtons(p, open ? 1 : 0, open ? 0 : 1);
  Pause(p.c, kCloseSeconds);
  RestoreScreen(p.c, p.saved);
  ShowCursor(p.c, false);
}

// A directory that cannot be searched ends the picker: the message, then, after a
// key, an empty result; the caller draws its screen again.
void FailScan(Picker& p, int error) {
  std::vector<std::string> lines;
  if (error == platform::dos::kErrorPathNotFound) lines.emplace_back("  Path or File not Found  ");
  int row = 0, col = 0;
  ShowCursor(p.c, false);
  MessageBox(p.c, lines, "Error", 0, 3, row, col, SplitAttribute(p.highlight).foreground, p.accent,
             p.with_shadow, p.style);
}

enum class Step { kGoOn, kOpen, kEsc, kFailed };

Step Rescan(Picker& p, std::string pattern) {
  p.lists.pattern = std::move(pattern);
  int error = ScanPattern(p.lists);
  if (error == 0) return Step::kGoOn;
  FailScan(p, error);
  return Step::kFailed;
}

Step FileKey(Picker& p, int key, std::string& result) {
  if (MoveInFiles(p.lists.files, key)) return Step::kGoOn;
  switch (key) {
    case kKeyTab:
      FocusSubdirectories(p.lists);
      return Step::kGoOn;
    case kKeyEnter: {
      // With no file the field holds only the directory: that is not a file to open.
      std::string text = FieldText(p.lists);
      if (text.empty() || text.back() == '\\') return Step::kGoOn;
      result = text;
      return Step::kOpen;
    }
    case kKeyEsc:
      return Step::kEsc;
    default:
      return Step::kGoOn;
  }
}

Step SubdirectoryKey(Picker& p, int key) {
  if (MoveInSubdirectories(p.lists.subdirectories, key)) return Step::kGoOn;
  switch (key) {
    case kKeyEnter:
      if (p.lists.subdirectories.cur < 1) return Step::kGoOn;
      return Rescan(p, SubdirectoryPattern(p.lists));
    case kKeyTab:
      FocusField(p.lists);
      return Step::kGoOn;
    case kKeyEsc:
      return Step::kEsc;
    default:
      return Step::kGoOn;
  }
}

Step EditFileName(Picker& p) {
  std::string value = FieldValue(p.lists);
  int key = 0;
  UseAttribute(p.c, p.highlight);
  DrawField(p, value, key);
  ShowCursor(p.c, false);
  switch (key) {
    case kKeyEnter:
      p.lists.files.remembered = 0;
      p.lists.subdirectories.remembered = 0;
      return Rescan(p, FullPattern(common::Trim(value), platform::dos::CurrentDirectory()));
    case kKeyEsc:
      return Step::kEsc;
    default:
      FocusFiles(p.lists);
      return Step::kGoOn;
  }
}

Step NextStep(Picker& p, std::string& result) {
  if (p.lists.focus == PickerFocus::kField) return EditFileName(p);
  int key = WaitKey(p.c);
  if (p.lists.focus == PickerFocus::kFiles) return FileKey(p, key, result);
  return SubdirectoryKey(p, key);
}

}  // namespace

void FilePicker(Console& c, std::string& result, int /*mouse: never used*/, int window_attribute,
                int highlight_attribute, int accent_attribute, bool with_shadow, int style,
                std::string_view mask) {
  result.clear();
  Picker p{c, window_attribute, highlight_attribute, accent_attribute, with_shadow, style, {}, {}};
  p.saved = SaveScreen(c, kTop, kLeft, kBottom, kRight, with_shadow);
  ShowCursor(c, false);
  DrawFrame(p);
  p.lists.selection = mask;
  Step step = Rescan(p, FullPattern(mask, platform::dos::CurrentDirectory()));
  while (step == Step::kGoOn) {
    DrawPicker(p);
    step = NextStep(p, result);
  }
  if (step == Step::kFailed) return;
  if (step == Step::kEsc) result.clear();
  Close(p, step == Step::kOpen);
}

}  // namespace resedit::ui
