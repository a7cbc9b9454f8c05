// The real-mode address space that programs can see, and where things sit in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

// Segments of the places machine code is given: the array stack (its default data
// segment), the numeric variables' values (variable i at offset 4 x i), the code of an
// EXE line (at offset 0, at most 64 KiB less one byte) and the stack it runs on.
constexpr uint16_t kArrayStackSeg = 0x2000;
constexpr uint16_t kVariableSeg = 0x3000;
constexpr uint16_t kCodeSeg = 0x4000;
constexpr uint16_t kCodeStackSeg = 0x5000;
// The far address machine code returns to: one HLT in the BIOS ROM, where the
// processor stops and hands control back.
constexpr uint16_t kReturnSeg = 0xF000;
constexpr uint16_t kReturnOffset = 0xF000;

constexpr uint32_t kBiosDataArea = Linear(0x0040, 0);
constexpr uint32_t kArrayStackBlock = Linear(kArrayStackSeg, 0);
constexpr uint32_t kVariableSegment = Linear(kVariableSeg, 0);
constexpr uint32_t kCodeBuffer = Linear(kCodeSeg, 0);
constexpr uint32_t kCodeBufferBytes = 0x10000;
constexpr uint32_t kVgaWindow = Linear(0xA000, 0);
constexpr uint32_t kTextVideo = Linear(0xB800, 0);
constexpr uint32_t kRomFont8x8 = Linear(0xF000, 0xFA6E);

constexpr uint32_t kVgaWindowBytes = 65536;
constexpr uint32_t kVgaVisibleBytes = 64000;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr uint32_t kTextVideoBytes = kTextColumns * kTextRows * 2;

// BIOS data area fields (offsets from 0040:0000).
constexpr uint32_t kBdaKeyboardFlags = 0x17;
constexpr uint32_t kBdaKeyBufferHead = 0x1A;
constexpr uint32_t kBdaKeyBufferTail = 0x1C;
constexpr uint32_t kBdaKeyBuffer = 0x1E;  // 16 words, ring
constexpr uint32_t kBdaKeyBufferEnd = 0x3E;
constexpr uint32_t kBdaVideoMode = 0x49;
constexpr uint32_t kBdaColumns = 0x4A;
constexpr uint32_t kBdaCursorPos = 0x50;    // page 0: low byte column, high byte row
constexpr uint32_t kBdaCursorShape = 0x60;  // high byte start line, low byte end line
constexpr uint32_t kBdaCrtPort = 0x63;
constexpr uint32_t kBdaTicks = 0x6C;
constexpr uint32_t kBdaMidnightFlag = 0x70;
constexpr uint32_t kBdaRowsLessOne = 0x84;
constexpr uint32_t kBdaCharHeight = 0x85;         // word: scan lines of a character
constexpr uint32_t kBdaKeyBufferStartPtr = 0x80;  // word: offset of the ring's first word
constexpr uint32_t kBdaKeyBufferEndPtr = 0x82;    // word: offset just past the ring

// Zeroed bytes straight from the system: a fresh machine costs only the pages it
// touches, not a megabyte of writes (the fuzz targets make one for every run).
class ZeroedBytes {
 public:
  explicit ZeroedBytes(std::size_t size)
      : size_(size), bytes_(static_cast<uint8_t*>(std::calloc(size, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }
  ~ZeroedBytes() { std::free(bytes_); }
  ZeroedBytes(const ZeroedBytes&) = delete;
  ZeroedBytes& operator=(const ZeroedBytes&) = delete;

  std::size_t size() const { return size_; }
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  uint8_t operator[](std::size_t i) const { return bytes_[i]; }

 private:
  std::size_t size_;
  uint8_t* bytes_;
};

// One megabyte plus the high-memory wrap area, zeroed at start.
struct Memory {
  ZeroedBytes bytes{0x110000};

  uint8_t* At(uint32_t linear) { return bytes.data() + linear; }
  const uint8_t* At(uint32_t linear) const { return bytes.data() + linear; }
  uint8_t Read8(uint32_t a) const { return bytes[a]; }
  void Write8(uint32_t a, uint8_t v) { bytes[a] = v; }
  uint16_t Read16(uint32_t a) const { return uint16_t(bytes[a] | (bytes[a + 1] << 8)); }
  void Write16(uint32_t a, uint16_t v) {
    bytes[a] = uint8_t(v);
    bytes[a + 1] = uint8_t(v >> 8);
  }
  uint32_t Read32(uint32_t a) const { return Read16(a) | (uint32_t{Read16(a + 2)} << 16); }
  void Write32(uint32_t a, uint32_t v) {
    Write16(a, uint16_t(v));
    Write16(a + 2, uint16_t(v >> 16));
  }
};

}  // namespace platform
