// qmred: the Quillmark resource editor. Host options first, then the program file.
#include "platform/program_main.h"
#include "resedit/editor/editor.h"

int main(int argc, char** argv) {
  return platform::ProgramMain(argc, argv, {"qmred", "qmred (Quillmark) 1.0", resedit::RunQmred});
}
