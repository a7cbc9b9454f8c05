// Adding, duplicating and opening items. Each new item is one change to the file:
// its data at the file's end, then the whole directory with its entry.
#include "resedit/editor/items.h"

#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/graphics_kit.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "resedit/editor/directory.h"
#include "resedit/editor/editor.h"
#include "resedit/editor/screens.h"
#include "resedit/sprite/sprite_editor.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/file_picker.h"

namespace resedit {
namespace {

using common::ResourceEntry;
using common::ResourceKind;

constexpr int kLightBlue = 9;
constexpr std::size_t kPictureLimit = 32727;
constexpr std::size_t kSoundLimit = 32767;
constexpr std::size_t kSpriteBytes = 400;
constexpr double kSpriteRecordedLength = 402;  // the two bytes after the sprite count too
constexpr std::size_t kNameBytes = 25;
constexpr int kShortNameWidth = 25;
constexpr int kCommentWidth = 42;  // the field ends inside the main screen's frame

// The position in this list, less one, is the kind code.
const std::vector<std::string> kAddList = {
    "Comment",  "Static Graphic", "Sprite Graphic", "Digital Audio", "MIDI Music",  "Palette",
    "Typeface", "Data",           "Dialog Box",     "<Undefined>",   "<Undefined>",
};

// The file picker as the editor opens it: black on grey, yellow and white on red.
constexpr int kPickerWindow = 112, kPickerHighlight = 14, kPickerAccent = 79;

// A new item: its entry (kind and name) and its data.
struct NewItem {
  ResourceEntry entry;
  std::string data;
  std::optional<double> recorded_length = {};  // data_length when it is not the data's size
};

ResourceEntry EntryOfKind(ResourceKind kind) {
  ResourceEntry entry;
  entry.kind = uint8_t(kind);
  entry.name = std::string(kNameBytes, '\0');  // left unset unless a kind names it
  return entry;
}

// Appends the item's data and adds its entry to the directory, as one change.
void WriteNewItem(Editor& ed, NewItem item) {
  ResourceState& r = ed.resources;
  item.entry.data_offset = double(ResourceFileLength(ed));
  item.entry.data_length = item.recorded_length.value_or(double(item.data.size()));
  r.entries.push_back(item.entry);
  ++r.header.count;
  ChangeResourceFile(ed, [&](common::ResourceFile& file) {
    return file.AppendData(item.data) && WriteDirectory(r, file);
  });
}

std::string PickFile(Editor& ed, std::string_view mask) {
  std::string path;
  ui::FilePicker(ed.console, path, 0, kPickerWindow, kPickerHighlight, kPickerAccent, true, 1,
                 mask);
  return path;
}

std::string ReadWholeFile(Editor& ed, const std::string& path) {
  platform::dos::File file;
  std::string bytes;
  if (!file.OpenRead(path) || !file.ReadAll(bytes)) FileFault(ed, "cannot read", path);
  return bytes;
}

// An item holds at most `limit` bytes: a longer file is cut, after saying so.
void CutToLimit(Editor& ed, std::string& data, std::size_t limit, std::string_view message) {
  if (data.size() <= limit) return;
  data.resize(limit);
  ui::OkCancelHelpDialog(ed.console, message, "32klimit");
}

// The part of a chosen path after its last "\", without blanks at the ends.
std::string NameOfPath(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return std::string(common::Trim(path).substr(0, kNameBytes));
}

std::optional<NewItem> AskComment(Editor& ed) {
  ui::Console& c = ed.console;
  NewItem item{EntryOfKind(ResourceKind::Comment), {}};
  ui::Locate(c, 12, 15);
  item.entry.name = ui::InputField(c, "Enter the short name: ", kShortNameWidth, "");
  ui::Locate(c, 13, 15);
  item.data = ui::InputField(c, "Enter the comment: ", kCommentWidth, "");
  return item;
}

std::optional<NewItem> AskPicture(Editor& ed) {
  std::string path = PickFile(ed, "*.GIF");
  if (path.empty()) return std::nullopt;
  NewItem item{EntryOfKind(ResourceKind::StaticGraphic), ReadWholeFile(ed, path)};
  CutToLimit(ed, item.data, kPictureLimit, "Resource truncated at 32,727 bytes");
  item.entry.name = NameOfPath(path);
  return item;
}

std::optional<NewItem> AskSound(Editor& ed) {
  ui::SetColours(ed.console, kLightBlue, 0);
  ui::PrintAt(ed.console, 5, 10, "Find the WAV file to import");
  std::string path = PickFile(ed, "*.WAV");
  if (path.empty()) return std::nullopt;
  NewItem item{EntryOfKind(ResourceKind::DigitalAudio), ReadWholeFile(ed, path)};
  CutToLimit(ed, item.data, kSoundLimit, "Resource truncated at 32,767 bytes");
  return item;
}

// Asks at the cursor until the answer is not empty.
std::string AskIdentifier(Editor& ed) {
  ui::Console& c = ed.console;
  for (;;) {
    std::string name =
        ui::InputField(c, "Enter up to 25 characters for the identifier: ", kShortNameWidth, "");
    if (!name.empty()) return name;
    ui::Locate(c, ui::CursorRow(c) + 1, 1);
  }
}

// A new sprite is painted, named and saved, and the editor ends.
std::optional<NewItem> PaintNewSprite(Editor& ed) {
  std::string sprite =
      sprite::SpriteEditor(ed.console, ed.sprite, std::string(kSpriteBytes, '\xFF'));
  if (sprite.empty()) return std::nullopt;
  NewItem item{EntryOfKind(ResourceKind::SpriteGraphic), sprite, kSpriteRecordedLength};
  item.entry.name = AskIdentifier(ed);
  WriteNewItem(ed, std::move(item));
  ExitEditor(ed);
}

// The kinds the editor records without data, some after a word about them.
std::optional<NewItem> Placeholder(Editor& ed, ResourceKind kind) {
  switch (kind) {
    case ResourceKind::MidiMusic:
    case ResourceKind::Data:
    case ResourceKind::DialogBox:
      ui::OkCancelHelpDialog(ed.console, "This feature not yet available", "err");
      break;
    case ResourceKind::Palette:
      break;
    default:
      ui::OkCancelHelpDialog(ed.console, "Unavailable list item", "err");
      break;
  }
  return NewItem{EntryOfKind(kind), {}};
}

std::optional<NewItem> AskItem(Editor& ed, ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Comment:
      return AskComment(ed);
    case ResourceKind::StaticGraphic:
      return AskPicture(ed);
    case ResourceKind::SpriteGraphic:
      return PaintNewSprite(ed);
    case ResourceKind::DigitalAudio:
      return AskSound(ed);
    default:
      return Placeholder(ed, kind);
  }
}

bool RefusedAsFull(Editor& ed) {
  if (RoomForEntry(ed.resources, ResourceFileLength(ed))) return false;
  ui::OkCancelHelpDialog(ed.console, "The resource file is full", "err");
  return true;
}

// The source's bytes as copying them one at a time from its position to the file's
// end gives them: where the source reaches past the old end, it reads the bytes the
// copy has just written; before the file's start or past its end there is nothing (0).
std::string CopiedData(Editor& ed, const ResourceEntry& source, int64_t end) {
  int16_t length = common::DataLengthOf(source);
  if (length <= 0) return {};
  int64_t from = common::DataOffsetOf(source);
  std::string copy(std::size_t(length), '\0');
  int64_t first = std::max<int64_t>(from, 0), last = std::min<int64_t>(from + length, end);
  if (first < last) {
    std::string existing = ed.resources.file.ReadBytes(first, std::size_t(last - first));
    copy.replace(std::size_t(first - from), existing.size(), existing);
  }
  for (int64_t i = std::max<int64_t>(end - from, 0); i < length; ++i) {
    int64_t written = from + i - end;  // how far into the copy the byte read lies
    if (written < i) copy[std::size_t(i)] = copy[std::size_t(written)];
  }
  return copy;
}

[[noreturn]] void ShowPicture(Editor& ed, const std::string& gif) {
  platform::Machine& m = ed.machine;
  std::string message;
  if (!common::LoadGif(m, gif, 0, 0, message, [&m] { common::SetGraphicsMode(m); })) {
    common::SetTextMode(m);
    ui::PrintLine(ed.console, message);
    throw platform::ProcessEnd{platform::kExitError};
  }
  ui::WaitKey(ed.console);
  common::SetTextMode(m);
  ExitEditor(ed);
}

void EditSprite(Editor& ed, const ResourceEntry& entry) {
  std::string sprite =
      sprite::SpriteEditor(ed.console, ed.sprite, ed.resources.file.ReadData(entry));
  if (sprite.empty()) return;
  ChangeResourceFile(ed, [&](common::ResourceFile& file) {
    return file.WriteBytes(common::DataOffsetOf(entry), sprite);
  });
  ExitEditor(ed);
}

}  // namespace

