// What the renderer draws: cameras, lights, mesh renderers (built-in primitive meshes with a material
// colour), 3D texts and particle systems. State only; the GL backend draws them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/frame.h"

namespace hf {

struct MeshData;

class Camera : public Component {
  HF_COMPONENT(Camera, Component)
 public:
  static void reflect(Reflector& r);
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color background{0.45f, 0.65f, 0.9f, 1.f};  // used when the scene has no sky
  int depth = 0;                              // the highest-depth enabled camera draws

  // Projection times view for a screen of that size. Kept until the camera moves or changes, so the
  // many floating widgets that place themselves each frame share one.
  const Mat4& viewProjection(const Vec2& screen) const;

 private:
  struct Seen {
    Vec3 position{0.f};
    Quat rotation{0, 0, 0, 0};
    Vec2 screen{0.f};
    float fieldOfView = 0.f, nearClip = 0.f, farClip = 0.f;
    bool operator==(const Seen&) const = default;
  };
  mutable Seen seen_;
  mutable Mat4 viewProjection_{1.f};
  mutable bool computed_ = false;
};

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
  HF_COMPONENT(Light, Component)
 public:
  static void reflect(Reflector& r);
  LightType type = LightType::Directional;  // "lightType" in scene files: "Directional" or "Point"
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  float range = 10.f;  // point lights
  bool shadows = true;
};

// A built-in primitive ("box", "sphere", "capsule", "cylinder", "cone", "plane", "heightfield") or a
// mesh set from code, drawn with one colour and simple lighting.
class MeshRenderer : public Component {
  HF_COMPONENT(MeshRenderer, Component)
 public:
  static void reflect(Reflector& r);
  std::string mesh = "box";
  Color color{0.8f, 0.8f, 0.8f, 1.f};
  bool unlit = false;
  bool castShadows = true;
  std::shared_ptr<const MeshData> customMesh;  // set from code; wins over `mesh`

 private:
  friend class RenderSystem;
  // What the render system worked out for this renderer, kept between frames: the meshes its name
  // stands for, and what it worked out from the last model matrix, used again while the matrix and
  // the mesh stay the same (most of a level stands still).
  struct DrawCache {
    const void* library = nullptr;  // whose meshes these are
    std::string meshName;
    std::shared_ptr<const MeshData> detail[3];  // full, reduced and minimal (the last two when asked)
    std::shared_ptr<const MeshData> mesh;       // the model's mesh; null: nothing below holds yet
    MeshBounds localBounds;                     // the mesh's own, looked up when the mesh changes
    Mat4 model{0.f};
    const void* transform = nullptr;  // whose world stamp below the model was checked at
    std::uint64_t worldStamp = 0;
    Vec3 centre{0.f};  // the world sphere round the mesh
    float radius = 0.f;
    bool haveBounds = false;  // world box, for shadows
    MeshBounds bounds;
    std::uint64_t shadowGrounds = 0;  // the grounds the shadow below was placed on (0: none placed)
    bool hasShadow = false;
    FrameShadow shadow;
  };
  DrawCache drawCache_;
};

// Text drawn in the world, centred on its object and facing its object's forward: it reads left to right
// for a viewer in front of it (looking back along the object's -Z).
// A line is 4 x characterSize world units tall (the default 0.25 gives lines 1 unit tall).
class TextMesh : public Component {
  HF_COMPONENT(TextMesh, Component)
 public:
  static void reflect(Reflector& r);
  std::string text;
  float characterSize = 0.25f;
  Color color{1, 1, 1, 1};
};

// Particles emitted from the object's position into a cone around its up axis, simulated in world
// space on scaled time with the engine's random draws; drawn as camera-facing quads.
class ParticleSystem : public Component {
  HF_COMPONENT(ParticleSystem, Component)
 public:
  static void reflect(Reflector& r);
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.f;
  float emissionRate = 20.f;  // particles a second
  int burst = 0;              // particles at once when it starts, and at each loop
  float lifetime = 1.f;
  float startSpeed = 2.f;
  float startSize = 0.2f;
  float spread = 30.f;        // cone half-angle, degrees, around the object's up
  float gravity = 0.f;
  Color startColor{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.2f, 0.1f, 0};
  int maxParticles = 200;

  void play();
  void stop(bool clear = false);
  bool isPlaying() const { return playing_; }

  struct Particle {
    Vec3 position, velocity;
    float age, lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  int emittedThisCycle_ = 0;  // by rate, since the cycle began
  float playedFor_ = 0.f;     // seconds into the current cycle
  void emit(int count);
  void emitByRate(float cycleSeconds);
};

// Registers every type above with the type registry, so scene files can name them (also declared in
// render_types.h).
void registerRenderTypes();

}  // namespace hf
