/*
 * Keeps the directory in memory and the one in the resource file in step. Loading fills the
 * header, the entries and their list texts, and leaves the file open for reading; saving compares
 * against the file and writes only on a difference. Writes go through ChangeResourceFile, which
 * closes the reading handle, works through a separate file object and reopens afterwards. Failures
 * end the editor instead of returning an error to the caller.
 */
#include "resedit/editor/directory.h"

#include <algorithm>
#include <cmath>

#include "resedit/editor/editor.h"
#include "resedit/editor/screens.h"
#include "resedit/ui/controls.h"

namespace resedit {
namespace {

using common::ResourceEntry;
using common::ResourceHeader;

bool SameHeader(const ResourceHeader& a, const ResourceHeader& b) {
  return a.signature == b.signature && a.count == b.count &&
         a.directory_offset == b.directory_offset && a.entry_length == b.entry_length;
}

bool SameEntry(const ResourceEntry& a, const ResourceEntry& b) {
  return a.tag == b.tag && a.kind == b.kind && a.name == b.name && a.data_offset == b.data_offset &&
         a.data_length == b.data_length;
}

bool FileHoldsDirectory(ResourceState& r) {
  if (!SameHeader(r.file.ReadHeader(), r.header)) return false;
  for (int i = 1; i <= int(r.entries.size()); ++i) {
    if (!SameEntry(r.file.ReadEntry(r.header, i), r.entries[std::size_t(i - 1)])) return false;
  }
  return true;
}

[[noreturn]] void NotAResourceFile(Editor& ed) {
  ui::OkCancelHelpDialog(ed.console, "Fatal Error: This is not a .RES file", "");
  ExitEditor(ed, platform::kExitError);
}

void OpenForReading(Editor& ed) {
  ResourceState& r = ed.resources;
  if (!r.file.OpenRead(r.resource_file_name)) FileFault(ed, "cannot read", r.resource_file_name);
}

struct Span {
  double begin, end;
};

// The end is exclusive, so spans that only touch, such as 46 to 92 and 92 to 138, do not overlap.
bool Overlap(Span a, Span b) {
  return a.begin < b.end && b.begin < a.end;
}

}  // namespace

std::string ListText(const ResourceEntry& entry) {
  return std::string(common::KindLabel(entry.kind)) + ": " + entry.name;
}

void LoadDirectory(Editor& ed) {
  ResourceState& r = ed.resources;
  OpenForReading(ed);
  r.header = r.file.ReadHeader();
  // An empty file is let through although it has no valid header, since there is nothing in it to
  // misread.
  if (!common::IsResourceFile(r.header) && ResourceFileLength(ed) != 0) NotAResourceFile(ed);
  r.header.count = std::min<int16_t>(r.header.count, kMostEntries);
  r.entries.clear();
  r.list_texts.clear();
  for (int i = 1; i <= r.header.count; ++i) {
    ResourceEntry entry = r.file.ReadEntry(r.header, i);
    if (entry.data_offset < 1) entry.kind = uint8_t(common::ResourceKind::Corrupt);
    r.list_texts.push_back(ListText(entry));
    r.entries.push_back(std::move(entry));
  }
}

bool WriteDirectory(const ResourceState& r, common::ResourceFile& file) {
  if (!file.WriteHeader(r.header)) return false;
  for (int i = 1; i <= int(r.entries.size()); ++i) {
    if (!file.WriteEntry(r.header, i, r.entries[std::size_t(i - 1)])) return false;
  }
  return true;
}

void SaveDirectory(Editor& ed) {
  OpenForReading(ed);
  // Entries that loading marked Corrupt differ from the file in their kind, so they cause a write
  // even if nothing was edited.
  if (FileHoldsDirectory(ed.resources)) return;
  ChangeResourceFile(
      ed, [&ed](common::ResourceFile& file) { return WriteDirectory(ed.resources, file); });
}

bool RoomForEntry(const ResourceState& r, int64_t file_length) {
  if (r.header.count >= kMostEntries) return false;
  // The new entry would follow the last one: with the directory at 100 and 3 entries of 46 bytes,
  // it takes 238 up to 284.
  double at = r.header.directory_offset + double(r.header.count) * ResourceEntry::kBytes;
  Span entry{at, at + ResourceEntry::kBytes};
  // The offset comes from the file and may be NaN, for which each comparison below would be false
  // and the entry would pass as fitting; hence the finite test first.
  if (!std::isfinite(at) || at < ResourceHeader::kBytes || entry.end > double(file_length))
    return false;
  for (const ResourceEntry& e : r.entries) {
    if (e.data_length > 0 && Overlap(entry, {e.data_offset, e.data_offset + e.data_length}))
      return false;
  }
  return true;
}

void ChangeResourceFile(Editor& ed, const std::function<bool(common::ResourceFile&)>& change) {
  ResourceState& r = ed.resources;
  r.file.Close();
  common::ResourceFile file;
  // Commit is reached only when the change has begun and `change` returned true, so a callback
  // must return false on any failed write.
  if (!file.BeginChange(r.resource_file_name) || !change(file) || !file.Commit()) {
    FileFault(ed, "cannot write", r.resource_file_name);
  }
  OpenForReading(ed);
}

int64_t ResourceFileLength(Editor& ed) {
  auto length = ed.resources.file.Length();
  if (!length) FileFault(ed, "cannot read", ed.resources.resource_file_name);
  return *length;
}

}  // namespace resedit
