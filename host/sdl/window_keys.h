// The window's keyboard as the PC's: SDL's key positions as set-1 make codes, and
// what each press types besides its text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "host/host.h"

namespace host::window {

// The Scan event of a press or release; nothing for keys a PC keyboard does not have.
std::optional<InputEvent> ScanEventOf(SDL_Scancode scancode, bool down);

// What a press types apart from its text: a named key (Enter, the arrows, F1 ...),
// Ctrl+letter as codes 1-26, Ctrl+C and Ctrl+Break. Nothing for the rest.
std::optional<InputEvent> TypedBy(const SDL_Keysym& keysym);

// False when text typed with these modifiers is no character on a PC (with Ctrl or the
// left Alt held; AltGr types characters).
bool TypesText(uint16_t mod);

// True for Shift, Ctrl, Alt, the lock keys and the Windows keys: keys that type nothing.
bool IsModifier(SDL_Scancode scancode);

}  // namespace host::window
