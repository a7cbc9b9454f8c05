// SDL scancodes are USB usages, the positions the shared table is keyed by.
#include "host/sdl/window_keys.h"

#include "host/pc_keys.h"

namespace host::window {

std::optional<InputEvent> ScanEventOf(SDL_Scancode scancode, bool down) {
  return keys::ScanEventOf(int(scancode), down);
}

std::optional<InputEvent> TypedBy(const SDL_Keysym& keysym) {
  keys::Press press;
  press.usage = int(keysym.scancode);
  // Takes the letter from the keysym, which follows the keyboard layout, and not from the position
  // in usage; outside a to z, press.letter keeps its default.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) press.letter = char32_t(keysym.sym);
  press.ctrl = keysym.mod & KMOD_CTRL;
  press.alt = keysym.mod & KMOD_ALT;
  press.num_lock = keysym.mod & KMOD_NUM;
  press.pause = keysym.sym == SDLK_PAUSE;
  return keys::TypedBy(press);
}

bool TypesText(uint16_t mod) {
  // Left and right Alt are passed apart because the right one, like KMOD_MODE, acts as AltGr and
  // can type characters.
  return keys::TypesText(mod & KMOD_CTRL, mod & KMOD_LALT, mod & (KMOD_RALT | KMOD_MODE));
}

bool IsModifier(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_MODE || keys::IsModifier(int(scancode));
}

}  // namespace host::window
