/*
 * Builds the ground once, in awake(): the collider's rows of heights become one flat grid in the
 * object's own frame, and that grid is cut into child objects, each with its own mesh. The grid
 * stays in whole_, which heightAt() samples afterwards, so heightAt() answers false until awake()
 * has succeeded. Each chunk's mesh takes its facets' colours through kindAt() and colorOf(),
 * varied by facetNoise(), and carries a copy of its own part of the heights.
 */
#include "level/terrain.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace hf {

namespace {
// A steady pseudo-random number in [-1, 1] for a cell's triangle: the same ground looks the same on
// every run, whatever the game's seed.
float facetNoise(int c, int r, int half) {
  // The casts to unsigned make the products wrap, where signed ones could overflow. half is 0 or
  // 1, so the two triangles of one cell get different numbers.
  std::uint32_t h = static_cast<std::uint32_t>(c) * 73856093u ^ static_cast<std::uint32_t>(r) * 19349663u ^
                    static_cast<std::uint32_t>(half) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Only the low 16 bits count: 0 gives -1, and 65535 gives 65535 / 32767.5 - 1 = 1.
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.f;
}
}  // namespace

void Terrain::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("kinds", &Terrain::kinds)
      .field("palette", &Terrain::palette)
      .field("colors", &Terrain::colors)
      .field("shade", &Terrain::shade)
      .field("chunkCells", &Terrain::chunkCells);
}

// A letter that is not in the palette, or that has no colour at its position, takes the first
// colour; with no colours at all it is white. With palette "gps" and two colours, 's' is at
// position 2 and so falls back to colors[0].
Color Terrain::colorOf(char kind) const {
  const std::size_t i = palette.find(kind);
  if (i != std::string::npos && i < colors.size()) return colors[i];
  return colors.empty() ? Color(1.f) : colors[0];
}

char Terrain::kindAt(int column, int row) const {
  if (row < 0 || row >= static_cast<int>(kinds.size())) return palette.empty() ? ' ' : palette[0];
  const std::string& line = kinds[static_cast<std::size_t>(row)];
  if (column < 0 || column >= static_cast<int>(line.size())) return palette.empty() ? ' ' : palette[0];
  return line[static_cast<std::size_t>(column)];
}

// Samples in the object's frame and takes the result back to world space, so position and scale
// are accounted for. The point goes in with a world y of 0, which assumes an object turned about
// the vertical axis only. out is left untouched when the answer is false.
bool Terrain::heightAt(float x, float z, float& out) const {
  if (!whole_) return false;
  const Vec3 local = transform().inverseTransformPoint({x, 0.f, z});
  const std::optional<float> h = whole_->heightAt(local.x, local.z);
  if (!h) return false;
  out = transform().transformPoint({local.x, *h, local.z}).y;
  return true;
}

