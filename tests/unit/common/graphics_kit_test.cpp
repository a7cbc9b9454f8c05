#include "common/graphics_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/rom_fonts.h"
#include "platform/video.h"
#include "tests/unit/platform/test_machine.h"

namespace common {
namespace {

struct Kit {
  Kit() {
    SetGraphicsMode(pc.machine);
    LoadRomFont(pc.machine, kit);
  }
  uint8_t Pixel(int x, int y) { return uint8_t(GetPixel(pc.machine, x, y)); }
  uint8_t* Window() { return pc.machine.memory.At(platform::kVgaWindow); }
  // The visible pixels in `colour`, as (x, y) pairs.
  std::set<std::pair<int, int>> PixelsIn(int colour) {
    std::set<std::pair<int, int>> found;
    for (uint32_t at = 0; at < platform::kVgaVisibleBytes; ++at) {
      if (Window()[at] == colour) found.insert({int(at % 320), int(at / 320)});
    }
    return found;
  }
  // The glyph's rows as the screen shows them at (x, y) in `colour`.
  bool ShowsGlyph(int x, int y, uint8_t code, int colour) {
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        bool set = platform::kFont8x8[code * 8 + r] & (0x80 >> c);
        if (set != (Pixel(x + c, y + r) == colour)) return false;
      }
    }
    return true;
  }
  platform::testing::TestMachine pc;
  KitState kit;
};

TEST(GraphicsKit, DrawsTextWithAdvanceWrapAndBackground) {
  Kit k;
  DrawText(k.pc.machine, k.kit, 8, 8, "AB", 4, 8, 5, 0);
  EXPECT_TRUE(k.ShowsGlyph(8, 8, 'A', 4));
  EXPECT_TRUE(k.ShowsGlyph(16, 8, 'B', 4));
  EXPECT_EQ(k.Pixel(8, 15), 0);  // background 0 leaves the pixels alone
  DrawText(k.pc.machine, k.kit, 312, 40, "XY", 7, 8, 5, 2);
  EXPECT_TRUE(k.ShowsGlyph(312, 40, 'X', 7));
  EXPECT_TRUE(k.ShowsGlyph(0, 45, 'Y', 7));  // past x 320: to x 0, 5 rows down
  EXPECT_EQ(k.Pixel(0, 52), 2);              // a clear bit in the background colour
  k.kit.kit_row = 2;
  k.kit.kit_column = 3;
  DrawTextAtCursor(k.pc.machine, k.kit, "C", 9, 8, 5, 0);
  EXPECT_TRUE(k.ShowsGlyph(24, 10, 'C', 9));
}

TEST(GraphicsKit, PixelsWrapAtSixtyFourKilobytes) {
  Kit k;
  PutPixel(k.pc.machine, 0, 205, 9);  // 320 * 205 = 65600 -> 64 within the window
  EXPECT_EQ(k.Pixel(64, 0), 9);
  PutPixel(k.pc.machine, 10, 0, 0x1FF);  // the low 8 bits
  EXPECT_EQ(k.Pixel(10, 0), 0xFF);
  PutPixel(k.pc.machine, 11, 0, 3);
  EXPECT_EQ(GetPixel(k.pc.machine, 10, 0), 0x03FF);  // the next pixel in the high byte
}

using Pixels = std::set<std::pair<int, int>>;

TEST(GraphicsKit, LinesAreClampedIntoTheScreen) {
  Kit k;
  DrawLine(k.pc.machine, -10, 50, 400, 250, 5);
  Pixels drawn = k.PixelsIn(5);
  ASSERT_EQ(drawn.size(), 320u);  // one pixel per column from x 0 to 319
  EXPECT_EQ(*drawn.begin(), std::make_pair(0, 50));
  EXPECT_EQ(*drawn.rbegin(), std::make_pair(319, 199));
  EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(),
                          [](auto p) { return p.second >= 50 && p.second <= 199; }));
}

