#include "common/graphics_kit.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/video.h"

namespace common {

void SetGraphicsMode(platform::Machine& m) {
  platform::video::SetGraphicsMode(m);
}

void SetTextMode(platform::Machine& m) {
  platform::video::SetTextMode(m);
}

void LoadRomFont(platform::Machine& m, KitState& kit) {
  kit.rom_font = platform::video::RomFont8x8Address(m);
}

void PutPixel(platform::Machine& m, int64_t x, int64_t y, int colour) {
  platform::video::PutPixel(m, x, y, uint8_t(colour));
}

uint16_t GetPixel(const platform::Machine& m, int64_t x, int64_t y) {
  uint32_t at = platform::video::WindowOffset(x, y);
  return uint16_t(m.memory.Read8(platform::kVgaWindow + at) |
                  (m.memory.Read8(platform::kVgaWindow + ((at + 1) & 0xFFFF)) << 8));
}

void DrawText(platform::Machine& m, const KitState& kit, int64_t x, int64_t y,
              std::string_view text, int colour, int advance, int wrap_step, int background) {
  int clear_bits = background > 0 ? int(uint8_t(background)) : -1;
  for (char ch : text) {
    platform::PassTick(m);  // a long text is a long statement
    platform::video::DrawGlyph(m, kit.rom_font, x, y, uint8_t(ch), uint8_t(colour), clear_bits);
    x += advance;
    if (x >= 320) {
      x = 0;
      y += wrap_step;
    }
  }
}

void DrawTextAtCursor(platform::Machine& m, const KitState& kit, std::string_view text, int colour,
                      int advance, int wrap_step, int background) {
  DrawText(m, kit, 8 * int64_t(kit.kit_column), 5 * int64_t(kit.kit_row), text, colour, advance,
           wrap_step, background);
}

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// The offset across after step i of n along a line that moves d across in all: the
// nearest whole number, a tie rounded toward the start in the first half and toward
// the end in the second, so that the line is point-symmetric about its middle (but
// for a tie right at the middle, which goes toward the start).
int Across(int i, int n, int d) {
  if (n == 0) return 0;
  long long twice = 2LL * i * std::abs(d);
  long long r = 2 * i <= n ? (twice + n - 1) / (2LL * n) : (twice + n) / (2LL * n);
  return d < 0 ? -int(r) : int(r);
}

}  // namespace

void DrawLine(platform::Machine& m, int x1, int y1, int x2, int y2, int colour) {
  x1 = std::clamp(x1, 0, kScreenWidth - 1);
  x2 = std::clamp(x2, 0, kScreenWidth - 1);
  y1 = std::clamp(y1, 0, kScreenHeight - 1);
  y2 = std::clamp(y2, 0, kScreenHeight - 1);
  bool along_x = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // From the lower end along the longer axis, so both orders draw the same pixels.
  if (along_x ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int n = along_x ? x2 - x1 : y2 - y1;
  for (int i = 0; i <= n; ++i) {
    if (along_x) {
      PutPixel(m, x1 + i, y1 + Across(i, n, y2 - y1), colour);
    } else {
      PutPixel(m, x1 + Across(i, n, x2 - x1), y1 + i, colour);
    }
  }
}

namespace {

// Half the outline's height dx columns from the centre, to the nearest pixel.
int64_t HalfHeight(int64_t dx, int rx, int ry) {
  double rest = double(rx) * rx - double(dx) * dx;
  return std::lround(ry * std::sqrt(rest) / rx);
}

// The coordinates an outline is drawn at: those of the kit's 16-bit arguments.
constexpr int64_t kReachLow = -32768, kReachHigh = 32767;

struct Steps {
  int64_t first, last;
};

// The steps d from 0 to `last` for which centre + sign * d lies within reach.
Steps WithinReach(int64_t centre, int sign, int64_t last) {
  int64_t low = sign > 0 ? kReachLow - centre : centre - kReachHigh;
  int64_t high = sign > 0 ? kReachHigh - centre : centre - kReachLow;
  return {std::max<int64_t>(low, 0), std::min(high, last)};
}

}  // namespace

// One quarter, column by column, mirrored four ways. Where the outline falls steeply
// a column is filled up to one below its inner neighbour, so no gap shows. Each half
// (left, right) walks only the columns within reach, and each column only its rows
// within reach; all pixels have one colour, so the order they are set in is free.
bool DrawEllipse(platform::Machine& m, int cx, int cy, int rx, int ry, int colour) {
  if (rx < 1 || ry < 1) return false;
  for (int across : {1, -1}) {
    Steps columns = WithinReach(cx, across, rx);
    if (columns.first > columns.last) continue;
    int64_t inner = columns.first == 0 ? ry : HalfHeight(columns.first - 1, rx, ry);
    for (int64_t dx = columns.first; dx <= columns.last; ++dx) {
      int64_t dy = HalfHeight(dx, rx, ry);
      int64_t top = std::max(dy, inner - 1);
      for (int down : {1, -1}) {
        Steps rows = WithinReach(cy, down, top);
        for (int64_t h = std::max(dy, rows.first); h <= rows.last; ++h) {
          PutPixel(m, cx + across * dx, cy + down * h, colour);
        }
      }
      inner = dy;
    }
  }
  return true;
}

// The picture loader. giflib does the decoding from memory; the checks that it does
// not make (the aspect byte, local colour tables) are made here, and its refusals
// become one line of text. Only the first image is read.
namespace {

constexpr std::size_t kAspectByte = 12;

struct GifSource {
  std::string_view bytes;
  std::size_t at = 0;
  bool ran_out = false;  // giflib does not always say that a read came up short
};

int ReadGifBytes(GifFileType* file, GifByteType* out, int count) {
  auto* source = static_cast<GifSource*>(file->UserData);
  std::size_t n = std::min(std::size_t(std::max(count, 0)), source->bytes.size() - source->at);
  std::memcpy(out, source->bytes.data() + source->at, n);
  source->at += n;
  if (n < std::size_t(std::max(count, 0))) source->ran_out = true;
  return int(n);
}

struct GifCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    DGifCloseFile(file, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// What giflib's refusals mean, in the words the user sees.
struct GifErrorText {
  int error;
  const char* why;
};
constexpr GifErrorText kGifErrors[] = {
    {D_GIF_ERR_READ_FAILED, "the data ends too soon"},
    {D_GIF_ERR_EOF_TOO_SOON, "the pixel data ends before the last pixel"},
    {D_GIF_ERR_IMAGE_DEFECT, "the pixel data is damaged"},
    {D_GIF_ERR_DATA_TOO_BIG, "the pixel data is longer than the picture"},
    {D_GIF_ERR_NOT_ENOUGH_MEM, "there is not enough memory for it"},
    {D_GIF_ERR_NO_SCRN_DSCR, "the screen descriptor is missing"},
    {D_GIF_ERR_NO_IMAG_DSCR, "the image descriptor is missing"},
    {D_GIF_ERR_NO_COLOR_MAP, "a colour table is missing"},
};

std::string CannotRead(const GifSource& source, int error) {
  if (source.ran_out) error = D_GIF_ERR_READ_FAILED;
  for (const GifErrorText& e : kGifErrors) {
    if (e.error == error) return std::string("The picture cannot be read: ") + e.why + ".";
  }
  return "The picture cannot be read (decoder error " + std::to_string(error) + ").";
}

std::string CannotRead(const GifFileType* file) {
  return CannotRead(*static_cast<const GifSource*>(file->UserData), file->Error);
}

bool Refuse(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

bool SkipExtension(GifFileType* file) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
  while (block) {
    if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Reads up to and including the first image descriptor. Any block but an image or
// an extension, the trailer too, is one the picture cannot have there.
bool ReadToImage(GifFileType* file, std::string& message) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file, &type) == GIF_ERROR && file->Error != D_GIF_ERR_WRONG_RECORD)
      return Refuse(message, CannotRead(file));
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(file) == GIF_ERROR) return Refuse(message, CannotRead(file));
      return true;
    }
    if (type != EXTENSION_RECORD_TYPE) return Refuse(message, "Unknown extension type.");
    if (!SkipExtension(file)) return Refuse(message, CannotRead(file));
  }
}

