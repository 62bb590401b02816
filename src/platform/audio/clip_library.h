// The clips an audio system has handed out, by name, from its sound bank (which synthesises each on
// first use). Pointers it returns stay valid for the library's life.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_bank.h"

namespace hf {

class ClipLibrary {
 public:
  explicit ClipLibrary(const SoundBank& bank = SoundBank::registered()) : bank_(&bank) {}

  // Null for a name the bank does not have.
  const AudioClip* get(std::string_view name);
  const SoundBank& bank() const { return *bank_; }

 private:
  const SoundBank* bank_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> held_;
};

}  // namespace hf