TEST(GraphicsKit, LinesHaveTheseExactPixels) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels pixels;
  };
  const Case cases[] = {
      {3, 4, 3, 4, {{3, 4}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},  // the middle tie goes toward the lower end
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {5, 0, 5, 3, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
      {-5, -5, 2, -1, {{0, 0}, {1, 0}, {2, 0}}},
      {318, 197, 330, 210, {{318, 197}, {318, 198}, {319, 199}}},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      Kit k;
      if (reversed) {
        DrawLine(k.pc.machine, c.x2, c.y2, c.x1, c.y1, 9);
      } else {
        DrawLine(k.pc.machine, c.x1, c.y1, c.x2, c.y2, 9);
      }
      EXPECT_EQ(k.PixelsIn(9), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
  }
}

// Every line from one point to those around it: one pixel per step along the longer
// axis, no jump across, the same pixels from either end, and point-symmetric about
// its middle unless the middle pixel falls on a tie.
TEST(GraphicsKit, LinesAreSymmetricStepsAlongTheLongerAxis) {
  Kit k;
  for (int dx = -13; dx <= 13; ++dx) {
    for (int dy = -13; dy <= 13; ++dy) {
      std::fill_n(k.Window(), 64000, 0);
      DrawLine(k.pc.machine, 50, 50, 50 + dx, 50 + dy, 1);
      Pixels forward = k.PixelsIn(1);
      std::fill_n(k.Window(), 64000, 0);
      DrawLine(k.pc.machine, 50 + dx, 50 + dy, 50, 50, 1);
      ASSERT_EQ(k.PixelsIn(1), forward) << dx << "," << dy;
      int major = std::max(std::abs(dx), std::abs(dy)),
          minor = std::min(std::abs(dx), std::abs(dy));
      ASSERT_EQ(forward.size(), std::size_t(major + 1)) << dx << "," << dy;
      bool along_x = std::abs(dx) >= std::abs(dy);
      std::map<int, int> across;  // major coordinate -> minor coordinate
      for (auto [x, y] : forward) across[along_x ? x : y] = along_x ? y : x;
      ASSERT_EQ(across.size(), forward.size());
      for (auto it = std::next(across.begin()); it != across.end(); ++it)
        ASSERT_LE(std::abs(it->second - std::prev(it)->second), 1) << dx << "," << dy;
      if (major % 2 == 1 || minor % 2 == 0) {
        for (auto [x, y] : forward)
          ASSERT_TRUE(forward.count({100 + dx - x, 100 + dy - y})) << dx << "," << dy;
      }
    }
  }
}

// 8-connected, as an outline without gaps must be.
bool Connected(const Pixels& pixels) {
  if (pixels.empty()) return false;
  Pixels seen{*pixels.begin()};
  std::vector<std::pair<int, int>> todo{*pixels.begin()};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (pixels.count({nx, ny}) && seen.insert({nx, ny}).second) todo.push_back({nx, ny});
      }
    }
  }
  return seen.size() == pixels.size();
}

TEST(GraphicsKit, EllipsesAreClosedFourWaySymmetricOutlines) {
  struct Case {
    int rx, ry;
  };
  const Case cases[] = {{1, 1}, {2, 1}, {10, 10}, {30, 12}, {3, 40}, {60, 2}, {1, 25}};
  const int cx = 160, cy = 100;
  for (const Case& c : cases) {
    Kit k;
    ASSERT_TRUE(DrawEllipse(k.pc.machine, cx, cy, c.rx, c.ry, 12));
    Pixels drawn = k.PixelsIn(12);
    for (auto [x, y] : drawn) {
      EXPECT_TRUE(drawn.count({2 * cx - x, y}) && drawn.count({x, 2 * cy - y}))
          << c.rx << "x" << c.ry << " at " << x << "," << y;
      EXPECT_LE(std::abs(x - cx), c.rx);
      EXPECT_LE(std::abs(y - cy), c.ry);
    }
    for (auto end :
         {std::make_pair(cx + c.rx, cy), {cx, cy + c.ry}, {cx - c.rx, cy}, {cx, cy - c.ry}})
      EXPECT_TRUE(drawn.count(end)) << c.rx << "x" << c.ry;
    EXPECT_TRUE(Connected(drawn)) << c.rx << "x" << c.ry;
    EXPECT_FALSE(drawn.count({cx, cy})) << c.rx << "x" << c.ry;
  }
}

