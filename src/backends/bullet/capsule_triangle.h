// Contacts of a capsule with one triangle of a height field or mesh, worked out directly: the closest
// points of the capsule's core segment and the triangle. Bullet's general test (GJK) finds the same
// points by iteration and is most of what walking bodies on the ground cost. Only the step's contacts
// use it; queries keep Bullet's own test.
#pragma once
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

namespace hf {

class CapsuleTriangleAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleTriangleAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* triangle);
  ~CapsuleTriangleAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* triangle,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.f;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  // For (capsule, triangle) pairs only: the order a triangle callback asks in.
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };

 private:
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
};

// The closest points of segment p-q and triangle a-b-c (on the segment, on the triangle); exposed for
// its test.
void closestSegmentTriangle(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle);

}  // namespace hf
