// The one list of physics component types for scene files.
#include "platform/physics/physics_module.h"

#include "platform/core/type_registry.h"
#include "platform/physics/base_character_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace hf {

// Adds the rigid body, collider and character component types to the global type registry. A scene
// file can name one of them only after this has run, and a new physics component type needs its
// own line here.
void registerPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::global();
  r.add<Rigidbody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<HeightFieldCollider>();
  r.add<CharacterController>();
  r.add<CharacterMotor>();
  r.add<CharacterMovement>();
  r.add<BaseCharacterController>();
}

}  // namespace hf
