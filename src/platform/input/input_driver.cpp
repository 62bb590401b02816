/*
 * Lets go of the keys tapped in the frame before, then collects the policy's actions and plays
 * them in the order given. The release comes first, so a key tapped again now goes up before it
 * goes down. due_ is emptied each time because decide() appends to it.
 */
#include "platform/input/input_driver.h"

namespace hf {

InputDriver::InputDriver(Engine& engine, InputSystem& input, std::unique_ptr<InputPolicy> policy,
                         ActionPlayer::ClickFn click, ActionPlayer::DumpFn dump)
    : policy_(std::move(policy)), actions_(engine, input, std::move(click), std::move(dump)) {}

void InputDriver::beginFrame() {
  actions_.releaseKeys();
  due_.clear();
  policy_->decide(due_);
  const std::string source = due_.empty() ? std::string() : policy_->name();
  for (const ScriptAction& a : due_) actions_.play(a, source);
  played_ += due_.size();
}

}  // namespace hf
