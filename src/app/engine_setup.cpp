#include "app/engine_setup.h"

#include <optional>
#include <string>
#include <vector>

#include "app/app_identity.h"
#include "app/backend_table.h"
#include "autoplay/auto_player.h"
#include "app/demo/demo_components.h"
#include "app/game_types.h"
#include "backends/ads_sim/simulated_ads.h"
#include "backends/headless/null_renderer.h"
#include "gameflow/control_bindings.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/core_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene_dump.h"
#include "platform/device/game_device.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_types.h"
#include "platform/input/script_player.h"
#include "platform/input/standard_input.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace hf {

void registerAllTypes() {
  // The registry that these calls fill is shared by the whole process, so a second run started in
  // it must not register the types again.
  static bool done = false;
  if (done) return;
  done = true;
  registerCoreTypes();
  registerUiTypes();
  registerInputTypes();
  registerAudioTypes();
  registerAnimTypes();
  registerPhysicsTypes();
  registerRenderTypes();
  registerDemoTypes();
  registerGameTypes();
  registerGameContent();
}

namespace {
constexpr double kLoadSliceSeconds = 0.008;

Platform platformNamed(const std::string& name) {
  if (name == "macos") return Platform::MacOS;
  if (name == "android") return Platform::Android;
  if (name == "ios") return Platform::IOS;
  return Platform::Desktop;
}

// The first lines of a recording: what made it, and how to play it again.
std::vector<std::string> recordingComments(const CommandLine& o) {
  std::string replay = "hornfield --headless --script THIS_FILE --seed " + std::to_string(o.seed) + " --platform " +
                       o.platform + " --ads " + o.ads;
  if (!o.scene.empty()) replay += " --scene " + o.scene;
  if (o.seconds) replay += " --seconds " + std::to_string(*o.seconds);
  return {std::string("recorded by hornfield ") + HF_VERSION + (o.headless ? ", headless" : ", in a window") +
              (o.autoplay ? ", the built-in player playing" : ""),
          "play it again: " + replay + " (a fresh --data-dir, or a copy of the one it began with)"};
}
}  // namespace

SetupResult addSystems(Engine& engine, const CommandLine& options) {
  return addSystems(engine, options, backendNamesFor(options));
}

SetupResult addSystems(Engine& engine, const CommandLine& options, const BackendNames& names) {
  bindGameServices(engine);
  Backends made;
  std::string error;
  if (!makeBackends(engine, options, names, made, error)) return {false, error};

  // Order matters: systems' hooks run in the order they were added. Window events and scripted
  // actions go in before input reads its queue, so they count in the same frame.
  if (made.display.events) engine.addSystem(std::move(made.display.events));
  auto input = std::make_unique<StandardInput>(engine);
  input->setPlatform(platformNamed(options.platform));
  std::optional<Script> script;
  if (!options.script.empty()) {
    script = loadScript(options.script, error);
    if (!script) return {false, "usage:" + error};
  }
  // A recorded run, and the replay of one, keep the wall clock to the run's own time from a known
  // start, so that the moments the store keeps come out the same.
  if (const ScriptAction* c = script ? script->clock() : nullptr)
    engine.setClock(std::make_unique<RunClock>(engine.time(), LocalTime{c->clockSeconds, c->clockOffset}));
  else if (!options.record.empty())
    engine.setClock(std::make_unique<RunClock>(engine.time(), engine.clock().now()));
  // Where frames follow the wall clock (a window), a load builds for half a frame at 60 fps in each
  // frame and starts in the frame that asks; a headless run, a recording and a replay keep the fixed
  // share per frame, so that a replay builds the same objects on the same frames.
  const bool replay = script && script->clock();
  if (!options.headless && options.record.empty() && !replay) engine.scenes().setAsyncBuildBudget(kLoadSliceSeconds);
  InputRecorder* recorder = nullptr;
  if (!options.record.empty()) {
    auto file = std::make_unique<InputRecorder>(engine);
    if (!file->open(options.record, recordingComments(options), engine.clock().now(), error)) return {false, error};
    recorder = &engine.addSystem(std::move(file));
    input->setEventTap([recorder](const InputEvent& e) { recorder->event(e); });
  }
  auto click = [&engine, recorder](const std::string& name) {
    if (recorder) recorder->click(name);
    return clickByName(engine, name);
  };
  if (script) {
    auto dump = [&engine](const std::string& file) {
      std::string why;
      if (writeSceneDump(engine, file, why)) return true;
      engine.log().warning(why);
      return false;
    };
    engine.addSystem(std::make_unique<ScriptPlayer>(engine, *input, std::move(*script), click, dump));
  }
  if (options.autoplay) {
    // The built-in player acts through the same actions as a script, after the script's own.
    engine.addSystem(std::make_unique<InputDriver>(engine, *input, std::make_unique<AutoPlayer>(engine), click));
  }
  engine.addSystem(std::move(input));
  ControlBindings::apply(engine, true);  // the player's keys and pad buttons, kept in the store
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>(engine));
  if (recorder) {
    // The pointer's clicks are kept as clicks by the object's path, which a replay clicks by name.
    ui.setPointerClickTap([recorder](Component& control) {
      if (control.is<Button>() || control.is<Toggle>()) recorder->click(control.object().path());
    });
  }
  engine.addSystem(std::move(made.physics));
  engine.addSystem(std::make_unique<TweenSystem>(engine));
  engine.addSystem(std::make_unique<AudioSystem>(engine, std::move(made.audio))).prepareClipsAhead();

  std::unique_ptr<Renderer> renderer = std::move(made.display.renderer);
  if (!renderer)
    renderer = std::make_unique<NullRenderer>(&engine.log(),
                                              Vec2(static_cast<float>(options.width), static_cast<float>(options.height)),
                                              made.display.why, false);  // nothing reads what it would count
  engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(renderer)));
  made.device->setReviewPrompt(kReviewPromptTitle, kReviewPromptMessage);
  engine.addSystem(std::move(made.device));

  // The simulated ad network stands where a phone's SDK would; the game's placements are its setup.
  SimulatedAdsSettings ads;
  if (options.ads == "nofill") ads.answer = AdsFill::NoFill;
  else if (options.ads == "fail") ads.answer = AdsFill::Fail;
  else if (options.ads == "skip") ads.answer = AdsFill::Skip;
  ads.placements = {"rewardedVideo"};
  engine.addSystem(std::make_unique<SimulatedAds>(engine, std::move(ads)));
  return {};
}

}  // namespace hf
