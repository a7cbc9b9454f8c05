// What the music strings of SOUND SPEAKER leave for the next one (music.h plays them).
#pragma once

namespace interp {

// What carries over from one music string to the next.
struct MusicState {
  enum class Style { Normal, Legato, Staccato };
  int octave = 4;
  int length = 4;
  int tempo = 120;
  Style style = Style::Normal;
  bool background = false;
};

}  // namespace interp
