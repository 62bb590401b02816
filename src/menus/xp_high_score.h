// The high-score panel's line: the best score the level stored under "score", with thousands
// separators. A value that cannot be read shows as 0 and is left in the store as it is.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace hf {

class XPHighScore : public Component {
  HF_COMPONENT(XPHighScore, Component)
 public:
  static void reflect(Reflector& r);
  std::string prefix = "Best score : ";
  void update() override;
};

}  // namespace hf
