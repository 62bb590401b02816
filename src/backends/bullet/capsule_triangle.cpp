/*
 * Finds where a capsule touches a single triangle and reports it to Bullet as a contact.
 * CreateFunc builds the algorithm in the dispatcher's memory; processCollision then moves the
 * capsule's core segment and the triangle into world space, asks closestSegmentTriangle for the
 * nearest pair of points, and turns the gap between them into a normal, a surface point and a
 * depth. The manifold that holds the contacts is either handed in or taken from the dispatcher,
 * and ownManifold_ records which, since that decides who refreshes and releases it.
 */
#include "backends/bullet/capsule_triangle.h"

#include <new>

namespace hf {

namespace {

btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // By the regions of the triangle's corners, edges and face.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are the unscaled barycentric weights of c, b and a; one at or below zero puts p
  // on or beyond the opposite edge. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is 4,
  // d3 is -12 and vc is -64, so the answer is a + ab * 4/16 = (1,0,0).
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar sum = va + vb + vc;
  if (!(sum > 0)) return a;  // no area: the edges have answered already
  return a + ab * (vb / sum) + ac * (vc / sum);
}

void closestSegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                           btVector3& c1, btVector3& c2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
    s = t = 0;
  } else if (a <= SIMD_EPSILON) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      // Parallel segments give a denom of zero, where any s may start the search; 0 is taken and t
      // follows from it.
      s = denom > 0 ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s has to be solved again for that
      // end.
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

}  // namespace

void closestSegmentTriangle(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle) {
  // The segment through the face: both points are where it crosses.
  const btVector3 n = (b - a).cross(c - a);
  if (n.length2() > SIMD_EPSILON * SIMD_EPSILON) {
    const btScalar dp = n.dot(p - a), dq = n.dot(q - a);
    // Opposite signs mean the ends lie on different sides of the plane. The dp != dq test keeps
    // out a segment lying in the plane, where both are 0 and the division below would be 0/0. With
    // dp 3 and dq -1, x lies 3/4 of the way from p to q.
    if (dp * dq <= 0 && dp != dq) {
      const btVector3 x = p + (q - p) * (dp / (dp - dq));
      if (n.dot((b - a).cross(x - a)) >= 0 && n.dot((c - b).cross(x - b)) >= 0 && n.dot((a - c).cross(x - c)) >= 0) {
        onSegment = onTriangle = x;
        return;
      }
    }
  }
  // Otherwise the nearest of: each end to the triangle, the segment to each edge.
  btScalar best = SIMD_INFINITY;
  // Only a strictly smaller distance replaces the best, so on a tie the earlier candidate stays.
  auto consider = [&](const btVector3& s, const btVector3& t) {
    const btScalar d = (s - t).length2();
    if (d < best) {
      best = d;
      onSegment = s;
      onTriangle = t;
    }
  };
  consider(p, closestOnTriangle(p, a, b, c));
  consider(q, closestOnTriangle(q, a, b, c));
  const btVector3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    btVector3 s, t;
    closestSegmentSegment(p, q, *corners[i], *corners[(i + 1) % 3], s, t);
    consider(s, t);
  }
}

CapsuleTriangleAlgorithm::CapsuleTriangleAlgorithm(btPersistentManifold* manifold,
                                                   const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* capsule,
                                                   const btCollisionObjectWrapper* triangle)
    : btActivatingCollisionAlgorithm(ci, capsule, triangle), manifold_(manifold) {}

CapsuleTriangleAlgorithm::~CapsuleTriangleAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* capsule,
                                                const btCollisionObjectWrapper* triangle, const btDispatcherInfo&,
                                                btManifoldResult* result) {
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(), triangle->getCollisionObject());
    ownManifold_ = true;
  }
  // Must come before addContactPoint, which stores into the manifold set here.
  result->setPersistentManifold(manifold_);

  const auto* cap = static_cast<const btCapsuleShape*>(capsule->getCollisionShape());
  const auto* tri = static_cast<const btTriangleShape*>(triangle->getCollisionShape());
  const btTransform& tc = capsule->getWorldTransform();
  const btTransform& tt = triangle->getWorldTransform();
  // Bullet's half height leaves out the round caps, so p and q are the centres of the end spheres.
  const btVector3 half = tc.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
  const btVector3 p = tc.getOrigin() + half, q = tc.getOrigin() - half;
  const btVector3 a = tt(tri->m_vertices1[0]), b = tt(tri->m_vertices1[1]), c = tt(tri->m_vertices1[2]);
  btVector3 onSegment, onTriangle;
  closestSegmentTriangle(p, q, a, b, c, onSegment, onTriangle);

  const btScalar radius = cap->getRadius(), margin = tri->getMargin();
  // Contacts are also reported a little before touching, up to the manifold's breaking threshold;
  // their depth is then positive.
  const btScalar reach = radius + margin + manifold_->getContactBreakingThreshold();
  const btVector3 apart = onSegment - onTriangle;
  const btScalar distance2 = apart.length2();
  if (distance2 <= reach * reach) {
    btVector3 normal, onSurface;
    btScalar depth;
    if (distance2 > btScalar(1e-12)) {
      const btScalar distance = btSqrt(distance2);
      normal = apart / distance;
      // Negative when overlapping: distance 0.32, radius 0.3 and margin 0.04 give -0.02.
      depth = distance - radius - margin;
      onSurface = onTriangle + normal * margin;
    } else {
      // The core crosses the triangle: out along the face, on the side of the capsule's middle, from the
      // end that lies behind it.
      normal = (b - a).cross(c - a);
      if (normal.length2() <= SIMD_EPSILON * SIMD_EPSILON) return;
      normal.normalize();
      if (normal.dot(tc.getOrigin() - a) < 0) normal = -normal;
      const btScalar dp = normal.dot(p - a), dq = normal.dot(q - a);
      // The signed height of the lower end over the face: with heights 0.7 and -0.1, radius 0.3
      // and margin 0.04, depth is -0.44, enough to lift the whole capsule out on the side of its
      // middle.
      const btScalar behind = btMin(dp, dq);
      const btVector3& end = dp < dq ? p : q;
      depth = behind - radius - margin;
      onSurface = end - normal * behind + normal * margin;
    }
    result->addContactPoint(normal, onSurface, depth);
  }
  // A manifold handed in is left for its owner to refresh.
  if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
  return new (memory) CapsuleTriangleAlgorithm(ci.m_manifold, ci, a, b);
}

}  // namespace hf
