/*
 * Turns backend names into the objects a run is built on. The options decide the names in
 * backendNamesFor; makeBackends then looks each name up in its service's constant table and calls
 * the maker function stored beside it. The tables share Choice, pick and namesOf, so a new row can
 * at once be selected, is listed by backendChoices and appears in the error for an unknown name.
 */
#include "app/backend_table.h"

#include "app/display_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/null_physics.h"
#include "backends/headless/null_renderer.h"
#include "backends/headless/recording_device.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_device.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/render/renderer.h"

namespace hf {

namespace {

// One table row. T is whatever the maker hands back, a DisplayParts or a unique_ptr; the maker is
// a plain function pointer, so it gets all it needs from its two arguments.
template <class T>
struct Choice {
  std::string_view name;
  T (*make)(Engine&, const CommandLine&);
};

template <class T, class Made>
std::unique_ptr<T> make(Engine&, const CommandLine&) {
  return std::make_unique<Made>();
}
template <class T, class Made>
std::unique_ptr<T> makeFor(Engine& e, const CommandLine&) {
  return std::make_unique<Made>(e);
}
DisplayParts window(Engine& e, const CommandLine& o) { return openDisplayFor(e, o, false); }
DisplayParts offscreen(Engine& e, const CommandLine& o) { return openDisplayFor(e, o, true); }
// Both pointers stay null and the reason keeps its default text; makeBackends accepts that, since
// it insists on a renderer for "window" alone.
DisplayParts noDisplay(Engine&, const CommandLine&) { return {}; }
// Nothing shown, but every frame built as for a window and handed to a renderer that skips only the
// drawing itself: what benches time as a frame.
DisplayParts framesOnly(Engine& e, const CommandLine& o) {
  DisplayParts d;
  d.why = "the run builds its frames but draws none";
  d.renderer = std::make_unique<NullRenderer>(&e.log(), Vec2(static_cast<float>(o.width), static_cast<float>(o.height)),
                                              d.why, true);
  return d;
}
std::unique_ptr<PhysicsSystem> bullet(Engine& e, const CommandLine&) { return makeBulletPhysics(e); }
std::unique_ptr<PhysicsSystem> nullPhysics(Engine& e, const CommandLine&) { return makeNullPhysics(e); }

// One line per backend.
const Choice<DisplayParts> kDisplays[] = {{"window", window}, {"offscreen", offscreen}, {"none", noDisplay},
                                            {"frames", framesOnly}};
const Choice<std::unique_ptr<AudioOutput>> kAudio[] = {
    {"sdl", make<AudioOutput, SdlAudioOutput>},
    {"null", make<AudioOutput, NullAudioOutput>},
};
const Choice<std::unique_ptr<GameDevice>> kDevices[] = {
    {"sdl", makeFor<GameDevice, SdlDevice>},
    {"recording", makeFor<GameDevice, RecordingDevice>},
};
const Choice<std::unique_ptr<PhysicsSystem>> kPhysics[] = {{"bullet", bullet}, {"null", nullPhysics}};

// Writes out only when a row matches. The names passed over gather in known, which is complete
// once no row has matched: audio "foo" gives the list (sdl, null).
template <class T, std::size_t N>
bool pick(const Choice<T> (&table)[N], const char* service, const std::string& name, Engine& engine,
          const CommandLine& options, T& out, std::string& error) {
  std::string known;
  for (const Choice<T>& c : table) {
    if (c.name == name) {
      out = c.make(engine, options);
      return true;
    }
    known += (known.empty() ? "" : ", ") + std::string(c.name);
  }
  error = std::string("there is no ") + service + " backend named \"" + name + "\" (" + known + ")";
  return false;
}

template <class T, std::size_t N>
std::vector<std::string> namesOf(const Choice<T> (&table)[N]) {
  std::vector<std::string> out;
  for (const Choice<T>& c : table) out.emplace_back(c.name);
  return out;
}

}  // namespace

// Defined here because the header only forward-declares the backend classes, and a unique_ptr
// needs the complete type to delete its object.
Backends::Backends() = default;
Backends::~Backends() = default;
Backends::Backends(Backends&&) noexcept = default;

BackendNames backendNamesFor(const CommandLine& o) {
  BackendNames n;
  // Physics keeps its default, so a headless run still simulates with "bullet".
  if (o.headless) {
    // No window and no sound card; drawing off-screen only when a screenshot is asked for.
    n.display = o.screenshot.empty() ? "none" : "offscreen";
    n.audio = "null";
    n.device = "recording";
  }
  return n;
}

bool makeBackends(Engine& engine, const CommandLine& options, const BackendNames& names, Backends& out,
                  std::string& error) {
  if (!pick(kDisplays, "display", names.display, engine, options, out.display, error)) return false;
  // An "offscreen" display without a renderer is no error here: its reason travels on in
  // out.display.why.
  if (names.display == "window" && !out.display.renderer) {
    error = "cannot open the game window: " + out.display.why;
    return false;
  }
  // Stops at the first failure, so error keeps that service's message while out may already hold
  // the parts made before it.
  return pick(kAudio, "audio", names.audio, engine, options, out.audio, error) &&
         pick(kDevices, "device", names.device, engine, options, out.device, error) &&
         pick(kPhysics, "physics", names.physics, engine, options, out.physics, error);
}

std::vector<std::string> backendChoices(std::string_view service) {
  if (service == "display") return namesOf(kDisplays);
  if (service == "audio") return namesOf(kAudio);
  if (service == "device") return namesOf(kDevices);
  if (service == "physics") return namesOf(kPhysics);
  return {};
}

}  // namespace hf
