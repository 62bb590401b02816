// What one frame draws, as plain data: the camera, sky, fog and lights, the meshes with their colours,
// 3D texts, particles, blob shadows and the 2D commands of the UI and the GUI pass. The render system
// fills it from the scene; a renderer backend draws it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/sky.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/widgets.h"

namespace hf {

struct FrameCamera {
  bool present = false;  // false: no enabled camera, only the background and the UI are drawn
  Mat4 view{1.f}, projection{1.f};
  Vec3 position{0.f};
  Color background{0.f, 0.f, 0.f, 1.f};
  Mat4 viewProjection() const { return projection * view; }
};

struct FrameFog {
  bool on = false;
  Color color{0.7f, 0.75f, 0.8f, 1.f};
  float start = 20.f, end = 120.f;
};

struct FrameLight {
  bool directional = true;
  Vec3 direction{0.f, -1.f, 0.f};  // where a directional light shines to (its object's forward)
  Vec3 position{0.f};              // point lights
  Color color{1.f};                // already times intensity
  float range = 10.f;
  bool shadows = true;
};

struct FrameMesh {
  std::uint32_t mesh = 0;  // index into FrameDesc::meshes
  Mat4 model{1.f};
  Color color{1.f};
  bool unlit = false;
};

// Text in the world: in the object's x-y plane, centred on its origin, facing +Z (it runs along -X, which
// is the right of a viewer in front of it).
struct FrameText3D {
  std::string text;
  Mat4 model{1.f};
  float lineHeight = 1.f;  // world units
  Color color{1.f};
};

struct FrameParticle {
  Vec3 position{0.f};
  float size = 0.2f;
  Color color{1.f};
};

// A soft dark disc lying on the ground under a shadow-casting mesh.
struct FrameShadow {
  Vec3 center{0.f};
  float radius = 0.5f;
  float strength = 0.5f;  // darkness at the centre, 0..1
};

// Built-in pictures of the UI and the GUI pass, drawn by shape (no image files).
enum class UiShape { Rect = 0, Rounded = 1, Circle = 2 };

// One 2D draw, in drawable pixels with the origin at the lower left and y up; drawn in list order.
struct UiCommand {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  Vec4 rect{0.f};  // x, y of the lower-left corner, width, height
  Color color{1.f};
  UiShape shape = UiShape::Rect;
  float cornerRadius = 0.f;  // pixels, for rounded rectangles
  // Text: one line per '\n', wrapped at the rectangle's width, centred vertically.
  std::string text;
  float fontPixels = 24.f;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // A text effect: the progress 0..1 of each letter (code point); empty means all letters are shown.
  TextEntry effect = TextEntry::Fade;
  std::vector<float> letterProgress;
};

struct FrameDesc {
  Vec2 screen{1280.f, 720.f};  // drawable pixels
  FrameCamera camera;
  SkyLook sky;
  FrameFog fog;
  Color ambient{0.35f, 0.35f, 0.4f, 1.f};
  std::vector<FrameLight> lights;
  std::vector<std::shared_ptr<const MeshData>> meshes;  // each mesh used this frame, once
  std::vector<FrameMesh> items;  // the ones in view
  std::size_t culled = 0;         // meshes left out because the camera cannot see them
  std::vector<FrameText3D> texts;
  std::vector<FrameParticle> particles;
  std::vector<FrameShadow> shadows;
  std::vector<UiCommand> ui;  // canvases, then the GUI pass

  void clear() {
    camera = {};
    sky = {};
    fog = {};
    lights.clear();
    meshes.clear();
    items.clear();
    culled = 0;
    texts.clear();
    particles.clear();
    shadows.clear();
    ui.clear();
  }
};

}  // namespace hf
