// The editor's copy of the resource directory, and every write to the resource
// file. Each write is one change, made whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/resource_file.h"

namespace resedit {

struct Editor;
struct ResourceState;

constexpr int kMostEntries = 60;

// Reads the header and entries 1 to count (at most 60) from the resource file; an
// entry whose data_offset is below 1 becomes kind 128 (Corrupt) in memory. Makes the
// list texts. A file that is not a resource file ends the editor after saying so.
void LoadDirectory(Editor& ed);

// Writes the header and every entry, unless the file already holds exactly them.
void SaveDirectory(Editor& ed);

// An entry as the main list shows it: its kind's label, ": ", its 25 name bytes.
std::string ListText(const common::ResourceEntry& entry);

// True when one more entry can be added: fewer than 60, and its 46 bytes would lie
// over no byte of the header, of any item's data, or past `file_length` (where the
// new item's data goes).
bool RoomForEntry(const ResourceState& r, int64_t file_length);

// Makes one change to the resource file through `change`; a failure ends the editor
// with a message naming the file, which is then as it was.
void ChangeResourceFile(Editor& ed, const std::function<bool(common::ResourceFile&)>& change);

// The resource file's length now.
int64_t ResourceFileLength(Editor& ed);

// Writes the directory (header and entries) into a change.
bool WriteDirectory(const ResourceState& r, common::ResourceFile& file);

}  // namespace resedit