void AddItem(Editor& ed) {
  ui::Console& c = ed.console;
  ui::DrawDoubleBox(c, 7, 30, 16, 50);
  int choice = ui::ListBox(c, kAddList, 8, 31, 18, 7, int(kAddList.size()));
  if (choice < 1) return;
  if (RefusedAsFull(ed)) return;
  if (auto item = AskItem(ed, ResourceKind(choice - 1))) WriteNewItem(ed, std::move(*item));
}

void DuplicateItem(Editor& ed, int source) {
  ResourceState& r = ed.resources;
  if (source < 1 || source > int(r.entries.size())) ExitEditor(ed);
  if (RefusedAsFull(ed)) return;
  const ResourceEntry& from = r.entries[std::size_t(source - 1)];
  NewItem item{EntryOfKind(ResourceKind(from.kind)), {}, from.data_length};
  item.entry.tag = 0;
  item.data = CopiedData(ed, from, ResourceFileLength(ed));
  WriteNewItem(ed, std::move(item));
}

void OpenItem(Editor& ed, int number) {
  ResourceState& r = ed.resources;
  if (number < 1 || number > int(r.entries.size())) return;
  const ResourceEntry entry = r.entries[std::size_t(number - 1)];
  if (entry.kind == uint8_t(ResourceKind::StaticGraphic)) ShowPicture(ed, r.file.ReadData(entry));
  if (entry.kind == uint8_t(ResourceKind::SpriteGraphic)) EditSprite(ed, entry);
}

}  // namespace resedit
