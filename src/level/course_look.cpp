/*
 * Copies the course's fog and ambient values into the scene's render settings once, on awake.
 * LoadLevelStuff writes different fields there, so neither overwrites the other, whichever runs
 * first.
 */
#include "level/course_look.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void CourseLook::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("fogColor", &CourseLook::fogColor)
      .field("fogStart", &CourseLook::fogStart)
      .field("fogEnd", &CourseLook::fogEnd)
      .field("ambient", &CourseLook::ambient);
}

void CourseLook::awake() {
  RenderSettings& look = engine().scenes().renderSettings();
  look.fogColor = fogColor;
  look.fogStart = fogStart;
  look.fogEnd = fogEnd;
  look.ambient = ambient;
}

}  // namespace hf
