// How each widget looks: images, labels (with text effects), sliders and progress bars, buttons,
// toggles and text fields, in the colours and alpha of their state.
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

// Turns canvases into a flat list of quads and texts in drawing order. buildUiCommands() sorts the
// canvases and gives each an Emitter with its own scale; drawTree() walks the hierarchy,
// drawElement() picks the look by component type, and the Emitter appends to the shared output.
// The order of commands is the stacking order, so the sequence of calls inside a widget matters:
// backgrounds come first, then fills, handles and text. Commands too faint to see are dropped on
// the way.
constexpr float kVisible = 0.002f;   // commands fainter than this are left out
constexpr float kCornerUnits = 8.f;  // how round rounded pictures are, in canvas units
constexpr Color kFocusColor{1.f, 0.85f, 0.15f, 1.f};

std::size_t codePointCount(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct Emitter {
  std::vector<UiCommand>& out;
  CanvasMapping map;

  void quad(const Vec4& rect, const Color& color, UiShape shape) {
    if (color.w < kVisible || rect.z <= 0.f || rect.w <= 0.f) return;
    UiCommand c;
    c.kind = UiCommand::Kind::Quad;
    c.rect = rect;
    c.color = color;
    c.shape = shape;
    // Capped at half the shorter side: at scale 1.5 the radius would be 12 pixels, but a quad 10
    // pixels high gets 5.
    c.cornerRadius = std::min(kCornerUnits * map.scale, 0.5f * std::min(rect.z, rect.w));
    out.push_back(std::move(c));
  }
  // Returns the stored command for the caller to extend, or null when nothing was added. The
  // pointer lasts only until the next command is appended, as the vector may move.
  UiCommand* text(const Vec4& rect, const std::string& s, float px, const Color& color, TextAlign align, bool bold) {
    if (s.empty() || color.w < kVisible || px <= 0.f) return nullptr;
    UiCommand c;
    c.kind = UiCommand::Kind::Text;
    c.rect = rect;
    c.text = s;
    c.fontPixels = px;
    c.color = color;
    c.align = align;
    c.bold = bold;
    out.push_back(std::move(c));
    return &out.back();
  }
};

// Replaces the colour's alpha rather than multiplying it; drawSlider() multiplies its back and
// fill alpha in beforehand.
Color withAlpha(const Color& c, float a) { return {c.x, c.y, c.z, a}; }
Color dimmed(const Color& c) { return {c.x * 0.55f, c.y * 0.55f, c.z * 0.55f, c.w * 0.7f}; }

void drawLabel(Emitter& e, const Label& l, const Vec4& rect, float alpha) {
  const float px = l.fontSize * e.map.scale * std::fabs(l.canvasScale().y);  // scale tweens pop the text too
  UiCommand* c = e.text(rect, l.text, px, withAlpha(l.color, alpha), l.alignment, false);
  if (!c) return;
  const TextEffect* fx = l.getComponent<TextEffect>();
  if (!fx || !fx->isActiveAndEnabled()) return;
  c->effect = fx->entry;
  const std::size_t n = codePointCount(l.text);
  // One progress value per code point, not per byte, so that letters outside ASCII do not shift
  // the effect.
  c->letterProgress.resize(n);
  for (std::size_t i = 0; i < n; ++i) c->letterProgress[i] = clamp01(fx->letterProgress(i));
}

void drawSlider(Emitter& e, const Slider& s, const Vec4& rect, float alpha, bool handle) {
  e.quad(rect, withAlpha(s.backColor, s.backColor.w * alpha), UiShape::Rounded);
  const float t = clamp01(s.normalized());
  e.quad({rect.x, rect.y, rect.z * t, rect.w}, withAlpha(s.fillColor, s.fillColor.w * alpha), UiShape::Rounded);
  if (!handle) return;
  const float d = rect.w * 1.4f;
  // Centres the knob on the end of the fill: a track 200 wide and 20 high at half way puts a
  // 28-pixel circle at rect.x + 86.
  e.quad({rect.x + rect.z * t - d * 0.5f, rect.y + rect.w * 0.5f - d * 0.5f, d, d}, withAlpha(s.color, alpha),
         UiShape::Circle);
}

void drawToggle(Emitter& e, const Toggle& t, const Vec4& rect, float alpha) {
  const bool live = t.interactable && t.effectiveInteractable();
  const float side = std::min(rect.z, rect.w);
  // A square as large as fits, at the left edge and centred in height; the rest of the rectangle
  // stays undrawn.
  const Vec4 box{rect.x, rect.y + (rect.w - side) * 0.5f, side, side};
  Color frame = withAlpha(t.color, alpha);
  if (!live) frame = dimmed(frame);
  e.quad(box, frame, UiShape::Rounded);
  if (!t.isOn()) return;
  const float inset = side * 0.15f;
  Color fill{0.2f, 0.65f, 0.3f, alpha};
  if (!live) fill = dimmed(fill);
  e.quad({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, fill, UiShape::Rounded);
  e.text(box, "\xE2\x9C\x93", side * 0.8f, {1.f, 1.f, 1.f, fill.w}, TextAlign::Center, true);  // a check mark
}

void drawTextField(Emitter& e, const TextField& f, const Vec4& rect, float alpha) {
  Color box = withAlpha(f.color, alpha);
  if (!f.interactable || !f.effectiveInteractable()) box = dimmed(box);
  e.quad(rect, box, UiShape::Rounded);
  // A quarter of the height, up to 12 canvas units: at scale 1, a height of 40 pads by 10 and one
  // of 60 by 12.
  const float pad = std::min(rect.w * 0.25f, 12.f * e.map.scale);
  const Vec4 inner{rect.x + pad, rect.y, rect.z - 2 * pad, rect.w};
  const float px = rect.w * 0.55f;
  if (!f.text.empty()) e.text(inner, f.text, px, {0.08f, 0.08f, 0.1f, alpha}, TextAlign::Left, false);
  else e.text(inner, f.placeholder, px, {0.45f, 0.45f, 0.5f, alpha * 0.9f}, TextAlign::Left, false);
}

// `groupAlpha` is the effective alpha of the nearest canvas group on or above the element's object,
// null when there is none: the element's effective alpha without a walk up the tree for each one.
void drawElement(Emitter& e, const UiElement& el, const float* groupAlpha) {
  const float alpha = clamp01(groupAlpha ? el.ownAlpha() * *groupAlpha : el.ownAlpha());
  if (alpha < kVisible) return;
  Vec4 rect = e.map.toScreen(el.canvasRect());
  if (rect.z < 0.f) rect.x += rect.z, rect.z = -rect.z;  // a negative scale flips the rectangle
  if (rect.w < 0.f) rect.y += rect.w, rect.w = -rect.w;
  if (auto* img = el.as<Image>()) {
    UiShape shape = UiShape::Rect;
    if (img->sprite == "circle") shape = UiShape::Circle;
    else if (img->sprite == "rounded") shape = UiShape::Rounded;
    e.quad(rect, withAlpha(img->color, alpha), shape);
  } else if (auto* label = el.as<Label>()) {
    drawLabel(e, *label, rect, alpha);
  } else if (auto* bar = el.as<ProgressBar>()) {
    drawSlider(e, *bar, rect, alpha, false);
  } else if (auto* slider = el.as<Slider>()) {
    drawSlider(e, *slider, rect, alpha, slider->interactable);
  } else if (auto* button = el.as<Button>()) {
    const bool live = button->interactable && button->effectiveInteractable();
    if (el.object().getComponent<Image>()) {
      // The object's image is the button's face: a locked button only shades it.
      if (!live) e.quad(rect, {0.f, 0.f, 0.f, 0.45f * alpha}, UiShape::Rect);
    } else {
      Color c = withAlpha(button->color, alpha);
      e.quad(rect, live ? c : dimmed(c), UiShape::Rounded);
    }
  } else if (auto* toggle = el.as<Toggle>()) {
    drawToggle(e, *toggle, rect, alpha);
  } else if (auto* field = el.as<TextField>()) {
    drawTextField(e, *field, rect, alpha);
  }
}

void drawTree(Emitter& e, const UiVisits& visits, const SceneObject& o, bool isRoot, const float* groupAlpha) {
  if (!o.activeInHierarchy()) return;
  if (!isRoot && o.getComponent<Canvas>()) return;  // drawn as a canvas of its own
  float mine;
  if (const CanvasGroup* g = o.getComponent<CanvasGroup>()) {
    mine = g->effectiveAlpha();
    groupAlpha = &mine;
  }
  for (const auto& c : o.components())
    if (auto* el = std::as_const(*c).as<UiElement>(); el && el->enabled() && !o.destroyQueued())
      drawElement(e, *el, groupAlpha);
  for (const UiVisits::Edge& child : visits.childrenOf(o)) drawTree(e, visits, *child.second, false, groupAlpha);
}

// The keyboard and pad focus: a bright frame just outside the control.
void drawFocus(Emitter& e, const UiElement& el) {
  Vec4 r = e.map.toScreen(el.canvasRect());
  if (r.z < 0.f) r.x += r.z, r.z = -r.z;
  if (r.w < 0.f) r.y += r.w, r.w = -r.w;
  const float gap = 4.f * e.map.scale, t = 4.f * e.map.scale;
  // The outer edge of the frame: at scale 1 a control at (50, 50) of 100 by 40 gives (42, 42) and
  // 116 by 56.
  const Vec4 o{r.x - gap - t, r.y - gap - t, r.z + 2 * (gap + t), r.w + 2 * (gap + t)};
  const Color c = kFocusColor;
  e.quad({o.x, o.y, o.z, t}, c, UiShape::Rect);
  e.quad({o.x, o.y + o.w - t, o.z, t}, c, UiShape::Rect);
  // The side bars leave out the corners, which the first two bars already cover.
  e.quad({o.x, o.y + t, t, o.w - 2 * t}, c, UiShape::Rect);
  e.quad({o.x + o.z - t, o.y + t, t, o.w - 2 * t}, c, UiShape::Rect);
}

}  // namespace

void UiVisits::build(Engine& engine) {
  edges_.clear();
  const std::uint64_t stamp = engine.nextStamp();
  engine.kinds().enabled<UiElement>().forEach<UiElement>([&](UiElement& el) {
    for (const SceneObject* o = &el.object(); o && o->markOnce(stamp);) {
      const SceneObject* p = o->parent();
      if (p) edges_.emplace_back(p, o);
      o = p;
    }
  });
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) {
    return a.first != b.first ? std::less<>()(a.first, b.first) : a.second->siblingPlace() < b.second->siblingPlace();
  });
}