TEST(GraphicsKit, SmallEllipsesHaveTheseExactPixels) {
  Kit k;
  DrawEllipse(k.pc.machine, 10, 10, 1, 1, 3);
  EXPECT_EQ(k.PixelsIn(3), (Pixels{{10, 9}, {9, 10}, {11, 10}, {10, 11}}));
  DrawEllipse(k.pc.machine, 50, 10, 2, 1, 4);
  EXPECT_EQ(k.PixelsIn(4),
            (Pixels{{49, 9}, {50, 9}, {51, 9}, {48, 10}, {52, 10}, {49, 11}, {50, 11}, {51, 11}}));
  // Falling steeply, the outer column is filled up to one below its neighbour.
  DrawEllipse(k.pc.machine, 100, 50, 1, 4, 5);
  EXPECT_EQ(k.PixelsIn(5), (Pixels{{100, 46},
                                   {99, 47},
                                   {99, 48},
                                   {99, 49},
                                   {99, 50},
                                   {99, 51},
                                   {99, 52},
                                   {99, 53},
                                   {101, 47},
                                   {101, 48},
                                   {101, 49},
                                   {101, 50},
                                   {101, 51},
                                   {101, 52},
                                   {101, 53},
                                   {100, 54}}));
}

TEST(GraphicsKit, EllipsesNeedRadiiOfOneOrMoreAndAreNotClipped) {
  Kit k;
  for (auto [rx, ry] : {std::make_pair(0, 5), {5, 0}, {-1, 3}, {3, -2}, {0, 0}})
    EXPECT_FALSE(DrawEllipse(k.pc.machine, 100, 100, rx, ry, 7)) << rx << "x" << ry;
  EXPECT_TRUE(k.PixelsIn(7).empty());
  // Left of x 0 a pixel lands at the end of the row above, as PutPixel puts it.
  ASSERT_TRUE(DrawEllipse(k.pc.machine, 0, 100, 5, 5, 7));
  EXPECT_EQ(k.Pixel(315, 99), 7);
  EXPECT_EQ(k.Pixel(5, 100), 7);
}

// Every pixel of the outline before anything is cut, wherever it lies.
std::vector<std::pair<int64_t, int64_t>> WholeOutline(int64_t cx, int64_t cy, int rx, int ry) {
  std::vector<std::pair<int64_t, int64_t>> pixels;
  int64_t inner = ry;
  for (int64_t dx = 0; dx <= rx; ++dx) {
    int64_t dy = std::lround(ry * std::sqrt(double(rx) * rx - double(dx) * dx) / rx);
    for (int64_t h = dy; h <= std::max(dy, inner - 1); ++h) {
      for (int64_t sx : {1, -1}) {
        for (int64_t sy : {1, -1}) pixels.push_back({cx + sx * dx, cy + sy * h});
      }
    }
    inner = dy;
  }
  return pixels;
}

TEST(GraphicsKit, EllipsesAreDrawnWhereTheirCoordinatesFitSixteenBits) {
  struct Case {
    int cx, cy, rx, ry;
  };
  // Across each edge of the 16-bit range, across two, and far larger than it.
  const Case cases[] = {{32760, 100, 20, 20}, {-32760, 50, 30, 9},     {100, 32767, 7, 40},
                        {5, -32768, 12, 12},  {-32750, 32750, 40, 40}, {160, 100, 40000, 40000},
                        {160, 100, 70000, 3}, {0, 0, 3, 50000},        {32767, -32768, 1, 1}};
  for (const Case& c : cases) {
    Kit k;
    std::vector<uint8_t> expected(platform::kVgaWindowBytes, 0);
    for (auto [x, y] : WholeOutline(c.cx, c.cy, c.rx, c.ry)) {
      if (x >= -32768 && x <= 32767 && y >= -32768 && y <= 32767)
        expected[platform::video::WindowOffset(x, y)] = 6;
    }
    std::memset(k.Window(), 0, platform::kVgaWindowBytes);
    ASSERT_TRUE(DrawEllipse(k.pc.machine, c.cx, c.cy, c.rx, c.ry, 6));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), k.Window()))
        << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry;
  }
  // Wholly out of reach, however large: nothing at all, and at once.
  for (auto [cx, r] : {std::make_pair(INT32_MAX, 5), {160, 2000000000}, {INT32_MIN, 1000000}}) {
    Kit k;
    std::memset(k.Window(), 0, platform::kVgaWindowBytes);
    ASSERT_TRUE(DrawEllipse(k.pc.machine, cx, 100, r, r, 6));
    const uint8_t* window = k.Window();
    auto blank = [](uint8_t b) { return b == 0; };
    EXPECT_TRUE(std::all_of(window, window + platform::kVgaWindowBytes, blank)) << cx << " " << r;
  }
}