void Terrain::awake() {
  const HeightFieldCollider* field = getComponent<HeightFieldCollider>();
  // Two rows and two columns are the least that make a cell, and the spacing below divides by the
  // counts less one. Returning here leaves whole_ empty and the chunk count at 0.
  if (!field || field->heights().size() < 2 || field->heights()[0].size() < 2) {
    engine().log().warning("Terrain on '" + object().name() + "' needs a HeightFieldCollider with heights; nothing is drawn");
    return;
  }
  const auto& rows = field->heights();
  // The first row sets the number of columns: a shorter row is filled up with height 0 and the
  // excess of a longer one is ignored.
  const int nr = static_cast<int>(rows.size()), nc = static_cast<int>(rows[0].size());
  const Vec3 size = field->size();
  auto grid = std::make_shared<GroundGrid>();
  grid->columns = nc;
  grid->rows = nr;
  // The second part of spacing is the step along z. 11 columns over a size.x of 100 are 10 cells,
  // each 10 wide.
  grid->spacing = {size.x / static_cast<float>(nc - 1), size.z / static_cast<float>(nr - 1)};
  grid->otherDiagonal = true;  // as the physics height field splits its cells
  grid->heights.reserve(static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc));
  for (const auto& row : rows)
    for (int c = 0; c < nc; ++c) grid->heights.push_back(c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] * size.y : 0.f);
  whole_ = grid;

  auto corner = [&](int c, int r) {
    return Vec3(static_cast<float>(c) * grid->spacing.x, grid->heights[static_cast<std::size_t>(r * nc + c)],
                static_cast<float>(r) * grid->spacing.y);
  };
  int step = chunkCells;
  if (step < 1) {
    engine().log().warning("Terrain on '" + object().name() + "': chunkCells " + std::to_string(chunkCells) +
                           " is below 1; chunks of 1 cell are made");
    step = 1;
  }
  // Rounds up the number of cells divided by side: 33 rows are 32 cells, and 31 / 16 + 1 = 2
  // chunks, while 34 rows give 32 / 16 + 1 = 3. The product is taken in long long, as a large grid
  // with small chunks could overflow an int.
  const auto chunksOf = [&](int side) {
    return static_cast<long long>((nr - 2) / side + 1) * static_cast<long long>((nc - 2) / side + 1);
  };
  // With 1001 heights a side, chunks of 16 cells would be 63 * 63 = 3969, so step grows to 32,
  // where 32 * 32 = 1024 just fits. The loop ends, since a large enough step leaves a single
  // chunk.
  if (chunksOf(step) > kMaxChunks) {
    const int asked = step;
    while (chunksOf(step) > kMaxChunks) ++step;
    engine().log().warning("Terrain on '" + object().name() + "': chunks of " + std::to_string(asked) + " cells would be " +
                           std::to_string(chunksOf(asked)) + " chunks, more than " + std::to_string(kMaxChunks) +
                           "; chunks of " + std::to_string(step) + " cells are made");
  }
  for (int r0 = 0; r0 < nr - 1; r0 += step) {
    for (int c0 = 0; c0 < nc - 1; c0 += step) {
      // The last chunk of a row or column is cut off at the grid's edge and may be smaller than
      // step.
      const int r1 = std::min(r0 + step, nr - 1), c1 = std::min(c0 + step, nc - 1);
      auto mesh = std::make_shared<MeshData>();
      // Two facets a cell, three corners each of their own (a facet is one flat colour): held exactly.
      const auto corners = static_cast<std::size_t>(r1 - r0) * static_cast<std::size_t>(c1 - c0) * 6;
      mesh->positions.reserve(corners);
      mesh->normals.reserve(corners);
      mesh->colors.reserve(corners);
      mesh->indices.reserve(corners);
      auto facet = [&](int c, int r, int half, const Vec3& a, const Vec3& b, const Vec3& d, char ka, char kb, char kd) {
        // The kind most of its corners share, else its first corner's.
        const char kind = (kb == kd) ? kb : ka;
        Color color = colorOf(kind);
        // With shade at 0.06 the brightness runs from 0.94 to 1.06; the clamp below keeps bright
        // colours within 1.
        const float lit = 1.f + shade * facetNoise(c, r, half);
        color = Color(glm::clamp(Vec3(color) * lit, Vec3(0.f), Vec3(1.f)), 1.f);
        Vec3 n = glm::cross(b - a, d - a);
        // For both facets of a cell the cross product's y is spacing.x * spacing.y. Should it be
        // negative, the normal is turned up and the last two indices are swapped, so that winding
        // and normal still agree.
        const bool up = n.y >= 0.f;
        n = glm::normalize(up ? n : -n);
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vec3& p : {a, b, d}) {
          mesh->positions.push_back(p);
          mesh->normals.push_back(n);
          mesh->colors.push_back(color);
        }
        if (up) mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2});
        else mesh->indices.insert(mesh->indices.end(), {first, first + 2, first + 1});
      };
      for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
          // Split from (c + 1, r) to (c, r + 1), as the ground's collider is.
          facet(c, r, 0, corner(c, r), corner(c, r + 1), corner(c + 1, r), kindAt(c, r), kindAt(c, r + 1), kindAt(c + 1, r));
          facet(c, r, 1, corner(c + 1, r), corner(c, r + 1), corner(c + 1, r + 1), kindAt(c + 1, r), kindAt(c, r + 1),
                kindAt(c + 1, r + 1));
        }
      auto part = std::make_shared<GroundGrid>();
      // One more height than cells each way: neighbouring chunks both hold the heights on their
      // shared border, so their surfaces meet.
      part->columns = c1 - c0 + 1;
      part->rows = r1 - r0 + 1;
      part->origin = {static_cast<float>(c0) * grid->spacing.x, static_cast<float>(r0) * grid->spacing.y};
      part->spacing = grid->spacing;
      part->otherDiagonal = true;
      part->heights.reserve(static_cast<std::size_t>(r1 - r0 + 1) * static_cast<std::size_t>(c1 - c0 + 1));
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) part->heights.push_back(grid->heights[static_cast<std::size_t>(r * nc + c)]);
      mesh->ground = std::move(part);
      SceneObject& chunk = engine().createObject("Chunk " + std::to_string(r0 / step) + "," + std::to_string(c0 / step), &object());
      // The vertices are already in the terrain's frame, so the chunk must stay at its parent's
      // origin. The part grid says where it begins through its own origin instead: with c0 at 16
      // and a spacing of 10, x starts at 160.
      chunk.transform().setLocalPosition(Vec3(0.f));
      auto* renderer = chunk.addComponent<MeshRenderer>();
      renderer->color = Color(1.f);
      renderer->castShadows = false;
      renderer->customMesh = std::move(mesh);
      ++chunks_;
    }
  }
}

}  // namespace hf
