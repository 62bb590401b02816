// A power's upgraded values in a level: each time it is enabled it reads the duration, cooldown and
// damage that the shop stored for the item named `loadName` ("item_" + name + "_duration" ...). A value
// the shop has not stored yet is the item's starting value from the game's item table (0 for an item
// the game does not know), so a level plays right before the shop was ever opened.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace hf {

class XPLoadData : public Component {
  HF_COMPONENT(XPLoadData, Component)
 public:
  static void reflect(Reflector& r);

  float duration = 0.f;
  float cooldown = 0.f;
  float damage = 0.f;
  std::string loadName;

  void onEnable() override;
};

}  // namespace hf
