// The page's side of these calls is the `page` object it hands the module
// (web/quillmark.js); under node there is none and no call but PageAttached is made.
#include "host/web/page_bridge.h"

#include <emscripten.h>

namespace host::web {
namespace {

// clang-format off
EM_JS(int, qm_page_attached, (), { return Module.page ? 1 : 0; });

// Fills `fields` (kind, x, y, button, down, flags) and the two strings; 0 when empty.
EM_JS(int, qm_page_take_event, (int* fields, char* code, int code_size, char* key, int key_size), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  const flags = (e.ctrl ? 1 : 0) | (e.leftAlt ? 2 : 0) | (e.altGr ? 4 : 0) | (e.numLock ? 8 : 0);
  HEAP32.set([e.kind, e.x | 0, e.y | 0, e.button | 0, e.down ? 1 : 0, flags], fields >> 2);
  stringToUTF8(e.code || "", code, code_size);
  stringToUTF8(e.key || "", key, key_size);
  return e.kind;
});

EM_ASYNC_JS(void, qm_page_wait, (double ms), { await Module.page.wait(ms); });

EM_JS(void, qm_page_draw, (const uint8_t* rgba, int x0, int y0, int x1, int y1), {
  Module.page.draw(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4), x0, y0, x1, y1);
});

EM_JS(void, qm_page_run_ended, (), { Module.page.runEnded(); });

EM_JS(void, qm_page_tone, (int frequency_hz), { Module.page.tone(frequency_hz); });

EM_JS(void, qm_page_play_wav, (const uint8_t* bytes, int size), {
  Module.page.playWav(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

}  // namespace

bool PageAttached() {
  return qm_page_attached() != 0;
}

PageEvent TakePageEvent() {
  int fields[6] = {};
  char code[32] = {}, key[32] = {};
  PageEvent event;
  if (qm_page_take_event(fields, code, sizeof code, key, sizeof key) == 0) return event;
  event.kind = PageEvent::Kind(fields[0]);
  event.x = fields[1];
  event.y = fields[2];
  event.button = fields[3];
  event.down = fields[4] != 0;
  int flags = fields[5];
  event.ctrl = flags & 1;
  event.left_alt = flags & 2;
  event.alt_gr = flags & 4;
  event.num_lock = flags & 8;
  event.code = code;
  event.key = key;
  return event;
}

void WaitForPage(double ms) {
  qm_page_wait(ms);
}

void DrawCanvas(const uint8_t* rgba, int x0, int y0, int x1, int y1) {
  qm_page_draw(rgba, x0, y0, x1, y1);
}

void PageRunEnded() {
  qm_page_run_ended();
}

void PageTone(int frequency_hz) {
  qm_page_tone(frequency_hz);
}

void PagePlayWav(const uint8_t* bytes, int size) {
  qm_page_play_wav(bytes, size);
}

}  // namespace host::web
