// The game in a web page: the same setup and frame step as the desktop, driven by the browser's frame
// callback instead of a blocking loop (a page must return to the browser after every frame). The
// store's folder is kept in IndexedDB (page_pre.js mounts and loads it); every save ends by
// writing it back there.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/file_pref_store.h"
#include "platform/ui/ui_system.h"

namespace {

std::unique_ptr<hf::AppRun> gRun;
// The page holds the game while a phone is held upright: no frames, and the app paused as when it
// goes to the background (a level shows its pause panel).
bool gHeld = false;

// Tells the page that the game ended (or could not start), with its exit status.
EM_JS(void, tellPageEnded, (int status), { if (Module.hfEnded) Module.hfEnded(status); });
// Writes the store's folder to the browser's storage (page_pre.js).
EM_JS(void, syncStoreFolder, (), { Module.hfSyncStore(); });
// Whether the page asked for a hold before the game started.
EM_JS(int, pageHoldsGame, (), { return Module.hfHeld ? 1 : 0; });

void hold(bool held) {
  gHeld = held;
  if (gRun) gRun->engine().setAppPaused(held);
}

// requestAnimationFrame comes at the screen's rate; a frame that comes this much early still runs,
// so 30 frames a second on a 60 Hz screen is every other one, not one in three.
constexpr double kEarlySlack = 0.004;

void onFrame() {
  if (!gRun->running()) {
    const int status = gRun->finish();
    emscripten_cancel_main_loop();
    tellPageEnded(status);
    return;
  }
  if (gHeld) return;
  const double now = emscripten_get_now() / 1000.0;
  if (now + kEarlySlack < gRun->nextFrameDue()) return;
  gRun->frame(now);
}

}  // namespace

extern "C" {

// "x,y" of a named control's centre in the page's CSS pixels from the canvas' corner, or "" when
// there is none; for tests that press buttons as a player would.
EMSCRIPTEN_KEEPALIVE const char* hf_control_center(const char* name) {
  static std::string out;
  out.clear();
  if (!gRun) return out.c_str();
  if (auto at = hf::controlScreenCenter(gRun->engine(), name)) {
    // The UI's pixels are the canvas' own (the screen's, devicePixelRatio to a CSS pixel).
    double cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    const double sx = width > 0 ? cssWidth / width : 1, sy = height > 0 ? cssHeight / height : 1;
    out = std::to_string(at->x * sx) + "," + std::to_string(at->y * sy);
  }
  return out.c_str();
}

// Holds the game (1) or lets it go on (0); the page's answer to a phone turned upright and back.
EMSCRIPTEN_KEEPALIVE void hf_hold(int held) { hold(held != 0); }

// The named input axis as the game reads it this frame (0 when there is no input), for tests that
// steer with keys, a pad or the on-screen joystick.
EMSCRIPTEN_KEEPALIVE float hf_axis(const char* name) {
  const hf::InputSystem* input = gRun ? gRun->engine().system<hf::InputSystem>() : nullptr;
  return input ? input->getAxis(name) : 0.f;
}

// How long the frames so far took: AppRun::FrameTimes::summary(); for measuring the page.
EMSCRIPTEN_KEEPALIVE const char* hf_frame_times() {
  static std::string out;
  out = gRun ? gRun->frameTimes().summary() : std::string();
  return out.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  int status = 0;
  gRun = hf::AppRun::start(std::vector<std::string>(argv + 1, argv + argc), status);
  if (!gRun) {
    tellPageEnded(status);
    return status;
  }
  if (auto* store = dynamic_cast<hf::FilePrefStore*>(&gRun->engine().prefs())) {
    store->setSaveStepHook([](hf::FilePrefStore::SaveStep step) {
      if (step == hf::FilePrefStore::SaveStep::SyncedFolder) syncStoreFolder();
    });
  }
  if (pageHoldsGame()) hold(true);
  // 0: at the browser's frame rate; the frame step itself holds the game's target rate.
  emscripten_set_main_loop(onFrame, 0, false);
  return 0;
}