TEST(GraphicsKit, AnyCoordinatesNameAByteOfTheWindow) {
  Kit k;
  PutPixel(k.pc.machine, INT32_MAX, 0, 1);  // 2^31 - 1 -> 65535
  EXPECT_EQ(k.Window()[0xFFFF], 1);
  PutPixel(k.pc.machine, 0, INT32_MIN, 2);  // 320 x -2^31 is a multiple of 65,536
  EXPECT_EQ(k.Window()[0], 2);
  EXPECT_EQ(GetPixel(k.pc.machine, INT32_MAX, 0), 0x0201);  // its next pixel wraps to 0
  // Sums of such coordinates too: 320 x (2^31 + 19) - 2^31 - 5 -> 320 x 19 - 5.
  PutPixel(k.pc.machine, int64_t(INT32_MIN) - 5, int64_t(INT32_MAX) + 20, 4);
  EXPECT_EQ(k.Window()[6075], 4);
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QM_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr uint8_t kUntouched = 0xEE;    // no fixture has that many colours
constexpr uint8_t kOldRegister = 0x2A;  // a colour register not loaded
constexpr const char* kEndsTooSoon = "The picture cannot be read: the data ends too soon.";

// A picture as the reference decoder read it: each pixel as its colour map index.
struct Reference {
  explicit Reference(const std::string& name) {
    std::string gif = Fixture(name + ".gif");
    width = uint8_t(gif[6]) | uint8_t(gif[7]) << 8;
    height = uint8_t(gif[8]) | uint8_t(gif[9]) << 8;
    colours = Fixture(name + ".pal");
    std::string rgb = Fixture(name + ".rgb");
    EXPECT_EQ(rgb.size(), std::size_t(3 * width * height)) << name;
    for (std::size_t at = 0; at + 3 <= rgb.size(); at += 3) {
      std::size_t index = 0;
      while (index < colours.size() / 3 && colours.compare(3 * index, 3, rgb, at, 3) != 0) ++index;
      EXPECT_LT(index, colours.size() / 3) << name << ": a colour not in the colour map";
      pixels.push_back(uint8_t(index));
    }
  }
  int width = 0, height = 0;
  std::string colours;          // 8-bit r, g, b per entry
  std::vector<uint8_t> pixels;  // rows top first
};

struct Picture : Kit {
  Picture() {
    std::fill_n(Window(), platform::kVgaWindowBytes, kUntouched);
    pc.machine.video.palette.fill(kOldRegister);
  }
  bool Load(std::string_view gif, int x, int y) {
    return LoadGif(pc.machine, gif, x, y, message, [this] { ++colours_calls; });
  }
  // The first byte of the whole window that differs from the picture placed at
  // (x, y) over untouched memory, or "" when all agree. `rows` limits the rows compared.
  std::string WindowDiffers(const Reference& ref, int x, int y, int rows = 1 << 30) {
    for (uint32_t at = 0; at < platform::kVgaWindowBytes; ++at) {
      int ix = int(at % 320) - x, iy = int(at / 320) - y;
      bool inside = at < platform::kVgaVisibleBytes && ix >= 0 && ix < ref.width && iy >= 0 &&
                    iy < std::min(ref.height, rows);
      uint8_t want = inside ? ref.pixels[std::size_t(iy * ref.width + ix)] : kUntouched;
      if (Window()[at] != want)
        return "at " + std::to_string(at % 320) + "," + std::to_string(at / 320) + ": " +
               std::to_string(Window()[at]) + " not " + std::to_string(want);
    }
    return "";
  }
  std::string RegistersDiffer(const std::string& colours) {
    for (std::size_t i = 0; i < 768; ++i) {
      uint8_t want = i < colours.size() ? uint8_t(colours[i]) / 4 : kOldRegister;
      if (pc.machine.video.palette[i] != want)
        return "register byte " + std::to_string(i) + ": " +
               std::to_string(pc.machine.video.palette[i]) + " not " + std::to_string(want);
    }
    return "";
  }
  std::string message;
  int colours_calls = 0;
};

TEST(LoadGif, ShowsPicturesAsTheReferenceDecoderReadsThem) {
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {
      {"few_colours", 0, 0},       {"few_colours", 17, 33},
      {"few_colours", -3, -2},     {"few_colours", 300, 185},
      {"few_colours", -40, 0},     {"few_colours", 320, 0},
      {"interlaced_tall", 0, 0},   {"interlaced_tall", 317, -10},
      {"interlaced_tall", 0, -20}, {"wide", 0, 0},
      {"wide", -15, 196},
  };
  for (const Case& c : cases) {
    Reference ref(c.name);
    Picture p;
    EXPECT_TRUE(p.Load(Fixture(std::string(c.name) + ".gif"), c.x, c.y)) << p.message;
    EXPECT_EQ(p.colours_calls, 1);
    EXPECT_EQ(p.WindowDiffers(ref, c.x, c.y), "") << c.name << " at " << c.x << "," << c.y;
    EXPECT_EQ(p.RegistersDiffer(ref.colours), "") << c.name;
    EXPECT_TRUE(p.pc.machine.video.dirty);
  }
}

TEST(LoadGif, IgnoresTheSignatureAndKeepsThePaletteWithoutAColourTable) {
  Reference ref("few_colours");
  Picture damaged;
  std::string gif = Fixture("few_colours.gif");
  gif.replace(0, 6, "XYZ12!");
  ASSERT_TRUE(damaged.Load(gif, 4, 5)) << damaged.message;
  EXPECT_EQ(damaged.WindowDiffers(ref, 4, 5), "");

  Picture bare;
  ASSERT_TRUE(bare.Load(Fixture("no_colour_table.gif"), 4, 5)) << bare.message;
  EXPECT_EQ(bare.WindowDiffers(ref, 4, 5), "");
  EXPECT_EQ(bare.RegistersDiffer(""), "");
}

TEST(LoadGif, RefusesWhatItCannotShow) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"bad_screen_descriptor.gif", "Bad screen descriptor."},
      {"unknown_block.gif", "Unknown extension type."},
      {"local_colour_table.gif", "Can't handle local colormaps."},
  };
  for (const Case& c : cases) {
    Picture p;
    EXPECT_FALSE(p.Load(Fixture(c.file), 0, 0)) << c.file;
    EXPECT_EQ(p.message, c.message);
    EXPECT_EQ(p.colours_calls, 0) << c.file;
    EXPECT_EQ(p.RegistersDiffer(""), "") << c.file;
    EXPECT_EQ(std::count(p.Window(), p.Window() + 65536, kUntouched), 65536) << c.file;
  }
  // The trailer where the image should be is no image either.
  Picture p;
  std::string gif = Fixture("few_colours.gif");
  EXPECT_FALSE(p.Load(gif.substr(0, 13 + 24) + ";", 0, 0));
  EXPECT_EQ(p.message, "Unknown extension type.");
}

