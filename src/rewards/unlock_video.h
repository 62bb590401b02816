// The carousels' unlock video: a slot beside the shown entry whose button, while that entry is locked,
// offers a rewarded video that unlocks it (LockedItem::PlayVID: the entry's key and "JustUnlocked").
// The button shows only while the shown entry is locked and no unlock video was watched this visit
// of the menu (through a CanvasGroup on it, so that the panel's own fades keep working); it can be
// pressed while the network has a video ready.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class CanvasGroup;
class Label;
class LockedItem;
class MenuScript;
class SceneObject;

class XPUnlockVideoButton : public Component {
  HF_COMPONENT(XPUnlockVideoButton, Component)
 public:
  static void reflect(Reflector& r);
  static inline const std::string kOffer = "UNLOCK WITH A VIDEO";

  Ref<MenuScript> menuScript;  // the carousel whose shown entry it unlocks
  Ref<Button> button;          // shown and hidden by this slot

  void PlayVID();
  LockedItem* shownLockedEntry() const;
  void start() override;
  void update() override;

 private:
  Ref<CanvasGroup> group_;
  Ref<LockedItem> asked_;      // the entry of the last video started here
  bool doneThisVisit_ = false;  // an unlock video was watched: no more offers until the menu loads again
};

}  // namespace hf
