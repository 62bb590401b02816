#include "platform/device/alert_dialog.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr int kAlertSortOrder = 1000;  // above every canvas of the game
}  // namespace

void AlertDialog::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("title", &AlertDialog::title).field("message", &AlertDialog::message).method("Close", &AlertDialog::Close);
}

void AlertDialog::Close() {
  // Later calls return here, so destroy is requested once.
  if (closed_) return;
  closed_ = true;
  engine().destroy(object());
}

SceneObject& showAlertDialog(Engine& engine, std::string_view title, std::string_view message) {
  return showChoiceDialog(engine, title, message, {{"OK", "OK", {}, true}});
}

SceneObject& showChoiceDialog(Engine& engine, std::string_view title, std::string_view message,
                              std::vector<DialogChoice> choices) {
  const int stacked = static_cast<int>(engine.findObjectsOfType<AlertDialog>().size());

  SceneObject& root = engine.createObject("AlertDialog");
  root.keepAcrossScenes();
  Canvas* canvas = root.addComponent<Canvas>();
  canvas->sortOrder = kAlertSortOrder + stacked;
  canvas->navigation = true;  // the keyboard and the pad answer it, as the menus
  AlertDialog* dialog = root.addComponent<AlertDialog>();
  dialog->title = std::string(title);
  dialog->message = std::string(message);

  // A backdrop larger than any screen: it dims the game and takes the pointer so nothing behind is hit.
  addWidget<Image>(engine, root, "Backdrop", {8000.f, 8000.f}, {0.f, 0.f}, {0.f, 0.f, 0.f, 0.45f});
  // The panel is opaque: no button or text behind it reads through.
  Image& panel = addWidget<Image>(engine, root, "Panel", {640.f, 300.f}, {0.f, 0.f}, {0.13f, 0.15f, 0.2f, 1.f});
  panel.sprite = "rounded";
  SceneObject& p = panel.object();

  Label& t = addWidget<Label>(engine, p, "Title", {600.f, 50.f}, {0.f, 100.f}, {1.f, 1.f, 1.f, 1.f});
  t.text = std::string(title);
  t.fontSize = 32.f;
  t.raycastTarget = false;
  Label& m = addWidget<Label>(engine, p, "Message", {600.f, 130.f}, {0.f, 10.f}, {0.88f, 0.9f, 0.95f, 1.f});
  m.text = std::string(message);
  m.fontSize = 22.f;
  m.raycastTarget = false;

  constexpr float kButtonWidth = 180.f, kGap = 40.f;
  const float n = static_cast<float>(choices.size());
  const float firstX = -(n - 1.f) * (kButtonWidth + kGap) / 2.f;
  Ref<AlertDialog> owner = dialog;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    DialogChoice& choice = choices[i];
    const float x = firstX + static_cast<float>(i) * (kButtonWidth + kGap);
    const Color face = i == 0 ? Color{0.25f, 0.6f, 0.95f, 1.f} : Color{0.35f, 0.37f, 0.42f, 1.f};
    Button& button = addWidget<Button>(engine, p, choice.objectName.c_str(), {kButtonWidth, 56.f}, {x, -105.f}, face);
    button.cancel = choice.isCancel;
    button.oncePerShowing = true;
    button.onClick.addListener([owner, action = std::move(choice.onChoose)](const Value&) {
      if (!owner || owner->closed()) return;  // one answer per dialog, also for two clicks in a frame
      owner->Close();
      if (action) action();
    });
    Label& text = addWidget<Label>(engine, button.object(), "Text", {kButtonWidth, 56.f}, {0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});
    text.text = choice.label;
    text.fontSize = 26.f;
    text.raycastTarget = false;
  }
  return root;
}

}  // namespace hf
