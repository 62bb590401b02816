#include "level/model_baking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace hf {

namespace {

// The primitives, a little coarser than the renderer's nearest (the courses' low-poly look), and the
// baked models by what they are made of.
struct Bakery {
  MeshLibrary primitives;
  std::map<std::string, std::shared_ptr<const MeshData>> models;
};
Bakery& bakery() {
  static Bakery b;
  return b;
}

struct Part {
  MeshRenderer* renderer;
  Mat4 toModel;  // the part's frame in the model's
};

// Only a part whose object holds its renderer and nothing else is baked (its children may be parts too).
bool plainPart(const SceneObject& o) {
  for (const auto& c : o.components())
    if (!dynamic_cast<const MeshRenderer*>(c.get())) return false;
  return true;
}

Mat4 localMatrix(const Transform& t) {
  return glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1.f), t.localScale());
}

void collect(SceneObject& o, const Mat4& toModel, bool isRoot, std::vector<Part>& out) {
  if (!o.activeSelf()) return;
  const Mat4 here = isRoot ? Mat4(1.f) : toModel * localMatrix(o.transform());
  if (!isRoot && !plainPart(o)) return;  // a light, a rotator, a text: left whole, with what is under it
  if (!isRoot)
    if (MeshRenderer* r = o.getComponent<MeshRenderer>(); r && r->enabled() && !r->unlit && r->color.w > 0.999f &&
                                                        !r->customMesh)
      out.push_back({r, here});
  for (const auto& child : o.children()) collect(*child, here, false, out);
}

std::string keyOf(const std::vector<Part>& parts) {
  std::string key;
  char buf[64];
  for (const Part& p : parts) {
    key += p.renderer->mesh;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) {
        std::snprintf(buf, sizeof buf, ",%.4g", static_cast<double>(p.toModel[c][r]));
        key += buf;
      }
    for (int i = 0; i < 3; ++i) {
      std::snprintf(buf, sizeof buf, ",%.3g", static_cast<double>(p.renderer->color[i]));
      key += buf;
    }
    key += ';';
  }
  return key;
}

std::shared_ptr<const MeshData> bake(const std::vector<Part>& parts) {
  auto out = std::make_shared<MeshData>();
  for (const Part& p : parts) {
    const bool round = p.renderer->mesh != "box" && p.renderer->mesh != "plane";
    std::shared_ptr<const MeshData> m = bakery().primitives.get(p.renderer->mesh, round ? MeshDetail::Reduced : MeshDetail::Full);
    if (!m) continue;
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(p.toModel)));
    // A part mirrored by its scale turns its faces inside out: keep them wound outward.
    const bool mirrored = glm::determinant(glm::mat3(p.toModel)) < 0.f;
    const auto first = static_cast<std::uint32_t>(out->positions.size());
    const Color color(Vec3(p.renderer->color), 1.f);
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
      out->positions.push_back(Vec3(p.toModel * Vec4(m->positions[i], 1.f)));
      const Vec3 n = normals * m->normals[i];
      const float len = glm::length(n);
      out->normals.push_back(len > 1e-8f ? n / len : axis::up);
      out->colors.push_back(color);
    }
    for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      const std::uint32_t a = first + m->indices[i], b = first + m->indices[i + 1], c = first + m->indices[i + 2];
      if (mirrored) out->indices.insert(out->indices.end(), {a, c, b});
      else out->indices.insert(out->indices.end(), {a, b, c});
    }
  }
  return out;
}

}  // namespace

void BakeModel::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("castShadows", &BakeModel::castShadows);
}

void BakeModel::resetStatics() { bakery().models.clear(); }

void BakeModel::awake() {
  std::vector<Part> parts;
  collect(object(), Mat4(1.f), true, parts);
  if (parts.empty()) return;
  const std::string key = keyOf(parts);
  std::shared_ptr<const MeshData>& mesh = bakery().models[key];
  if (!mesh) mesh = bake(parts);
  MeshRenderer* own = getComponent<MeshRenderer>();
  if (!own) own = object().addComponent<MeshRenderer>();
  own->customMesh = mesh;
  own->color = Color(1.f);
  own->castShadows = castShadows;
  // The parts are drawn by the model now; a part's object left with nothing is removed (deepest first,
  // so that a part whose children all go goes too).
  std::vector<const SceneObject*> gone;
  for (auto p = parts.rbegin(); p != parts.rend(); ++p) {
    SceneObject& o = p->renderer->object();
    p->renderer->setEnabled(false);
    engine().destroy(*p->renderer);
    bool empty = o.components().size() == 1;
    for (const auto& child : o.children())
      empty = empty && std::find(gone.begin(), gone.end(), child.get()) != gone.end();
    if (!empty) continue;
    engine().destroy(o);
    gone.push_back(&o);
  }
  baked_ = static_cast<int>(parts.size());
}

void BakeModel::start() { engine().destroy(*this); }  // its work is done: one component less to walk past

}  // namespace hf
