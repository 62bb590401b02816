// The ground of a course: draws the HeightFieldCollider on the same object as low-poly facets, each
// triangle one flat colour chosen by the ground kinds of its corners (a letter a height: grass, path,
// sand, rock...) with a little shading of its own, in chunks the camera can leave out. The shape and
// the kinds are the course's data; this only turns them into meshes that take blob shadows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

struct GroundGrid;

class Terrain : public Component {
  HF_COMPONENT(Terrain, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<std::string> kinds;  // one row of letters per row of heights; missing ones read as the first kind
  std::string palette = "g";       // the letters that name the kinds, in the order of `colors`
  std::vector<Color> colors{Color(0.4f, 0.65f, 0.3f, 1.f)};
  float shade = 0.06f;             // how much each facet's brightness differs from its neighbours'
  int chunkCells = 16;             // cells along each side of a chunk; below 1 is taken as 1, with a warning
  // Every chunk is an object with a mesh of its own: small chunks over a large ground are made larger,
  // with a warning, so the ground is never more than this many chunks.
  static constexpr int kMaxChunks = 1024;

  // The ground's height at a world point (x, z), as the drawn facets have it; none off the grid.
  bool heightAt(float x, float z, float& out) const;
  int chunkCount() const { return chunks_; }

  void awake() override;

 private:
  Color colorOf(char kind) const;
  char kindAt(int column, int row) const;
  int chunks_ = 0;
  std::shared_ptr<const GroundGrid> whole_;  // every height, in the object's own frame
};

}  // namespace hf
