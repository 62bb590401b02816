#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace hf {

namespace {
// Indexed by the AudioBus value, like busVolume and lastPref, so the order must match that enum.
constexpr const char* kPrefKeys[2] = {"Audio.MusicVolume", "Audio.SFXVolume"};
constexpr float kSceneFade = 0.25f;  // sounds of a scene that is left fade out this fast

int busIndex(AudioBus b) { return static_cast<int>(b); }
}  // namespace

struct AudioSystem::State {
  explicit State(const SoundBank& bank) : clips(bank) {}
  ClipLibrary clips;
  Mixer mixer{kSampleRate};
  struct EventVoice {
    std::string event;
    VoiceId id;
  };
  std::vector<EventVoice> eventVoices;  // oldest first
  struct SourceVoice {
    Ref<AudioSource> source;
    VoiceId id;
  };
  std::vector<SourceVoice> sourceVoices;
  Ref<AudioListener> listener;
  std::set<std::string, std::less<>> warned;
  float busVolume[2] = {1.f, 1.f};
  std::optional<float> lastPref[2];
  bool outputOpen = false;
  double pendingFrames = 0;
  std::vector<float> buffer;
  // Looping music of the scene that was left: it plays on until the next scene has started, which
  // takes it over by playing the same event; whatever it does not take then fades out.
  std::vector<VoiceId> carried;
  int carryFrames = 0;
  bool isCarried(VoiceId id) const { return std::find(carried.begin(), carried.end(), id) != carried.end(); }

  void prune() {
    std::erase_if(eventVoices, [&](const EventVoice& v) { return !mixer.alive(v.id); });
    std::erase_if(sourceVoices, [&](const SourceVoice& v) { return !mixer.alive(v.id); });
  }
};

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output)
    : AudioSystem(engine, std::move(output), SoundBank::registered()) {}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output, const SoundBank& sounds)
    : engine_(engine), output_(std::move(output)), state_(std::make_unique<State>(sounds)) {
  // A failed open keeps the output object but leaves outputOpen false, which silent() and the
  // later device calls test. A null output is silent too, without a warning.
  state_->outputOpen = output_ && output_->open(kSampleRate, kChannels);
  if (output_ && !state_->outputOpen) {
    const std::string why = output_->failureReason();
    engine_.log().warning("Audio: no sound device could be opened" + (why.empty() ? "" : " (" + why + ")") +
                          "; the game runs silent");
  }
  followPrefs();
}

AudioSystem::~AudioSystem() {
  stopPreparing_ = true;  // the worker stops after the clip it is making
  // The thread uses the bank and stopPreparing_, and destroying a std::thread that is still
  // joinable ends the program.
  if (preparer_.joinable()) preparer_.join();
  if (output_ && state_->outputOpen) output_->close();
}

void AudioSystem::prepareClipsAhead() { prepareAhead_ = true; }

void AudioSystem::startPreparing() {
  // Cleared first, so endFrame tries this once even when no thread can be started.
  prepareAhead_ = false;
  if (preparer_.joinable()) return;
  const SoundBank& bank = state_->clips.bank();
  try {
    // The worker gets the bank and not the ClipLibrary, whose map has no lock and stays with the
    // main thread.
    preparer_ = std::thread([&bank, this] { bank.makeAll(stopPreparing_); });
  } catch (const std::system_error&) {
    // No threads here (a web build without them): clips are made when first asked for.
  }
}

ClipLibrary& AudioSystem::clips() { return state_->clips; }
const Mixer& AudioSystem::mixer() const { return state_->mixer; }

bool AudioSystem::silent() const { return !state_->outputOpen || !output_->wantsSamples(); }

const AudioClip* AudioSystem::clipOrWarn(std::string_view name) {
  if (const AudioClip* c = state_->clips.get(name)) return c;
  // insert tells whether the name is new, so a name is logged once; events and clips share the
  // set.
  if (state_->warned.insert(std::string(name)).second)
    engine_.log().warning("Audio: no sound named \"" + std::string(name) + "\"");
  return nullptr;
}

// ---- events ---------------------------------------------------------------------------------

