/*
 * Adds the UI component types, from canvases and widgets to text effects, tweens and floating
 * text, to the global TypeRegistry, one add per type. UiElement, the widgets' base, is not added
 * itself.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/tween_components.h"
#include "platform/ui/widgets.h"

namespace hf {

void registerUiTypes() {
  auto& reg = TypeRegistry::global();
  reg.add<Canvas>();
  reg.add<CanvasGroup>();
  reg.add<Image>();
  reg.add<Label>();
  reg.add<Slider>();
  reg.add<ProgressBar>();
  reg.add<Button>();
  reg.add<Toggle>();
  reg.add<TextField>();
  reg.add<TextEffect>();
  reg.add<TweenAlpha>();
  reg.add<TweenPosition>();
  reg.add<TweenScale>();
  reg.add<FloatingTextRoot>();
  reg.add<FollowTarget>();
}

}  // namespace hf
