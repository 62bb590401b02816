// The drawing system: each frame, in draw(), it turns the enabled components of each kind it draws
// (the camera with the highest depth, lights, mesh renderers, 3D texts, particles), read from the
// engine's lists of them rather than from a walk of the scene, and the canvases into a frame
// description; the GUI pass adds its commands; after the GUI pass the renderer backend draws it all.
// A renderer that draws nothing (a headless run) is given no frame: none is described.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine_system.h"
#include "platform/render/frame.h"
#include "platform/render/gui.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw_list.h"

namespace hf {

class Engine;
class Camera;

class RenderSystem : public EngineSystem {
 public:
  // Round primitives smaller than these on screen (radius in pixels) get fewer facets.
  static constexpr float kReducedDetailPixels = 60.f, kMinimalDetailPixels = 20.f;

  struct Ground;  // a surface that takes blob shadows

  RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  Renderer& renderer() { return *renderer_; }
  Gui& gui() { return gui_; }
  MeshLibrary& meshes() { return meshes_; }
  Vec2 screenSize() const { return renderer_->drawableSize(); }
  // The frame drawn last (complete after the GUI pass).
  const FrameDesc& frame() const { return frame_; }

  // The camera that draws: enabled, on an active object, highest depth (the first of equals).
  Camera* activeCamera() const;
  // A world point in screen pixels (y up, origin lower left; z = distance) through the active camera.
  std::optional<Vec3> worldToScreenPoint(const Vec3& world) const;
  // Writes the last frame as PNG (see Renderer::screenshot).
  bool screenshot(const std::string& path) { return renderer_->screenshot(path); }

  void beginFrame() override;  // tells the UI the screen size pointers and canvases use
  void draw() override;
  void afterGui() override;

 private:
  void collectScene();
  // Drops what the camera cannot see and gives small, far round things their coarser mesh.
  void pickDetail(float fieldOfView);
  void placeShadows(const std::vector<MeshRenderer::DrawCache*>& casters,
                    const std::vector<MeshRenderer::DrawCache*>& receivers);
  std::uint32_t meshIndex(const std::shared_ptr<const MeshData>& mesh);
  // A mesh's bounds, worked out once per mesh (a mesh is not changed once it is shared).
  const MeshBounds& boundsOf(const std::shared_ptr<const MeshData>& mesh);
  void reportOnce(const std::string& key, const std::string& what);  // one warning per key

  Engine& engine_;
  std::unique_ptr<Renderer> renderer_;
  Gui gui_;
  MeshLibrary meshes_;
  FrameDesc frame_;
  // Each mesh's slot in this frame's list: slots from an earlier frame (stamped with it) do not count,
  // so the table is kept, not emptied, from frame to frame.
  struct MeshSlot {
    std::uint64_t frame = 0;
    std::uint32_t index = 0;
  };
  std::unordered_map<const MeshData*, MeshSlot> meshSlots_;
  std::uint64_t frameStamp_ = 0;
  struct KnownBounds {
    std::weak_ptr<const MeshData> mesh;  // an address may come back as another mesh once this one is gone
    MeshBounds bounds;
  };
  std::unordered_map<const MeshData*, KnownBounds> bounds_;
  std::unordered_set<std::string> reported_;
  // Kept from frame to frame so that a frame allocates nothing once the level has settled.
  struct ItemCache {
    MeshRenderer::DrawCache* cache;  // of the item's renderer
    bool builtin;                    // a primitive by name, which has coarser meshes
  };
  std::vector<ItemCache> itemCaches_;  // per item of the frame
  std::vector<MeshRenderer::DrawCache*> casters_, receivers_;  // seen or not: shadows fall into view
  UiVisits uiVisits_;
  struct RecentSlot {
    const MeshData* mesh = nullptr;
    std::uint32_t index = 0;
  };
  static constexpr std::size_t kRecentSlots = 64;
  RecentSlot recentSlots_[kRecentSlots];
  // The grounds shadows fell on at the last frame, and the fall; numbered by groundsStamp_.
  std::vector<std::pair<const MeshData*, Mat4>> groundsNow_, groundsThen_;
  Vec3 fallThen_{0.f};
  std::uint64_t groundsStamp_ = 0;
  std::vector<Ground> grounds_;      // made for the shadows placed at groundsMadeAt_
  // The grounds by square of the world's x and z (those whose area reaches into each square, in their
  // order), so that a shadow tries only the grounds over its own square.
  static constexpr int kGroundCells = 16;
  Vec2 cellsMin_{0.f}, cellSize_{1.f};
  std::vector<std::uint32_t> cellStart_, cellGrounds_, cellFill_, everyGround_;
  bool cellsUsable_ = false;  // false: an area is not finite, and every ground is tried
  int cellOf(float v, int axisIndex) const;  // the square's column (0) or row (1), clamped to the grid
  std::uint64_t groundsMadeAt_ = 0;  // 0: none made
};

}  // namespace hf