void LoadColours(platform::Machine& m, const ColorMapObject* table) {
  if (!table) return;
  int count = std::min(table->ColorCount, 256);
  for (int i = 0; i < count; ++i) {
    const GifColorType& c = table->Colors[i];
    m.video.palette[3 * i] = uint8_t(c.Red / 4);
    m.video.palette[3 * i + 1] = uint8_t(c.Green / 4);
    m.video.palette[3 * i + 2] = uint8_t(c.Blue / 4);
  }
  m.video.dirty = true;
}

void PutRow(platform::Machine& m, const std::vector<GifPixelType>& line, int64_t x, int64_t y) {
  if (y < 0 || y >= kScreenHeight) return;
  int64_t first = std::max<int64_t>(0, -x);
  int64_t last = std::min(int64_t(line.size()), kScreenWidth - x);
  for (int64_t i = first; i < last; ++i) PutPixel(m, x + i, y, line[std::size_t(i)]);
}

// Every row is decoded, also those off the screen, so that an interlaced picture
// taller than the screen still fills in the rows of its later passes.
bool DrawRows(platform::Machine& m, GifFileType* file, int x, int y, std::string& message) {
  struct Pass {
    int start, step;
  };
  static constexpr Pass kSequential[] = {{0, 1}};
  static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  const GifImageDesc& image = file->Image;
  if (image.Width <= 0 || image.Height <= 0) return true;
  std::vector<GifPixelType> line(std::size_t(image.Width));
  auto passes =
      image.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kSequential);
  for (const Pass& pass : passes) {
    for (int row = pass.start; row < image.Height; row += pass.step) {
      platform::PassTick(m);  // a picture's rows, drawn or not, are decoded one by one
      if (DGifGetLine(file, line.data(), image.Width) == GIF_ERROR)
        return Refuse(message, CannotRead(file));
      PutRow(m, line, x, int64_t(y) + row);
    }
  }
  return true;
}

}  // namespace

bool LoadGif(platform::Machine& m, std::string_view gif, int x, int y, std::string& message,
             const std::function<void()>& before_colours) {
  // Whatever the signature says, the data is read as a GIF.
  std::string data(gif);
  std::memcpy(data.data(), "GIF89a", std::min<std::size_t>(6, data.size()));
  if (data.size() > kAspectByte && data[kAspectByte] != 0)
    return Refuse(message, "Bad screen descriptor.");
  GifSource source{data};
  int error = 0;
  GifHandle file(DGifOpen(&source, ReadGifBytes, &error));
  if (!file) return Refuse(message, CannotRead(source, error));
  if (!ReadToImage(file.get(), message)) return false;
  if (file->Image.ColorMap) return Refuse(message, "Can't handle local colormaps.");
  if (before_colours) before_colours();
  LoadColours(m, file->SColorMap);
  return DrawRows(m, file.get(), x, y, message);
}

}  // namespace common