void AudioSystem::play(std::string_view event, float volume, float delay, float startTime) {
  const AudioEventDef* def = state_->clips.bank().findEvent(event);
  if (!def) {
    if (state_->warned.insert(std::string(event)).second)
      engine_.log().warning("Audio: no audio event named \"" + std::string(event) + "\"");
    return;
  }
  const AudioClip* clip = clipOrWarn(def->clip);
  if (!clip) return;
  state_->prune();
  // The music the scene before played goes on where it was.
  for (const auto& v : state_->eventVoices) {
    if (v.event != event || !state_->isCarried(v.id)) continue;
    std::erase(state_->carried, v.id);
    if (VoiceState* voice = state_->mixer.find(v.id)) voice->params.volume = std::max(0.f, volume) * def->volume;
    played_.push_back(std::string(event));
    return;
  }
  // Beyond the event's limit the oldest of its voices makes room.
  int count = 0;
  for (const auto& v : state_->eventVoices) count += v.event == event ? 1 : 0;
  for (auto it = state_->eventVoices.begin(); count >= def->maxVoices && it != state_->eventVoices.end();) {
    if (it->event == event) {
      state_->mixer.stop(it->id, 0.02f);
      it = state_->eventVoices.erase(it);
      --count;
    } else {
      ++it;
    }
  }
  VoiceParams params;
  params.clip = clip;
  params.bus = def->bus;
  params.volume = std::max(0.f, volume) * def->volume;
  params.loop = def->loop;
  params.delay = delay;
  params.startTime = startTime;
  if (VoiceId id = state_->mixer.start(params)) state_->eventVoices.push_back({std::string(event), id});
  // Trimmed by halves, so that keeping the last ones costs nothing per event.
  if (played_.size() >= 2 * kPlayedKept) played_.erase(played_.begin(), played_.end() - kPlayedKept);
  played_.push_back(std::string(event));
}

void AudioSystem::stop(std::string_view event, float fadeOutSeconds) {
  // Music carried over from a scene that is gone is the next scene's to take or leave.
  for (const auto& v : state_->eventVoices)
    if (v.event == event && !state_->isCarried(v.id)) state_->mixer.stop(v.id, fadeOutSeconds);
  state_->prune();
}

bool AudioSystem::isPlaying(std::string_view event) const {
  for (const auto& v : state_->eventVoices)
    if (v.event == event && !state_->isCarried(v.id) && state_->mixer.playing(v.id)) return true;
  return false;
}

std::vector<VoiceState> AudioSystem::eventVoices(std::string_view event) const {
  std::vector<VoiceState> out;
  for (const auto& v : state_->eventVoices)
    if (v.event == event)
      if (const VoiceState* s = state_->mixer.find(v.id)) out.push_back(*s);
  return out;
}

void AudioSystem::playClipAtPoint(std::string_view clip, const Vec3& position, float volume) {
  Vec3 at, right;
  SpatialMix m;
  // Without a listener the mix keeps its defaults, full gain and centred. The place is judged
  // once, at the start; the voice doesn't follow later movement.
  if (listenerPose(at, right)) m = spatialize(at, right, position);
  if (m.gain <= 0.f) return;
  playOneShot(clip, AudioBus::Effects, volume * m.gain, 1.f, m.pan);
}

void AudioSystem::playUiPress() {
  const SoundBank& bank = state_->clips.bank();
  if (!bank.uiPressClip.empty()) playOneShot(bank.uiPressClip, AudioBus::Effects, bank.uiPressVolume);
}

// ---- sources --------------------------------------------------------------------------------

VoiceId AudioSystem::startSource(AudioSource& source, float delay) {
  if (source.clip.empty()) return 0;
  const AudioClip* clip = clipOrWarn(source.clip);
  if (!clip) return 0;
  VoiceParams params;
  params.clip = clip;
  params.bus = source.music ? AudioBus::Music : AudioBus::Effects;
  params.volume = std::max(0.f, source.volume);
  params.pitch = source.pitch;
  params.loop = source.loop;
  params.delay = delay;
  Vec3 at, right;
  // Placed here already, so the first mixed block is right before syncSources runs. A source out
  // of range still gets a voice at zero volume, because it may come nearer while playing.
  if (source.spatial && listenerPose(at, right)) {
    const SpatialMix m = spatialize(at, right, source.transform().position());
    params.volume *= m.gain;
    params.pan = m.pan;
  }
  const VoiceId id = state_->mixer.start(params);
  if (id) state_->sourceVoices.push_back({&source, id});
  return id;
}

