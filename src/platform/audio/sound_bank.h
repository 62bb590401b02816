// The sounds a game has: its named audio events (which clip each plays, on which bus, how loud,
// whether it loops, how many may sound at once) and the recipes that synthesise its clips (synth.h).
// The engine has none of its own: a game registers its bank once at start-up (SoundBank::registered()),
// or hands one to the audio system it makes.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_clip.h"

namespace hf {

struct AudioEventDef {
  std::string name;
  std::string clip;
  AudioBus bus = AudioBus::Effects;
  float volume = 1.f;
  bool loop = false;
  int maxVoices = 4;  // a new one beyond that replaces the oldest
};

struct ClipRecipe {
  std::string name;
  std::function<std::vector<float>()> make;  // mono samples at synth::kRate
  bool loopable = false;                     // made to join up end to start (music, footsteps)
};

class SoundBank {
 public:
  std::vector<AudioEventDef> events;
  std::vector<ClipRecipe> clips;
  // The clip a press of a ui button or toggle plays, once, on the effects bus at `uiPressVolume`
  // (so the effects setting sets how loud it is); empty: presses make no sound.
  std::string uiPressClip;
  float uiPressVolume = 1.f;

  // Null for a name the bank does not have; names are exact.
  const AudioEventDef* findEvent(std::string_view name) const;
  bool hasClip(std::string_view name) const;
  std::vector<std::string> clipNames() const;
  // The clip of that name, synthesised on first use and kept while any copy of the bank lives (copies
  // share what they made, so a clip is made once a run); null for a name the bank does not have.
  std::shared_ptr<const AudioClip> clip(std::string_view name) const;
  // Makes every clip not made yet, loops (music) first, until `stop` is set: for a worker thread that
  // gets the long clips ready before they are first played. A clip being made by one thread is waited
  // for by another that asks for it, never made twice.
  void makeAll(const std::atomic<bool>& stop) const;

  // The bank the game registered (empty until it does): what an AudioSystem made without one uses.
  static SoundBank& registered();

 private:
  struct Made {
    std::mutex lock;
    std::condition_variable done;  // a clip being made is ready
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> making;
  };
  std::shared_ptr<Made> made_ = std::make_shared<Made>();
};

}  // namespace hf
