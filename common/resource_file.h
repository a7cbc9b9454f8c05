// The resource file of a program: a header, a directory of 46-byte entries, and the
// items' data, addressed by directory position (1 for the first entry). Positions
// are stored as 64-bit reals and lengths as 80-bit x87 extended reals, always whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace common {

enum class ResourceKind : uint8_t {
  Comment = 0,
  StaticGraphic = 1,
  SpriteGraphic = 2,
  DigitalAudio = 3,
  MidiMusic = 4,
  Palette = 5,
  Typeface = 6,
  Data = 7,
  DialogBox = 8,
  Undefined = 9,
  Undefined2 = 10,
  Corrupt = 128,
};

struct ResourceHeader {
  static constexpr int kBytes = 23;
  std::string signature = "000";  // 3 bytes
  int16_t count = 0;
  double directory_offset = 150;
  double entry_length = 46;
};

struct ResourceEntry {
  static constexpr int kBytes = 46;
  int16_t tag = 0;
  uint8_t kind = 0;
  std::string name;  // 25 bytes, space-padded
  double data_offset = 0;
  double data_length = 0;
};

// A sprite is a square of kSpriteSide x kSpriteSide pixels, one byte each, column by
// column (byte kSpriteSide x x + y is column x, row y); colour 255 is transparent
// where a program draws it.
constexpr int kSpriteSide = 20;

// The list label of a kind: "COMMENT", "STATIC", "SPRITE", "AUDIO", "MIDI",
// "Corruption", or "UNDEF" for any other code.
std::string_view KindLabel(uint8_t kind);

// The byte forms of the two real types (whole numbers, encoded exactly).
void EncodeReal64(double value, uint8_t out[8]);
double DecodeReal64(const uint8_t in[8]);
void EncodeReal80(double value, uint8_t out[10]);
double DecodeReal80(const uint8_t in[10]);

// Where an entry's data is and how long it is, as the readers round them: the
// position to 32 bits, the length to 16 bits, halves to the even neighbour (a value
// out of range gives the most negative one).
int32_t DataOffsetOf(const ResourceEntry& entry);
int16_t DataLengthOf(const ResourceEntry& entry);

// An open resource file. Reads past the end of the file give zero bytes in the records
// (and the bytes that exist, for data), without an error.
class ResourceFile {
 public:
  bool OpenRead(std::string_view dos_name);
  // The copy of `dos_name` bound into the running program, for reading.
  bool OpenBound(std::string_view dos_name);
  bool OpenReadWrite(std::string_view dos_name);
  // A change to the existing file, made whole or not at all: nothing on the disk
  // changes until Commit (which closes the file); Close drops an uncommitted change.
  bool BeginChange(std::string_view dos_name);
  bool Commit() { return file_.CommitChange(); }
  // Makes a new file as a change: the header at 0 ("000", count 1, directory 150,
  // entry length 46), entry 1 at 150 (tag 1, a comment "Quillmark Resource" whose
  // data is the 59-byte creation text at 2000), then that text. Commit makes it appear.
  bool Create(std::string_view dos_name);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }

  ResourceHeader ReadHeader();
  bool WriteHeader(const ResourceHeader& header);
  ResourceEntry ReadEntry(const ResourceHeader& header, int number);
  bool WriteEntry(const ResourceHeader& header, int number, const ResourceEntry& entry);
  // The position the bytes went to (the file's length before); nothing on a failure.
  std::optional<int64_t> AppendData(std::string_view bytes);
  // data_length bytes at data_offset (position rounded to 32 bits, length to 16 bits,
  // halves to even), fewer where the file ends sooner.
  std::string ReadData(const ResourceEntry& entry);
  // The bytes that exist from `position` on, at most `count`.
  std::string ReadBytes(int64_t position, std::size_t count);
  bool WriteBytes(int64_t position, std::string_view bytes);
  std::optional<int64_t> Length() { return file_.Length(); }

 private:
  platform::dos::File file_;
};

bool IsResourceFile(const ResourceHeader& header);

}  // namespace common
