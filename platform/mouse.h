// The mouse driver, functions 0 to 3, in the driver's coordinates
// (x 0-639, y 0-199 in both modes the system uses).
#pragma once

namespace platform {

struct Machine;

struct MouseState {
  int x = 320, y = 100;
  bool left = false, right = false;
  int hide_count = 1;  // the pointer shows while this is 0
};

namespace mouse {

struct Status {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right
};

void Reset(Machine& m);   // function 0
void Show(Machine& m);    // function 1
void Hide(Machine& m);    // function 2
Status Query(Machine& m); // function 3: takes pending mouse input first
bool Shown(const Machine& m);

}  // namespace mouse
}  // namespace platform
