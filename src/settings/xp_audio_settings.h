// The sound sliders of the settings panel: music and effects volumes, kept by the configuration
// store under "Audio.MusicVolume" and "Audio.SFXVolume". The mixer follows those keys at the end of
// every frame, so a slider is heard at once, and after a restart.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Slider;

class XPAudioSettings : public Component {
  HF_COMPONENT(XPAudioSettings, Component)
 public:
  static void reflect(Reflector& r);

  Ref<Slider> musicSlider;  // their value-changed events are bound to the setters below
  Ref<Slider> sfxSlider;

  void SetMusicVolume(float v);
  void SetSFXVolume(float v);
  // The sliders show the stored volumes (the defaults, stored, on a first run).
  void start() override;
};

}  // namespace hf
