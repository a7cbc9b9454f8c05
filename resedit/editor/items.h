// What the main list does with items: adding one of the eleven kinds, duplicating,
// previewing a picture and painting a sprite.
#pragma once

namespace resedit {

struct Editor;

// The add-list, then the questions of the chosen kind; the item is written as one
// change. Esc, an empty answer or a full file add nothing.
void AddItem(Editor& ed);

// A copy of item `source` (1 to count) as a new item; with no source (0) the editor ends.
void DuplicateItem(Editor& ed, int source);

// Enter on item `number`: a picture is shown (and the editor ends after a key); a
// sprite opens in the sprite editor (and the editor ends once it is saved).
void OpenItem(Editor& ed, int number);

}  // namespace resedit
