// Bullet shapes from the engine's shape descriptions: boxes, spheres, capsules, triangle meshes, convex
// hulls and height fields, alone or in a compound for bodies of several colliders.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>

#include "backends/bullet/bullet_backend.h"
#include "backends/bullet/bullet_convert.h"

namespace hf {

namespace {

template <class T, class... Args>
T* keep(BulletBackend::ShapeSet& set, Args&&... args) {
  auto shape = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = shape.get();
  set.shapes.push_back(std::move(shape));
  return raw;
}

}  // namespace

btCollisionShape* BulletBackend::makeShape(const ShapeDesc& s, ShapeSet& set, btTransform& local) {
  local.setIdentity();
  switch (s.kind) {
    case ShapeKind::Box: {
      auto* box = keep<btBoxShape>(set, bt::v(s.halfExtents));
      // The margin lies inside a box; keep it a small share of thin boxes.
      const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(0.04f, thinnest * 0.2f));
      return box;
    }
    case ShapeKind::Sphere: return keep<btSphereShape>(set, s.radius);
    case ShapeKind::Capsule: {
      const float between = std::max(0.f, s.height - 2 * s.radius);
      if (s.axis == 0) return keep<btCapsuleShapeX>(set, s.radius, between);
      if (s.axis == 2) return keep<btCapsuleShapeZ>(set, s.radius, between);
      return keep<btCapsuleShape>(set, s.radius, between);
    }
    case ShapeKind::ConvexMesh: {
      auto* hull = keep<btConvexHullShape>(set);
      for (const Vec3& p : s.mesh->vertices) hull->addPoint(bt::v(p * s.scale), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(0.02f);
      return hull;
    }
    case ShapeKind::Mesh: {
      set.data.push_back(s.mesh);
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(s.mesh->indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.mesh->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
      part.m_numVertices = static_cast<int>(s.mesh->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.mesh->vertices.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      auto arrays = std::make_unique<btTriangleIndexVertexArray>();
      arrays->addIndexedMesh(part, PHY_INTEGER);
      btStridingMeshInterface* raw = arrays.get();
      set.meshes.push_back(std::move(arrays));
      raw->setScaling(btVector3(std::abs(s.scale.x), std::abs(s.scale.y), std::abs(s.scale.z)));
      return keep<btBvhTriangleMeshShape>(set, raw, true);
    }
    case ShapeKind::HeightField: {
      const HeightGrid& g = *s.grid;
      set.data.push_back(s.grid);
      auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
      float minH = *lo, maxH = *hi;
      if (maxH - minH < 1e-4f) maxH = minH + 1e-4f;  // a flat field still needs a height range
      auto* field = keep<btHeightfieldTerrainShape>(set, g.columns, g.rows, g.heights.data(), minH, maxH, 1, false);
      field->setLocalScaling(btVector3(g.spacingX, 1.f, g.spacingZ));
      // Bullet centres the field on its box; the engine's grid starts at its corner.
      local.setOrigin(btVector3((g.columns - 1) * g.spacingX * 0.5f, (minH + maxH) * 0.5f,
                                (g.rows - 1) * g.spacingZ * 0.5f));
      // What the field's inner edges join, so that contacts on them can take the faces' normals (a body
      // rolling over the ground would otherwise catch on the edges between its triangles).
      auto edges = std::make_shared<btTriangleInfoMap>();
      btGenerateInternalEdgeInfo(field, edges.get());
      set.data.push_back(edges);
      return field;
    }
  }
  return nullptr;
}

void BulletBackend::buildShapes(const std::vector<ShapeDesc>& descs, ShapeSet& set) {
  if (descs.empty()) {  // a body with no solid collider: something to carry its mass, touching nothing
    set.root = keep<btSphereShape>(set, 0.05f);
    return;
  }
  if (descs.size() == 1) {
    btTransform local;
    set.root = makeShape(descs[0], set, local);
    set.offset = bt::t(descs[0].position, descs[0].rotation) * local;
    set.placed = !(set.offset == btTransform::getIdentity());
    return;
  }
  auto* compound = keep<btCompoundShape>(set, descs.size() > 8);
  for (const ShapeDesc& s : descs) {
    btTransform local;
    btCollisionShape* child = makeShape(s, set, local);
    compound->addChildShape(bt::t(s.position, s.rotation) * local, child);
  }
  set.root = compound;
  set.compound = true;
}

}  // namespace hf
