#include "resedit/sprite/picture_palette.h"

#include <string>

#include "common/cp437.h"
#include "common/graphics_kit.h"
#include "platform/dos.h"
#include "resedit/sprite/sprite_screen.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"

namespace resedit::sprite {
namespace {

constexpr int kNameWidth = 30;  // what fits after the prompt on the 40 columns of mode 13h
constexpr int kPromptColour = 7;

std::string AskFileName(ui::Console& c) {
  int foreground = c.foreground, background = c.background;
  ui::SetColours(c, kPromptColour, 0);
  ui::Locate(c, 1, 1);
  std::string name(common::Trim(ui::InputField(c, "file: ", kNameWidth, "")));
  ui::SetColours(c, foreground, background);
  return name;
}

}  // namespace

void LoadPicturePalette(ui::Console& c) {
  std::string name = AskFileName(c);
  if (name.find('.') == std::string::npos && !name.empty()) name += ".gif";
  platform::dos::File file;
  std::string picture;
  if (name.empty() || !file.OpenRead(name) || !file.ReadAll(picture)) return ui::Beep(c);
  file.Close();
  std::string message;
  // The kit sets mode 13h itself (clearing the screen) once the picture proves to be one.
  auto set_mode = [&c] { common::SetGraphicsMode(c.machine); };
  if (!common::LoadGif(c.machine, picture, 0, 0, message, set_mode)) EndWithMessage(c, message);
}

}  // namespace resedit::sprite
