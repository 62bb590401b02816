// The native-style alert, drawn in the game: a small UI tree (canvas, dimmed backdrop, panel, title,
// message, "OK" button) built when an alert is shown and destroyed when OK is clicked. It never
// blocks the frame loop; several alerts stack, the newest on top. It survives scene loads.
#pragma once
#include <string>
#include <string_view>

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
};

// Builds the alert's tree at the top of the scene (named "AlertDialog") and returns its root.
SceneObject& showAlertDialog(Engine& engine, std::string_view title, std::string_view message);

}  // namespace hf
