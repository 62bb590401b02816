/*
 * Finds events and clips by name, the first of a duplicated name winning, and synthesises clips on
 * request. clip() does the real work and makeAll just calls it for each recipe. The lock covers
 * the finished clips and the names being made, not the public lists, so those must be filled
 * before several threads use the bank.
 */
#include "platform/audio/sound_bank.h"

#include "platform/audio/synth.h"

namespace hf {

const AudioEventDef* SoundBank::findEvent(std::string_view name) const {
  for (const AudioEventDef& e : events)
    if (e.name == name) return &e;
  return nullptr;
}

bool SoundBank::hasClip(std::string_view name) const {
  for (const ClipRecipe& r : clips)
    if (r.name == name) return true;
  return false;
}

std::vector<std::string> SoundBank::clipNames() const {
  std::vector<std::string> out;
  for (const ClipRecipe& r : clips) out.push_back(r.name);
  return out;
}

std::shared_ptr<const AudioClip> SoundBank::clip(std::string_view name) const {
  const ClipRecipe* recipe = nullptr;
  for (const ClipRecipe& r : clips)
    if (r.name == name) {
      recipe = &r;
      break;
    }
  if (!recipe || !recipe->make) return nullptr;
  {
    std::unique_lock<std::mutex> hold(made_->lock);
    // Another thread making it: wait for that rather than make it again.
    made_->done.wait(hold, [&] { return !made_->making.count(name); });
    // Looked up after the wait, as another thread may have stored it meanwhile. If not, the name
    // is claimed under the same lock, so two threads cannot both start on it.
    if (auto it = made_->clips.find(name); it != made_->clips.end()) return it->second;
    made_->making.insert(recipe->name);
  }
  auto made = std::make_shared<AudioClip>();  // made outside the lock: music takes a while
  made->name = recipe->name;
  made->sampleRate = synth::kRate;
  made->samples = recipe->make();
  made->loopable = recipe->loopable;
  std::shared_ptr<const AudioClip> out;
  {
    std::lock_guard<std::mutex> hold(made_->lock);
    out = made_->clips.emplace(recipe->name, std::move(made)).first->second;
    made_->making.erase(recipe->name);
  }
  made_->done.notify_all();
  return out;
}

void SoundBank::makeAll(const std::atomic<bool>& stop) const {
  for (bool loops : {true, false})
    for (const ClipRecipe& r : clips) {
      // Checked between clips only, so a recipe already running finishes first.
      if (stop) return;
      if (r.loopable == loops) clip(r.name);
    }
}

SoundBank& SoundBank::registered() {
  static SoundBank bank;
  return bank;
}

}  // namespace hf