std::span<const UiVisits::Edge> UiVisits::childrenOf(const SceneObject& o) const {
  const auto lo = std::lower_bound(edges_.begin(), edges_.end(), &o,
                                   [](const Edge& e, const SceneObject* p) { return std::less<>()(e.first, p); });
  auto hi = lo;
  while (hi != edges_.end() && hi->first == &o) ++hi;
  // From a pointer and a count: the browser build's C++ library makes no span from iterators.
  return {edges_.data() + (lo - edges_.begin()), static_cast<std::size_t>(hi - lo)};
}

CanvasMapping canvasMapping(const Canvas& canvas, const Vec2& screen) { return {canvas.scaleFor(screen)}; }

void buildUiCommands(Engine& engine, const Vec2& screen, std::vector<UiCommand>& out, UiVisits* visits) {
  std::vector<Canvas*> canvases;  // from the list of enabled canvases, in scene order
  for (Component* c : engine.kinds().enabled<Canvas>().inSceneOrder()) canvases.push_back(static_cast<Canvas*>(c));
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  const UiSystem* ui = engine.system<UiSystem>();
  // The frame goes only round a control on show: one faded out or slid away keeps the focus (the next
  // screen takes it over) but not the frame.
  const UiElement* focus = ui && ui->navigation().focusVisible() ? ui->navigation().focus() : nullptr;
  if (focus && !ui->navigation().onShow(*focus)) focus = nullptr;
  UiVisits own;
  if (!visits) visits = &own;
  visits->build(engine);
  for (Canvas* canvas : canvases) {
    Emitter e{out, canvasMapping(*canvas, screen)};
    const SceneObject* above = canvas->object().parent();
    const CanvasGroup* group = above ? above->getComponentInParent<CanvasGroup>() : nullptr;
    const float groupAlpha = group ? group->effectiveAlpha() : 1.f;
    drawTree(e, *visits, canvas->object(), true, group ? &groupAlpha : nullptr);
    if (focus && focus->canvas() == canvas && focus->isActiveAndEnabled()) drawFocus(e, *focus);
  }
}

}  // namespace hf
