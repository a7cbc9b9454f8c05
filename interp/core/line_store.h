// The prepared program: the line store, the HOW TO subprograms and the labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace interp {

// A number no store or table has had before in this process: what line plans are
// checked against (line_plans.h).
uint64_t NewTextVersion();

// Entries 0 to at least 1000; entry n is what traces and error reports call line n.
// A longer program grows the store; walkers that run to "1000" run to its end.
// Entries are written and added only through Slot, which gives the store a new version.
// Only the entries up to the last one written are held: the rest are empty, and a
// short program does not pay for a thousand of them at every start.
struct LineStore {
  static constexpr int kMinimumEntries = 1000;
  std::vector<std::string> entries;  // 0 .. the last entry written, at most last_entry
  int line_count = 0;
  uint64_t version = NewTextVersion();
  int last_entry = kMinimumEntries;  // copied, not computed, as the walkers ask often

  int LastEntry() const { return last_entry; }
  // The entry, or empty text for an index outside the store.
  const std::string& At(int index) const {
    static const std::string kEmpty;
    if (index < 0 || std::size_t(index) >= entries.size()) return kEmpty;
    return entries[std::size_t(index)];
  }
  std::string& Slot(int index);  // grows the store to hold `index`
};

struct HowToTable {
  static constexpr int kMaxSubprograms = 7;
  static constexpr int kBodyRows = 302;
  // The last row that IF's walks and a LOOP's passes reach in a body: two short of its
  // end, where a call, the skip after OTHERWISE and a loop that makes no pass go on to
  // kBodyRows. Each walk keeps the reach it has always had.
  static constexpr int kLastWalkedRow = 300;
  // subprograms[h] for h = 1 .. count; rows[0] is the upper-cased header, rows 1..302 the body.
  struct Subprogram {
    std::vector<std::string> rows = std::vector<std::string>(kBodyRows + 1);
    int header_line = 0;  // the line of its HOW TO: body row k stood on line header_line + k
  };
  // Slot 0 is never read, so it holds no rows: 303 empty texts made at every start.
  std::vector<Subprogram> subprograms = std::vector<Subprogram>(1, Subprogram{.rows = {}});
  int count = 0;
  uint64_t version = NewTextVersion();  // new whenever the loader writes rows
};

struct LabelTable {
  struct Label {
    std::string name;  // upper case
    int target_line = 0;
  };
  std::vector<Label> labels = std::vector<Label>(1);  // entries 1 .. count
  int count = 0;
};

}  // namespace interp
