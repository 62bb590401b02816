// The legacy clip player: named clips (from the scene file, a preset, or code) played alone or
// cross-faded, each with its own speed and wrap mode. Clips pose the object's parts as offsets from
// their rest pose, weighted by each playing clip's weight (weights above 1 in total are scaled down;
// below 1 the rest pose fills in). Advances on scaled time, after the routines (lateUpdate).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace hf {

struct AnimationState {
  std::string name;
  float time = 0.f;         // seconds of play since it started
  float speed = 1.f;        // times the clip's own speed
  float weight = 0.f;
  float targetWeight = 0.f;
  float fadeRate = 0.f;     // weight per second toward the target; 0 jumps
  bool enabled = false;     // playing (also while fading out)
  WrapMode wrap = WrapMode::Loop;
};

class Animation : public Component {
  HF_COMPONENT(Animation, Component)
 public:
  static void reflect(Reflector& r);

  std::string preset;            // a registered clip set by name, see anim_presets.h
  std::vector<AnimClip> clips;   // more clips (a clip of a preset's name replaces it)
  std::string defaultClip;       // played when it wakes, if set and playAutomatically
  bool playAutomatically = true;

  void addClip(AnimClip clip);
  bool hasClip(std::string_view name);
  // Plays the clip alone at full weight, at once. False (with one warning per name) when unknown.
  bool play(std::string_view name);
  // Fades the clip in to full weight and every other out, over `seconds`.
  bool crossFade(std::string_view name, float seconds = 0.3f);
  void stop();
  void stop(std::string_view name);
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  void setSpeed(std::string_view name, float speed);
  float speed(std::string_view name) const;
  float weight(std::string_view name) const;
  void setWrapMode(std::string_view name, WrapMode wrap);
  AnimationState* state(std::string_view name);
  const std::vector<AnimationState>& states() const { return states_; }

  // Moves time on by `seconds` and poses the parts (lateUpdate does this with the frame's delta).
  void advance(float seconds);

  void Play(std::string name) { play(name); }
  void CrossFade(std::string name) { crossFade(name); }
  void Stop() { stop(); }

  void awake() override;
  void lateUpdate() override;

 private:
  struct Part {
    std::string path;
    Ref<SceneObject> object;  // null when the model has no such part
    Vec3 restPosition{0.f};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1.f};
  };
  void loadClips();
  int indexOf(std::string_view name) const;
  bool known(std::string_view name, const char* what);
  int part(const std::string& path, const std::string& clipName);  // -1 when missing
  void pose();

  struct Offset {
    Vec3 position{0.f}, rotation{0.f}, scale{0.f};
  };
  static constexpr int kUnresolved = -2;

  std::vector<AnimClip> all_;  // the preset's and the scene's, in one list
  std::vector<std::vector<int>> trackParts_;  // per clip, per track: its part, -1 missing, kUnresolved not looked up yet
  std::vector<AnimationState> states_;
  std::vector<Part> parts_;
  std::vector<Offset> offsets_;  // pose's, kept between frames
  std::vector<std::string> warned_;
  bool loaded_ = false;
  bool posedRest_ = true;
};

}  // namespace hf
