// Reflection of the drawing components (the fields scene files may set) and their registration.
#include "platform/render/render_components.h"

#include "platform/core/field_codecs.h"
#include "platform/core/transform.h"
#include "platform/render/camera_math.h"
#include "platform/render/render_types.h"

namespace hf {

// Light types are written by name in scene files ("Directional", "Point") or by number; read back by name. The field is
// "lightType" there, since "type" names the component.
template <>
struct FieldCodec<LightType, void> {
  // A string is settled by its name alone and never tried as a number. `out` is written only for
  // an accepted value, so a rejected one leaves the light's type as it was.
  static bool read(const FieldSource& s, LightType& out, std::string& error) {
    if (auto name = s.asString()) {
      if (*name == "Directional") out = LightType::Directional;
      else if (*name == "Point") out = LightType::Point;
      else return codec_detail::expected(s, "\"Directional\" or \"Point\"", error);
      return true;
    }
    auto v = s.asNumber();
    // Comparing before the cast turns away fractions: 0.5 would otherwise be cut to 0 and pass as
    // Directional.
    if (!v || (*v != 0 && *v != 1)) return codec_detail::expected(s, "\"Directional\" or \"Point\"", error);
    out = static_cast<LightType>(static_cast<int>(*v));
    return true;
  }
  static void write(const LightType& v, FieldSink& out) {
    out.string(v == LightType::Directional ? "Directional" : "Point");
  }
};

// The quoted names are the keys in scene files, so renaming one breaks the scenes that use it,
// while the C++ member can be renamed freely.
void Camera::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("background", &Camera::background)
      .field("depth", &Camera::depth);
}

// Returns a reference to the one cached matrix. A later call with another screen size or a moved
// camera overwrites it, so copy the result to keep it. The screen's height must not be zero, as it
// divides the width.
const Mat4& Camera::viewProjection(const Vec2& screen) const {
  const Transform& t = transform();
  // Holds every input of the two matrices below. Anything new they come to depend on must be added
  // to Seen as well, or a stale matrix would be returned.
  const Seen now{t.position(), t.rotation(), screen, fieldOfView, nearClip, farClip};
  // computed_ forces the first calculation, whatever the default values in seen_ compare equal to.
  if (!computed_ || !(now == seen_)) {
    viewProjection_ = cameraProjectionMatrix(fieldOfView, screen.x / screen.y, nearClip, farClip) *
                      cameraViewMatrix(now.position, now.rotation);
    seen_ = now;
    computed_ = true;
  }
  return viewProjection_;
}

void Light::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("shadows", &Light::shadows);
}

// customMesh is left out, so scene files can choose a mesh only by its name.
void MeshRenderer::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("unlit", &MeshRenderer::unlit)
      .field("castShadows", &MeshRenderer::castShadows);
}

void TextMesh::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("text", &TextMesh::text).field("characterSize", &TextMesh::characterSize).field("color", &TextMesh::color);
}

// Only the settings are listed; the live particles and the playback state are not.
void ParticleSystem::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burst", &ParticleSystem::burst)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("spread", &ParticleSystem::spread)
      .field("gravity", &ParticleSystem::gravity)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("maxParticles", &ParticleSystem::maxParticles);
  r.method("Play", &ParticleSystem::play).method("Stop", &ParticleSystem::stop);
}

// A new drawing component needs a line here besides its reflect, or scene files cannot name it.
void registerRenderTypes() {
  auto& reg = TypeRegistry::global();
  reg.add<Camera>();
  reg.add<Light>();
  reg.add<MeshRenderer>();
  reg.add<TextMesh>();
  reg.add<ParticleSystem>();
}

}  // namespace hf
