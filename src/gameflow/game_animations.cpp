// The game's clip sets, one function per model kind; the list that names them is at the end.
#include "gameflow/game_animations.h"

namespace hf {

namespace {
using C = AnimChannel;
// Unit axes that the tracks scale into amplitudes: degrees for a rotation, distance for a
// position.
constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

AnimClip clip(const char* name, float length, WrapMode wrap, std::vector<AnimTrack> tracks) {
  AnimClip c;
  c.name = name;
  c.length = length;
  c.wrap = wrap;
  c.tracks = std::move(tracks);
  return c;
}

// Four legs swinging in pairs (front-left with back-right), `degrees` each way, `hz` strides a second.
void quadrupedLegs(std::vector<AnimTrack>& t, float degrees, float hz) {
  // The last argument sets one pair half a cycle behind the other: LegFL and LegBR start at 0,
  // LegFR and LegBL at 0.5, so one diagonal goes forward as the other goes back.
  t.push_back(sineTrack("LegFL", C::Rotation, kX * degrees, hz, 0.f));
  t.push_back(sineTrack("LegBR", C::Rotation, kX * degrees, hz, 0.f));
  t.push_back(sineTrack("LegFR", C::Rotation, kX * degrees, hz, 0.5f));
  t.push_back(sineTrack("LegBL", C::Rotation, kX * degrees, hz, 0.5f));
}

std::vector<AnimClip> creature() {
  std::vector<AnimTrack> idle = {
      sineTrack("Body", C::Position, kY * 0.03f, 0.5f),  // breathing
      sineTrack("Tail", C::Rotation, kY * 8.f, 0.5f),
      sineTrack("Jaw", C::Rotation, kX * 3.f, 0.5f, 0.25f, kX * 3.f),
      sineTrack("Head", C::Rotation, kX * 2.f, 0.5f, 0.1f)};
  // Legs and tail run at 1.25 Hz, body and head at 2.5 Hz, so the body bobs twice in a stride,
  // once for each diagonal pair.
  std::vector<AnimTrack> move = {sineTrack("Body", C::Position, kY * 0.06f, 2.5f),
                                 sineTrack("Tail", C::Rotation, kY * 15.f, 1.25f),
                                 sineTrack("Head", C::Rotation, kX * 4.f, 2.5f, 0.25f)};
  quadrupedLegs(move, 25.f, 1.25f);
  // The wind-up peaks at 0.15 s with the jaw open 35 degrees and the body drawn back; by 0.3 s the
  // jaw has snapped shut and the body lunged forward. The tracks return to zero at 0.45 s, the
  // clip's length, so it ends in the rest pose.
  std::vector<AnimTrack> attack = {
      keyTrack("Jaw", C::Rotation, {{0.f, {}}, {0.15f, kX * 35.f}, {0.3f, kX * -4.f}, {0.45f, {}}}),
      keyTrack("Head", C::Rotation, {{0.f, {}}, {0.15f, kX * -12.f}, {0.3f, kX * 10.f}, {0.45f, {}}}),
      keyTrack("Body", C::Position, {{0.f, {}}, {0.15f, kZ * -0.05f}, {0.3f, kZ * 0.12f}, {0.45f, {}}})};
  std::vector<AnimTrack> jump = {
      keyTrack("Body", C::Position, {{0.f, {}}, {0.1f, kY * -0.08f}, {0.25f, kY * 0.1f}, {0.5f, {}}}),
      keyTrack("Tail", C::Rotation, {{0.f, {}}, {0.25f, kX * -20.f}, {0.5f, {}}})};
  // The legs share one track with no phase between them, so they tuck together, unlike the stride.
  for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
    jump.push_back(keyTrack(leg, C::Rotation, {{0.f, {}}, {0.2f, kX * -30.f}, {0.5f, {}}}));
  std::vector<AnimTrack> death = {keyTrack("Body", C::Rotation, {{0.f, {}}, {0.8f, kZ * 90.f}}),
                                  keyTrack("Body", C::Position, {{0.f, {}}, {0.8f, kY * -0.3f}}),
                                  keyTrack("Jaw", C::Rotation, {{0.f, {}}, {0.6f, kX * 25.f}})};
  // A loop's length must hold whole cycles of its tracks or it jumps at the seam: move lasts 0.8
  // s, which is one cycle at 1.25 Hz and two at 2.5 Hz. Change a rate and its length together.
  // Death is clamped, so the fallen pose stays after the last key.
  return {clip("idle", 2.f, WrapMode::Loop, idle), clip("move", 0.8f, WrapMode::Loop, move),
          clip("attack", 0.45f, WrapMode::Once, attack), clip("Jump", 0.5f, WrapMode::Once, jump),
          clip("death", 1.f, WrapMode::Clamp, death)};
}

std::vector<AnimClip> person() {
  // Builds both walk and run. An arm swings in step with the opposite leg at 0.8 of its angle, so
  // 30 degrees of leg gives 24 of arm, and the body bobs at twice the stride rate.
  auto walking = [](float degrees, float hz, float bob) {
    return std::vector<AnimTrack>{sineTrack("LegL", C::Rotation, kX * degrees, hz, 0.f),
                                  sineTrack("LegR", C::Rotation, kX * degrees, hz, 0.5f),
                                  sineTrack("ArmL", C::Rotation, kX * degrees * 0.8f, hz, 0.5f),
                                  sineTrack("ArmR", C::Rotation, kX * degrees * 0.8f, hz, 0.f),
                                  sineTrack("Body", C::Position, kY * bob, hz * 2.f)};
  };
  // Over the 5 s clip the head turns through one cycle at 0.2 Hz and the body and arms through two
  // at 0.4 Hz. The arms' opposite signs make them mirror each other.
  std::vector<AnimTrack> idle = {sineTrack("Body", C::Position, kY * 0.015f, 0.4f),
                                 sineTrack("Head", C::Rotation, kY * 10.f, 0.2f),
                                 sineTrack("ArmL", C::Rotation, kZ * 3.f, 0.4f),
                                 sineTrack("ArmR", C::Rotation, kZ * -3.f, 0.4f)};
  std::vector<AnimTrack> attack = {
      keyTrack("ArmR", C::Rotation, {{0.f, {}}, {0.2f, kX * -120.f}, {0.4f, kX * 20.f}, {0.7f, {}}}),
      keyTrack("Body", C::Rotation, {{0.f, {}}, {0.2f, kY * -15.f}, {0.4f, kY * 15.f}, {0.7f, {}}})};
  std::vector<AnimTrack> death = {keyTrack("Body", C::Rotation, {{0.f, {}}, {0.7f, kX * -90.f}}),
                                  keyTrack("Body", C::Position, {{0.f, {}}, {0.7f, kY * -0.4f}})};
  // Attack loops here, where the creature's plays once: its first and last keys are both zero, so
  // blows follow one another every 0.7 s without a jump.
  return {clip("idle", 5.f, WrapMode::Loop, idle), clip("walk", 0.9f, WrapMode::Loop, walking(30.f, 1.1f, 0.04f)),
          clip("run", 0.5f, WrapMode::Loop, walking(45.f, 2.f, 0.07f)),
          clip("attack", 0.7f, WrapMode::Loop, attack), clip("death", 1.f, WrapMode::Clamp, death)};
}

std::vector<AnimClip> critter() {
  std::vector<AnimTrack> idle = {sineTrack("Body", C::Position, kY * 0.01f, 0.8f),
                                 sineTrack("Head", C::Rotation, kX * 12.f, 0.6f),
                                 sineTrack("Tail", C::Rotation, kY * 20.f, 1.5f)};
  std::vector<AnimTrack> walk = {sineTrack("Body", C::Position, kY * 0.03f, 5.f),
                                 sineTrack("Tail", C::Rotation, kY * 10.f, 2.5f)};
  // At 2.5 Hz the 0.8 s walk holds two full strides.
  quadrupedLegs(walk, 35.f, 2.5f);
  // The size keys stay at zero until 0.5 s, so the body finishes rolling over before it shrinks,
  // and the shrinking ends with the clip at 1 s.
  std::vector<AnimTrack> death = {keyTrack("Body", C::Rotation, {{0.f, {}}, {0.5f, kZ * 180.f}}),
                                  keyTrack("Body", C::Scale, {{0.f, {}}, {0.5f, {}}, {1.f, Vec3(-0.5f)}})};
  return {clip("idle", 2.f, WrapMode::Loop, idle), clip("walk", 0.8f, WrapMode::Loop, walk),
          clip("death", 1.f, WrapMode::Clamp, death)};
}
}  // namespace

// Builds the sets afresh on each call. The functions above are private to this source, so a new
// model kind needs its own line here to be found by name.
AnimPresets gameAnimationPresets() {
  AnimPresets presets;
  presets.add("creature", creature());  // Body, Head, Jaw, Tail, LegFL, LegFR, LegBL, LegBR
  presets.add("person", person());      // Body, Head, ArmL, ArmR, LegL, LegR
  presets.add("critter", critter());    // Body, Head, Tail, LegFL, LegFR, LegBL, LegBR
  return presets;
}

}  // namespace hf
