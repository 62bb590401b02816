// Every sound of the game by name, made by the synthesiser on first use and kept for the run (one
// shared cache of these unchanging clips, cleared by resetCache; a library keeps what it handed out):
// the music ("Track1" for the level, "MenuMusic"), the effects of the audio events ("Score",
// "TrackHit", ...) and the clips that audio sources name ("Jump", "Impact", "Heartbeat", ...).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hf {

class ClipLibrary {
 public:
  // Null for a name that is not a known sound.
  const AudioClip* get(std::string_view name);
  static bool known(std::string_view name);
  static std::vector<std::string> names();
  // Forgets the shared cache (the clips a library already holds stay valid).
  static void resetCache();

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> held_;
};

}  // namespace hf
