// Input decided by a program rather than read from a file: a built-in player, a demo mode. Each frame,
// before input reads its queue, the driver asks its policy for the actions of that moment and plays
// them exactly as a script's lines are played (script_player.h): clicks by name, presses, releases,
// axis values and keys. A policy may look at the scene to decide but acts only through those actions,
// so it can do nothing a player with a script could not, and a seeded headless run replays exactly.
// The engine knows no policy; the game brings its own.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/script_player.h"

namespace hf {

class InputPolicy {
 public:
  virtual ~InputPolicy() = default;
  // What a log line calls the policy's actions that found nothing to do ("Autoplay").
  virtual std::string name() const = 0;
  // Appends the actions to play now. Called once a frame, first thing; the scene is as the last
  // frame left it. (The `t` of an action is not read.)
  virtual void decide(std::vector<ScriptAction>& out) = 0;
};

class InputDriver : public EngineSystem {
 public:
  // As for the script player: add it before the input system, so its actions count in that frame.
  InputDriver(Engine& engine, InputSystem& input, std::unique_ptr<InputPolicy> policy, ActionPlayer::ClickFn click,
              ActionPlayer::DumpFn dump = {});

  void beginFrame() override;
  InputPolicy& policy() { return *policy_; }
  // How many actions the policy has played so far.
  std::size_t played() const { return played_; }

 private:
  std::unique_ptr<InputPolicy> policy_;
  ActionPlayer actions_;
  std::vector<ScriptAction> due_;
  std::size_t played_ = 0;
};

}  // namespace hf
