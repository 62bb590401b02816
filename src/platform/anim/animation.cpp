/*
 * Blends clips onto a model by writing offsets from each part's rest pose. all_ holds the clips,
 * and states_ and trackParts_ run parallel to it by index, so the three must stay in step.
 * loadClips fills the first two once, on first use; play, crossFade and stop then only change
 * states, and nothing moves until lateUpdate calls advance, which steps weights and times and ends
 * in pose. pose finds the parts, sums the weighted tracks and writes the transforms.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "platform/anim/anim_codecs.h"
#include "platform/anim/anim_presets.h"
#include "platform/core/engine.h"

namespace hf {

void Animation::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("preset", &Animation::preset)
      .field("clips", &Animation::clips)
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically)
      .method("Play", &Animation::Play)
      .method("CrossFade", &Animation::CrossFade)
      .method("Stop", &Animation::Stop);
}

void Animation::loadClips() {
  if (loaded_) return;
  // Set before the loop below: with loaded_ still false, addClip would push each clip back into
  // clips instead of all_.
  loaded_ = true;
  if (!preset.empty()) {
    all_ = animationPreset(preset);
    if (all_.empty())
      engine().log().warning("Animation on \"" + object().name() + "\": no clip set named \"" + preset + "\"");
  }
  std::vector<AnimClip> own;
  own.swap(clips);
  for (AnimClip& c : own) addClip(std::move(c));
  // addClip may already have added states while the list was building, so they are made afresh
  // here, one for each clip in the same order.
  states_.clear();
  for (const AnimClip& c : all_) {
    AnimationState s;
    s.name = c.name;
    s.wrap = c.wrap;
    states_.push_back(s);
  }
}

void Animation::addClip(AnimClip clip) {
  if (!loaded_) {
    clips.push_back(std::move(clip));
    return;
  }
  const int i = indexOf(clip.name);
  AnimationState s;
  s.name = clip.name;
  s.wrap = clip.wrap;
  if (i >= 0) {
    all_[static_cast<std::size_t>(i)] = std::move(clip);
    // The stored part indices belong to the old clip's tracks; once emptied, pose looks them up
    // again. Time, weight and speed stay, so a playing clip carries on with the new tracks.
    if (static_cast<std::size_t>(i) < trackParts_.size()) trackParts_[static_cast<std::size_t>(i)].clear();
    if (static_cast<std::size_t>(i) < states_.size()) states_[static_cast<std::size_t>(i)].wrap = s.wrap;
    return;
  }
  all_.push_back(std::move(clip));
  // Holds only when the two lists were level before this clip. While loadClips is building over a
  // preset they are not, and it makes the states itself.
  if (states_.size() + 1 == all_.size()) states_.push_back(s);
}

int Animation::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < all_.size(); ++i)
    if (all_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animation::hasClip(std::string_view name) {
  loadClips();
  return indexOf(name) >= 0;
}

bool Animation::known(std::string_view name, const char* what) {
  loadClips();
  if (indexOf(name) >= 0) return true;
  const std::string n(name);
  if (std::find(warned_.begin(), warned_.end(), n) == warned_.end()) {
    warned_.push_back(n);
    engine().log().warning("Animation on \"" + object().name() + "\": cannot " + what + " \"" + n +
                           "\", there is no such clip");
  }
  return false;
}

AnimationState* Animation::state(std::string_view name) {
  loadClips();
  const int i = indexOf(name);
  return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

bool Animation::play(std::string_view name) {
  if (!known(name, "play")) return false;
  for (AnimationState& s : states_) {
    if (s.name == name) {
      // A clip already playing keeps its place, so calling play every frame does not hold it at
      // its start; the others stop at once.
      if (!s.enabled) s.time = 0.f;
      s.enabled = true;
      s.weight = s.targetWeight = 1.f;
      s.fadeRate = 0.f;
    } else {
      s.enabled = false;
      s.weight = s.targetWeight = 0.f;
    }
  }
  return true;
}

bool Animation::crossFade(std::string_view name, float seconds) {
  if (seconds <= 0.f) return play(name);
  if (!known(name, "cross-fade to")) return false;
  // Weight per second: a fade of 0.25 s gives 4, so a 0.05 s frame moves weights by 0.2. A clip
  // caught at 0.4 on its way out climbs from there and is full after 0.15 s.
  const float rate = 1.f / seconds;
  for (AnimationState& s : states_) {
    if (s.name == name) {
      if (!s.enabled) {
        s.time = 0.f;
        s.weight = 0.f;
      }
      s.enabled = true;
      s.targetWeight = 1.f;
    } else {
      s.targetWeight = 0.f;
    }
    s.fadeRate = rate;
  }
  return true;
}

void Animation::stop() {
  loadClips();
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.weight = s.targetWeight = 0.f;
    s.time = 0.f;
  }
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    s->enabled = false;
    s->weight = s->targetWeight = 0.f;
    s->time = 0.f;
  }
}

// Being const, this cannot load the clips: before the first load it answers false for every name,
// just as weight gives 0 and speed gives 1.
bool Animation::isPlaying(std::string_view name) const {
  const int i = indexOf(name);
  return i >= 0 && static_cast<std::size_t>(i) < states_.size() && states_[static_cast<std::size_t>(i)].enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::setSpeed(std::string_view name, float speed) {
  if (AnimationState* s = state(name)) s->speed = std::isfinite(speed) ? speed : 1.f;
}

float Animation::speed(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 || static_cast<std::size_t>(i) >= states_.size() ? 1.f : states_[static_cast<std::size_t>(i)].speed;
}

float Animation::weight(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 || static_cast<std::size_t>(i) >= states_.size() ? 0.f : states_[static_cast<std::size_t>(i)].weight;
}

void Animation::setWrapMode(std::string_view name, WrapMode wrap) {
  if (AnimationState* s = state(name)) s->wrap = wrap;
}

void Animation::awake() {
  loadClips();
  if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

void Animation::lateUpdate() { advance(time().deltaTime()); }

void Animation::advance(float seconds) {
  loadClips();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    if (s.fadeRate > 0.f) {
      const float step = s.fadeRate * seconds;
      s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                           : std::max(s.targetWeight, s.weight - step);
    } else {
      s.weight = s.targetWeight;
    }
    s.time += seconds * s.speed * all_[i].speed;
    bool ended = false;
    // Called for the ended flag alone: s.time is left unwrapped, and pose wraps it again when it
    // samples.
    wrapClipTime(s.time, all_[i].length, s.wrap, ended);
    // Both weights are tested because a clip at the start of its fade-in can also be at 0. A Once
    // clip that ends drops out whole, so its parts go back to whatever else plays, or to rest.
    if (ended || (s.weight <= 0.f && s.targetWeight <= 0.f)) {
      s.enabled = false;
      s.weight = s.targetWeight = 0.f;
      s.time = 0.f;
    }
  }
  pose();
}

int Animation::part(const std::string& path, const std::string& clipName) {
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].path == path) return parts_[i].object ? static_cast<int>(i) : -1;
  Part p;
  p.path = path;
  SceneObject* o = path.empty() ? &object() : object().findChild(path);
  if (o) {
    p.object = o;
    // The rest pose is whatever the part has at this first look-up; every later pose is an offset
    // from it.
    p.restPosition = o->transform().localPosition();
    p.restRotation = o->transform().localRotation();
    p.restScale = o->transform().localScale();
  } else if (preset.empty()) {
    // A preset's clips skip the parts a model lacks quietly; a scene's own clips name theirs on purpose.
    engine().log().warning("Animation on \"" + object().name() + "\": clip \"" + clipName + "\" moves \"" + path +
                           "\", which is not there");
  }
  parts_.push_back(p);
  return o ? static_cast<int>(parts_.size() - 1) : -1;
}

void Animation::pose() {
  float total = 0.f;
  for (const AnimationState& s : states_)
    if (s.enabled) total += s.weight;
  // When the last clip stops, the rest pose is written once and then the transforms are left
  // alone, so other code can move them.
  if (total <= 0.f && posedRest_) return;

  std::vector<Offset>& offsets = offsets_;
  offsets.assign(parts_.size(), Offset{});
  // Weights that sum to more than 1 are scaled down: 1 and 0.5 become about 0.67 and 0.33. Smaller
  // sums are kept, which leaves the part nearer its rest pose.
  const float norm = total > 1.f ? 1.f / total : 1.f;
  if (trackParts_.size() < all_.size()) trackParts_.resize(all_.size());
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const AnimationState& s = states_[i];
    if (!s.enabled || s.weight <= 0.f) continue;
    const AnimClip& clip = all_[i];
    bool ended = false;
    const float t = wrapClipTime(s.time, clip.length, s.wrap, ended);
    // The parts a clip moves are looked up by name once, the first time it plays.
    std::vector<int>& found = trackParts_[i];
    if (found.size() != clip.tracks.size()) found.assign(clip.tracks.size(), kUnresolved);
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
      const AnimTrack& track = clip.tracks[k];
      if (found[k] == kUnresolved) found[k] = part(track.path, clip.name);
      if (found[k] < 0) continue;
      const auto at = static_cast<std::size_t>(found[k]);
      if (offsets.size() < parts_.size()) offsets.resize(parts_.size());
      const Vec3 v = track.sample(t) * (s.weight * norm);
      Offset& o = offsets[at];
      if (track.channel == AnimChannel::Position) o.position += v;
      else if (track.channel == AnimChannel::Rotation) o.rotation += v;
      else o.scale += v;
    }
  }
  // A part that was not found also gets an entry in parts_ but skips the resize above, so the
  // sizes are levelled here before the loop indexes both.
  offsets.resize(parts_.size());
  // Known parts that no clip moves now are written too: their offset is zero, which clears what a
  // stopped clip left behind.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    Part& p = parts_[i];
    SceneObject* o = p.object.get();
    if (!o) continue;
    o->transform().setLocalPosition(p.restPosition + offsets[i].position);
    // No turn (every bit zero) is the unit rotation, exactly: most parts are not turned by what plays.
    const Vec3& turn = offsets[i].rotation;
    const bool still = std::bit_cast<std::uint32_t>(turn.x) == 0 && std::bit_cast<std::uint32_t>(turn.y) == 0 &&
                       std::bit_cast<std::uint32_t>(turn.z) == 0;
    o->transform().setLocalRotation(p.restRotation * (still ? Quat(1, 0, 0, 0) : quatFromEulerDegrees(turn)));
    o->transform().setLocalScale(p.restScale + offsets[i].scale);
  }
  posedRest_ = total <= 0.f;
}

}  // namespace hf
