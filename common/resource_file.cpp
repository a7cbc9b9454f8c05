// The resource file's records are packed by hand, byte by byte, so that the layout
// (little-endian, reals in the IEEE and x87 forms) holds on any host.
#include "common/resource_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/bit_cast.h"

namespace common {
namespace {

constexpr int kSignatureBytes = 3;
constexpr int kNameBytes = 25;
constexpr double kEntryStride = ResourceEntry::kBytes;  // readers never take entry_length
constexpr std::string_view kCreationName = "Quillmark Resource";
constexpr std::string_view kCreationText =
    "Resource file created with Quillmark00.9DOSAlpha R-xxxxxxxx";
constexpr double kCreationDirectory = 150;
constexpr double kCreationData = 2000;

constexpr int kReal80Bias = 16383;
constexpr int kReal64Bias = 1023;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// Ties go to the even neighbour, whatever rounding mode the caller left set.
double RoundHalfEven(double v) {
  double low = std::floor(v);
  double rest = v - low;
  if (rest > 0.5) return low + 1;
  if (rest < 0.5) return low;
  return std::fmod(low, 2) == 0 ? low : low + 1;
}

// As the x87 stores a real into an integer: out of range (or not a number) gives
// the "integer indefinite", the most negative value.
template <typename Int>
Int RoundToInteger(double v) {
  double r = RoundHalfEven(v);
  if (!(r >= double(std::numeric_limits<Int>::min()) &&
        r <= double(std::numeric_limits<Int>::max())))
    return std::numeric_limits<Int>::min();
  return Int(r);
}

void PutLittle(uint8_t* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = uint8_t(value >> (8 * i));
}

uint64_t GetLittle(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// A text field of `width` bytes: cut, or padded with spaces.
void PutText(uint8_t* out, std::string_view text, int width) {
  std::memset(out, ' ', std::size_t(width));
  std::memcpy(out, text.data(), std::min(text.size(), std::size_t(width)));
}

std::string GetText(const uint8_t* in, int width) {
  return std::string(reinterpret_cast<const char*>(in), std::size_t(width));
}

std::string_view AsBytes(const uint8_t* bytes, int count) {
  return std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(count));
}

}  // namespace

std::string_view KindLabel(uint8_t kind) {
  struct Label {
    ResourceKind kind;
    std::string_view text;
  };
  static constexpr Label kLabels[] = {
      {ResourceKind::Comment, "COMMENT"},      {ResourceKind::StaticGraphic, "STATIC"},
      {ResourceKind::SpriteGraphic, "SPRITE"}, {ResourceKind::DigitalAudio, "AUDIO"},
      {ResourceKind::MidiMusic, "MIDI"},       {ResourceKind::Corrupt, "Corruption"},
  };
  for (const Label& label : kLabels) {
    if (uint8_t(label.kind) == kind) return label.text;
  }
  return "UNDEF";
}

void EncodeReal64(double value, uint8_t out[8]) {
  PutLittle(out, platform::BitCast<uint64_t>(value), 8);
}

double DecodeReal64(const uint8_t in[8]) {
  return platform::BitCast<double>(GetLittle(in, 8));
}

// Every double has an exact extended form: the significand gains its integer bit
// and eleven low zero bits, the exponent changes bias. Subnormals are normalised.
void EncodeReal80(double value, uint8_t out[10]) {
  uint64_t bits = platform::BitCast<uint64_t>(value);
  uint16_t sign = uint16_t((bits >> 63) << 15);
  int exponent = int((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  uint64_t significand = 0;
  int biased = 0;
  if (exponent == 0x7FF) {  // infinity or not a number
    significand = kIntegerBit | (fraction << 11);
    biased = 0x7FFF;
  } else if (exponent != 0 || fraction != 0) {
    significand = exponent ? kIntegerBit | (fraction << 11) : fraction << 11;
    biased = (exponent ? exponent : 1) - kReal64Bias + kReal80Bias;
    int shift = std::countl_zero(significand);
    significand <<= shift;
    biased -= shift;
  }
  PutLittle(out, significand, 8);
  PutLittle(out + 8, uint16_t(sign | biased), 2);
}

// The significand is rounded to a double's 53 bits (ties to even) and then scaled;
// whole numbers that a double holds come back exactly.
double DecodeReal80(const uint8_t in[10]) {
  uint64_t significand = GetLittle(in, 8);
  int top = int(GetLittle(in + 8, 2));
  bool negative = top & 0x8000;
  int biased = top & 0x7FFF;
  double magnitude;
  if (biased == 0x7FFF) {
    magnitude = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::quiet_NaN();
  } else {
    magnitude = std::ldexp(double(significand), (biased ? biased : 1) - kReal80Bias - 63);
  }
  return negative ? -magnitude : magnitude;
}

bool IsResourceFile(const ResourceHeader& header) {
  return header.signature == "000";
}

bool ResourceFile::OpenRead(std::string_view dos_name) {
  return file_.OpenRead(dos_name);
}

bool ResourceFile::OpenBound(std::string_view dos_name) {
  return file_.OpenBoundResource(dos_name);
}

bool ResourceFile::OpenReadWrite(std::string_view dos_name) {
  return file_.OpenReadWrite(dos_name);
}

bool ResourceFile::BeginChange(std::string_view dos_name) {
  return file_.OpenChange(dos_name);
}

bool ResourceFile::Create(std::string_view dos_name) {
  if (!file_.CreateChange(dos_name)) return false;
  ResourceHeader header;
  header.count = 1;
  header.directory_offset = kCreationDirectory;
  ResourceEntry entry;
  entry.tag = 1;
  entry.kind = uint8_t(ResourceKind::Comment);
  entry.name = kCreationName;
  entry.data_offset = kCreationData;
  entry.data_length = double(kCreationText.size());
  return WriteHeader(header) && WriteEntry(header, 1, entry) &&
         file_.WriteAt(int64_t(kCreationData), kCreationText);
}

ResourceHeader ResourceFile::ReadHeader() {
  uint8_t bytes[ResourceHeader::kBytes] = {};
  file_.ReadAt(0, bytes, sizeof bytes);
  ResourceHeader header;
  header.signature = GetText(bytes, kSignatureBytes);
  header.count = int16_t(GetLittle(bytes + 3, 2));
  header.directory_offset = DecodeReal64(bytes + 5);
  header.entry_length = DecodeReal80(bytes + 13);
  return header;
}

bool ResourceFile::WriteHeader(const ResourceHeader& header) {
  uint8_t bytes[ResourceHeader::kBytes];
  PutText(bytes, header.signature, kSignatureBytes);
  PutLittle(bytes + 3, uint16_t(header.count), 2);
  EncodeReal64(header.directory_offset, bytes + 5);
  EncodeReal80(header.entry_length, bytes + 13);
  return file_.WriteAt(0, AsBytes(bytes, sizeof bytes));
}

namespace {

int64_t EntryPosition(const ResourceHeader& header, int number) {
  return RoundToInteger<int32_t>(header.directory_offset + (double(number) - 1) * kEntryStride);
}

}  // namespace

ResourceEntry ResourceFile::ReadEntry(const ResourceHeader& header, int number) {
  uint8_t bytes[ResourceEntry::kBytes] = {};
  file_.ReadAt(EntryPosition(header, number), bytes, sizeof bytes);
  ResourceEntry entry;
  entry.tag = int16_t(GetLittle(bytes, 2));
  entry.kind = bytes[2];
  entry.name = GetText(bytes + 3, kNameBytes);
  entry.data_offset = DecodeReal64(bytes + 28);
  entry.data_length = DecodeReal80(bytes + 36);
  return entry;
}

bool ResourceFile::WriteEntry(const ResourceHeader& header, int number,
                              const ResourceEntry& entry) {
  uint8_t bytes[ResourceEntry::kBytes];
  PutLittle(bytes, uint16_t(entry.tag), 2);
  bytes[2] = entry.kind;
  PutText(bytes + 3, entry.name, kNameBytes);
  EncodeReal64(entry.data_offset, bytes + 28);
  EncodeReal80(entry.data_length, bytes + 36);
  return file_.WriteAt(EntryPosition(header, number), AsBytes(bytes, sizeof bytes));
}

std::optional<int64_t> ResourceFile::AppendData(std::string_view bytes) {
  std::optional<int64_t> end = file_.Length();
  if (!end || !file_.WriteAt(*end, bytes)) return std::nullopt;
  return end;
}

// A length of 32,768 or more does not fit the 16-bit count and reads nothing, as a
// negative one does.
std::string ResourceFile::ReadData(const ResourceEntry& entry) {
  int16_t length = DataLengthOf(entry);
  if (length <= 0) return {};
  return ReadBytes(DataOffsetOf(entry), std::size_t(length));
}

int32_t DataOffsetOf(const ResourceEntry& entry) {
  return RoundToInteger<int32_t>(entry.data_offset);
}

int16_t DataLengthOf(const ResourceEntry& entry) {
  return RoundToInteger<int16_t>(entry.data_length);
}

std::string ResourceFile::ReadBytes(int64_t position, std::size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(file_.ReadAt(position, bytes.data(), bytes.size()));
  return bytes;
}

bool ResourceFile::WriteBytes(int64_t position, std::string_view bytes) {
  return file_.WriteAt(position, bytes);
}

}  // namespace common
