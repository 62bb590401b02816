/*
 * Carries the two volumes between sliders and configuration: start copies stored values to the
 * sliders, and the setters store what the sliders report, limited to 0..1.
 */
#include "settings/xp_audio_settings.h"

#include <cmath>

#include "platform/core/field_codecs.h"
#include "platform/ui/widgets.h"
#include "settings/configuration_director.h"

namespace hf {

namespace {
// The finite test comes first because NaN would slip through both comparisons. NaN and either
// infinity give 1; -0.2 gives 0.
float volume(float v) { return std::isfinite(v) ? (v < 0.f ? 0.f : (v > 1.f ? 1.f : v)) : 1.f; }
}  // namespace

void XPAudioSettings::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("musicSlider", &XPAudioSettings::musicSlider).field("sfxSlider", &XPAudioSettings::sfxSlider);
  r.method("SetMusicVolume", &XPAudioSettings::SetMusicVolume).method("SetSFXVolume", &XPAudioSettings::SetSFXVolume);
}

void XPAudioSettings::start() {
  if (Slider* s = musicSlider.get()) s->setValueWithoutNotify(ConfigurationDirector::Audio::MusicVolume());
  if (Slider* s = sfxSlider.get()) s->setValueWithoutNotify(ConfigurationDirector::Audio::SFXVolume());
}

void XPAudioSettings::SetMusicVolume(float v) { ConfigurationDirector::Audio::setMusicVolume(volume(v)); }

void XPAudioSettings::SetSFXVolume(float v) { ConfigurationDirector::Audio::setSFXVolume(volume(v)); }

}  // namespace hf
