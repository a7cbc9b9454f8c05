/*
 * Plays music strings on the simulated speaker of a World and checks the tones it recorded: start,
 * frequency and sounding length. Now reads the machine's run clock, which gives the base for start
 * times and shows whether a call waited. Other tests cover settings that last between calls,
 * background play and strings that must end the run.
 */
#include "interp/media/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "interp/expr/variable_store.h"
#include "platform/process_end.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

double Now(testing::World& w) {
  return platform::clock::RunSeconds(w.pc.machine);
}

TEST(Music, PitchesLengthsTempoAndStyle) {
  struct Case {
    const char* music;
    const char* tones;  // relative to the first tone's start
  };
  // Each entry reads start:frequency:length, with times in milliseconds. At T120 a quarter note
  // takes 500 ms and by default sounds for 7/8 of it, 437.5 rounded to 438; ML sounds the full
  // length and MS 3/4. Rests such as N0 and P8 record no tone but move the next start.
  const Case cases[] = {
      {"T120 L4 O2 A A", "0:440:438 500:440:438 "},
      {"O2 A4. A8", "0:440:656 750:440:219 "},
      {"ML O2 A2", "0:440:1000 "},
      {"MS O3 C", "0:523:375 "},
      {"O4 C C# D- B- E", "0:1047:438 500:1109:438 1000:1109:438 1500:1865:438 2000:1319:438 "},
      {"N34 N0 N37", "0:440:438 1000:523:438 "},
      {"O0 C O6 B", "0:65:438 500:7902:438 "},
      {"O3 < A > > A", "0:440:438 500:1760:438 "},
      {"T240 L8 C P8 C", "0:1047:109 250:1047:109 "},
      {"O2 A16 A64", "0:440:109 125:440:27 "},
      {"c;d,e", "0:1047:438 500:1175:438 1000:1319:438 "},
  };
  for (const Case& c : cases) {
    testing::World w;
    w.pc.machine.speaker.played.clear();
    double t0 = Now(w);
    PlayMusic(w.in, c.music);
    std::ostringstream out;
    for (const auto& t : w.pc.machine.speaker.played) {
      out << std::lround((t.start - t0) * 1000) << ':' << t.frequency_hz << ':'
          << std::lround(t.seconds * 1000) << ' ';
    }
    EXPECT_EQ(out.str(), c.tones) << c.music;
  }
}

TEST(Music, StateCarriesOverAndVariablesServe) {
  testing::World w;
  PlayMusic(w.in, "O2 L8 T60 MS");
  EXPECT_EQ(w.in.music.octave, 2);
  SetNumericVariable(w.in, "OCT", 3);
  SetStringVariable(w.in, "TUNE$", "C D");
  w.pc.machine.speaker.played.clear();
  PlayMusic(w.in, "O=OCT; XTUNE$; E");
  // Two tones come from TUNE$ through X and the third is the E after it; 523 and 659 Hz show that
  // the octave from OCT holds for both.
  ASSERT_EQ(w.pc.machine.speaker.played.size(), 3u);
  EXPECT_EQ(w.pc.machine.speaker.played[0].frequency_hz, 523);
  EXPECT_EQ(w.pc.machine.speaker.played[2].frequency_hz, 659);
  EXPECT_NEAR(w.pc.machine.speaker.played[0].seconds, 0.375, 1e-9);  // L8 at T60, staccato
}

TEST(Music, BackgroundMusicIsQueued) {
  testing::World w;
  double t0 = Now(w);
  PlayMusic(w.in, "MB L4 O2 A B");
  EXPECT_LT(Now(w) - t0, 0.01);  // the program goes on at once
  ASSERT_EQ(w.pc.machine.speaker.played.size(), 2u);
  EXPECT_NEAR(w.pc.machine.speaker.played[1].start - w.pc.machine.speaker.played[0].start, 0.5,
              1e-9);
  PlayMusic(w.in, "MF C");  // waits for the queue, then plays
  // The two queued quarter notes take 0.5 s each, so the foreground C cannot finish before 1.0 s.
  EXPECT_GE(Now(w) - t0, 1.0);
}

TEST(Music, MalformedStringsAreFaults) {
  // Several entries lie one step past a value accepted above, such as O7 after O6 and A65 after
  // A64. E# and C- are refused although C# and D- are valid.
  for (const char* bad : {"H", "O7", "L0", "L65", "T20", "E#", "C-", "N85", "MZ", "P", "P0.", "X",
                          "XNONE$;", "A65", "1"}) {
    testing::World w;
    EXPECT_THROW(PlayMusic(w.in, bad), platform::ProcessEnd) << bad;
    EXPECT_NE(w.pc.stream.find("SOUND SPEAKER"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace interp
