// A character controller: an upright capsule moved by code with move(delta), which slides along what it
// meets, climbs steps up to stepOffset and slopes up to slopeLimit, knows whether it stands on ground,
// and tells its object's components of every collider it touched (onControllerHit). It is a collider of
// its own: bodies bump into it and triggers see it, but it never belongs to a Rigidbody.
#pragma once
#include <vector>

#include "platform/physics/collider.h"

namespace hf {

enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

class CharacterController : public Collider {
  HF_COMPONENT(CharacterController, Collider)
 public:
  static void reflect(Reflector& r);

  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  float slopeLimit = 45.f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;  // the gap kept to what it touches

  // Moves by `motion` (world units, this frame's share), sliding along obstacles. Returns CollisionFlags.
  std::uint32_t move(const Vec3& motion);
  // Moves at `velocity` (units per second, horizontal) for this frame, with gravity; true when grounded.
  bool simpleMove(const Vec3& velocity);
  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  std::uint32_t collisionFlags() const { return flags_; }
  const Vec3& velocity() const { return velocity_; }

  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;
  bool standsAlone() const override { return true; }

 private:
  struct Contact {
    RaycastHit hit;
    float legLength;
  };
  Vec3 sweepAlong(const ShapeDesc& shape, const Vec3& from, const Vec3& delta, std::uint32_t flag,
                  std::vector<Contact>& contacts, RaycastHit* last = nullptr);
  Vec3 slide(const ShapeDesc& shape, Vec3 from, Vec3 delta, std::vector<Contact>& contacts);
  Vec3 depenetrate(const ShapeDesc& shape, Vec3 at);
  void tell(const std::vector<Contact>& contacts, const Vec3& motion);

  float radius_ = 0.5f;
  float height_ = 2.f;
  std::uint32_t flags_ = 0;
  bool footing_ = false;  // the last move ended on something below it
  Vec3 velocity_{0.f};
  float fallSpeed_ = 0.f;  // simpleMove's own gravity
};

}  // namespace hf
