// Building widget trees in code, for screens the engine draws on its own (alerts, the simulated
// adverts): one call makes a named child object with a widget placed and coloured.
#pragma once
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace hf {

// A child of `parent` named `name` carrying a widget of kind W (Image, Label, Button, ...) of that
// size, offset from the parent's centre, in that colour.
template <class W>
W& addWidget(Engine& engine, SceneObject& parent, const char* name, Vec2 size, Vec2 offset, Color color) {
  SceneObject& o = engine.createObject(name, &parent);
  W* w = o.addComponent<W>();
  w->size = size;
  w->offset = offset;
  w->color = color;
  return *w;
}

}  // namespace hf