TEST(LoadGif, ATruncatedPictureShowsItsFirstRowsAndSaysWhy) {
  Reference ref("few_colours");
  Picture p;
  EXPECT_FALSE(p.Load(Fixture("truncated.gif"), 0, 0));
  EXPECT_EQ(p.message, kEndsTooSoon);
  EXPECT_EQ(p.RegistersDiffer(ref.colours), "");
  // The rows before the break as the whole picture has them, and nothing below.
  int shown = 0;
  while (shown <= ref.height && p.WindowDiffers(ref, 0, 0, shown) != "") ++shown;
  EXPECT_GE(shown, 5);
  EXPECT_LT(shown, ref.height);
}

// Every prefix, and every byte changed, of two pictures: an answer of one line and
// never a fault (the sanitizer build watches the memory).
TEST(LoadGif, DamagedDataNeverFaults) {
  Picture p;
  EXPECT_FALSE(p.Load("", 0, 0));
  EXPECT_EQ(p.message, kEndsTooSoon);
  for (const char* name : {"few_colours.gif", "interlaced_tall.gif"}) {
    std::string gif = Fixture(name);
    for (std::size_t n = 0; n + 1 < gif.size(); ++n) {
      p.message.clear();
      ASSERT_FALSE(p.Load(std::string_view(gif).substr(0, n), 0, 0)) << name << " " << n;
      ASSERT_EQ(p.message, kEndsTooSoon) << name << " " << n;
    }
    for (std::size_t at = 0; at < gif.size(); ++at) {
      for (uint8_t change : {0x01, 0x80, 0xFF}) {
        std::string bad = gif;
        bad[at] = char(bad[at] ^ change);
        p.message.clear();
        if (!p.Load(bad, 0, 0)) {
          ASSERT_FALSE(p.message.empty()) << name << " " << at;
          ASSERT_EQ(p.message.find('\n'), std::string::npos);
        }
      }
    }
  }
}

}  // namespace
}  // namespace common
