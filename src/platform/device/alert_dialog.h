// The native-style alert, drawn in the game: a small UI tree (canvas, dimmed backdrop, panel, title,
// message, "OK" button) built when an alert is shown and destroyed when OK is clicked. It never
// blocks the frame loop; several alerts stack, the newest on top. It survives scene loads. Keys and
// the pad work it as they work the menus: the arrows frame a button, Return or pad A presses it,
// Escape or pad B closes an alert with its OK (a question with its way out).
// A choice dialog is the same alert with buttons of the caller's own (a question with yes and no).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace hf {

class Engine;
class SceneObject;

// Sits on the alert's root object; tests and the inspector read what it says.
class AlertDialog : public Component {
  HF_COMPONENT(AlertDialog, Component)
 public:
  static void reflect(Reflector& r);
  std::string title;
  std::string message;
  void Close();  // what the OK button does
  bool closed() const { return closed_; }

 private:
  bool closed_ = false;
};

// Builds the alert's tree at the top of the scene (named "AlertDialog") and returns its root.
SceneObject& showAlertDialog(Engine& engine, std::string_view title, std::string_view message);

// One button of a choice dialog: its text, the name of its object (scripts click it by that name),
// what choosing it does, after the dialog has closed, and whether it is the way out that Escape,
// the back key and pad B take (the "No" of a question).
struct DialogChoice {
  std::string label;
  std::string objectName;
  std::function<void()> onChoose;
  bool isCancel = false;
};
// An alert whose buttons are `choices`, side by side in their order; any of them closes it, once.
SceneObject& showChoiceDialog(Engine& engine, std::string_view title, std::string_view message,
                              std::vector<DialogChoice> choices);

}  // namespace hf