// The voice goes into neither list, so event limits and syncSources leave it alone; the returned
// number is the caller's one handle on it.
VoiceId AudioSystem::playOneShot(std::string_view clip, AudioBus bus, float volume, float pitch, float pan) {
  const AudioClip* c = clipOrWarn(clip);
  if (!c) return 0;
  VoiceParams params;
  params.clip = c;
  params.bus = bus;
  params.volume = std::max(0.f, volume);
  params.pitch = pitch;
  params.pan = pan;
  return state_->mixer.start(params);
}

void AudioSystem::stopVoice(VoiceId id, float fadeOutSeconds) { state_->mixer.stop(id, fadeOutSeconds); }

bool AudioSystem::voicePlaying(VoiceId id) const { return state_->mixer.playing(id); }

void AudioSystem::setListener(AudioListener* listener) { state_->listener = listener; }

void AudioSystem::clearListener(const AudioListener* listener) {
  // If another listener has taken over since, disabling the older one must not remove the newer.
  if (state_->listener.get() == listener) state_->listener = nullptr;
}

bool AudioSystem::listenerPose(Vec3& position, Vec3& right) const {
  // An enabled listener wins over the tagged object. With neither, the result is false and the
  // outputs are left unset.
  SceneObject* ears = state_->listener ? &state_->listener->object() : nullptr;
  if (!ears) ears = engine_.findWithTag("MainCamera");
  if (!ears) return false;
  position = ears->transform().position();
  right = ears->transform().right();
  return true;
}

// Live changes of a playing source: volume, pitch and, for placed ones, where it is.
void AudioSystem::syncSources() {
  Vec3 at, right;
  const bool hasListener = listenerPose(at, right);
  for (auto& sv : state_->sourceVoices) {
    VoiceState* v = state_->mixer.find(sv.id);
    if (!v) continue;
    AudioSource* s = sv.source.get();
    // The source is gone or has moved on to another voice, so this one is an orphan. A fade
    // already running is left to finish rather than started again.
    if (!s || s->voice() != sv.id) {
      if (!v->fading()) state_->mixer.stop(sv.id, 0.01f);
      continue;
    }
    // Computed afresh from the source each time, so the distance gain below doesn't pile up from
    // frame to frame. Clip, loop and bus are not reread; they take effect at the next play.
    v->params.volume = std::max(0.f, s->volume);
    v->params.pitch = std::clamp(std::isfinite(s->pitch) ? s->pitch : 1.f, 0.05f, 8.f);
    // Centres a source whose spatial flag was switched off while it played.
    v->params.pan = 0.f;
    if (s->spatial && hasListener) {
      const SpatialMix m = spatialize(at, right, s->transform().position());
      v->params.volume *= m.gain;
      v->params.pan = m.pan;
    }
  }
}

// ---- volumes and the frame ------------------------------------------------------------------

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
  state_->busVolume[busIndex(bus)] = std::isfinite(volume) ? clamp01(volume) : 1.f;
  applyBusGains();
}

float AudioSystem::busVolume(AudioBus bus) const { return state_->busVolume[busIndex(bus)]; }

void AudioSystem::applyBusGains() {
  // Muting changes just the mixer's gains; the stored volumes survive and return when the app
  // resumes.
  for (AudioBus b : {AudioBus::Music, AudioBus::Effects})
    state_->mixer.setBusGain(b, muted_ ? 0.f : state_->busVolume[busIndex(b)]);
}

// A setting that changed (or appeared, or went away) wins over setBusVolume; absent reads as 1.
void AudioSystem::followPrefs() {
  PrefStore& prefs = engine_.prefs();
  for (int i = 0; i < 2; ++i) {
    std::optional<float> now;
    if (prefs.hasKey(kPrefKeys[i])) {
      // A setting stored as a whole number is read as one and converted.
      const float v = prefs.typeOf(kPrefKeys[i]) == PrefType::Int ? static_cast<float>(prefs.getInt(kPrefKeys[i]))
                                                                  : prefs.getFloat(kPrefKeys[i], 1.f);
      now = std::isfinite(v) ? clamp01(v) : 1.f;
    }
    // Compared with the last setting seen, not with the volume in use. With a setting of 0.5,
    // setBusVolume(0.2) holds until the setting itself changes.
    if (now != state_->lastPref[i]) {
      state_->busVolume[i] = now.value_or(1.f);
      state_->lastPref[i] = now;
    }
  }
  applyBusGains();
}

void AudioSystem::mix(float* out, int frames) {
  if (frames <= 0) return;
  state_->mixer.mix(out, frames);
  state_->prune();
}

void AudioSystem::endFrame() {
  if (prepareAhead_) startPreparing();  // once the first frame is out, not in the way of the start
  // The new scene has had its first frame (its starts run in the frame after it came to life).
  if (state_->carryFrames > 0 && --state_->carryFrames == 0) {
    for (VoiceId id : state_->carried) state_->mixer.stop(id, kSceneFade);
    state_->carried.clear();
  }
  followPrefs();
  syncSources();
  if (muted_) return;  // a paused app: voices wait where they are
  state_->pendingFrames += engine_.time().unscaledDeltaTime() * static_cast<double>(kSampleRate);
  const int elapsed = static_cast<int>(state_->pendingFrames);
  state_->pendingFrames -= elapsed;
  if (silent()) {
    state_->mixer.advance(elapsed);
  } else {
    const int n = std::max(0, output_->framesToMix(elapsed));
    state_->buffer.resize(static_cast<std::size_t>(n) * kChannels);
    state_->mixer.mix(state_->buffer.data(), n);
    output_->write(state_->buffer.data(), n);
  }
  state_->prune();
}

void AudioSystem::appPaused(bool paused) {
  // Must be set before applyBusGains, which reads it.
  muted_ = paused;
  applyBusGains();
  if (output_ && state_->outputOpen) output_->setPaused(paused);
}

void AudioSystem::sceneUnloading() {
  // The level's and the menu's sounds belong to their scene, as its audio setup does; only looping
  // music waits to see whether the next scene plays it too (the loader's and the menu's are one).
  const SoundBank& bank = state_->clips.bank();
  state_->carried.clear();
  for (const auto& v : state_->eventVoices) {
    const AudioEventDef* def = bank.findEvent(v.event);
    if (def && def->loop && def->bus == AudioBus::Music && state_->mixer.playing(v.id)) state_->carried.push_back(v.id);
  }
  std::vector<VoiceId> leaving;  // stopping a voice may remove it from the list being read
  for (const VoiceState& v : state_->mixer.voices())
    if (!state_->isCarried(v.id)) leaving.push_back(v.id);
  for (VoiceId id : leaving) state_->mixer.stop(id, kSceneFade);
  state_->carryFrames = state_->carried.empty() ? 0 : 2;
  state_->prune();
}

SpatialMix spatialize(const Vec3& listener, const Vec3& right, const Vec3& at) {
  constexpr float kFull = 5.f, kSilent = 60.f;
  const Vec3 d = at - listener;
  const float dist = glm::length(d);
  SpatialMix m;
  if (!std::isfinite(dist) || dist >= kSilent) return {0.f, 0.f};
  // At 20 units this gives 5/20 × (1 - 15/55 × 0.5), about 0.22. Just under 60 it is still about
  // 0.04, and from 60 on the check above makes it 0.
  if (dist > kFull) m.gain = kFull / dist * (1.f - (dist - kFull) / (kSilent - kFull) * 0.5f);
  // Fully to the right gives 0.7, straight ahead 0. The two length checks avoid dividing by zero
  // when the sound is at the listener or the right vector is empty.
  if (dist > 0.01f && glm::length(right) > 0.f) m.pan = std::clamp(glm::dot(d / dist, glm::normalize(right)) * 0.7f, -0.7f, 0.7f);
  return m;
}

}  // namespace hf
