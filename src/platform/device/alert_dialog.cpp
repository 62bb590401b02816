#include "platform/device/alert_dialog.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr int kAlertSortOrder = 1000;  // above every canvas of the game

template <class W>
W& widget(Engine& engine, SceneObject& parent, const char* name, Vec2 size, Vec2 offset, Color color) {
  SceneObject& o = engine.createObject(name, &parent);
  W* w = o.addComponent<W>();
  w->size = size;
  w->offset = offset;
  w->color = color;
  return *w;
}
}  // namespace

void AlertDialog::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("title", &AlertDialog::title).field("message", &AlertDialog::message).method("Close", &AlertDialog::Close);
}

void AlertDialog::Close() { engine().destroy(object()); }

SceneObject& showAlertDialog(Engine& engine, std::string_view title, std::string_view message) {
  const int stacked = static_cast<int>(engine.findObjectsOfType<AlertDialog>().size());

  SceneObject& root = engine.createObject("AlertDialog");
  root.keepAcrossScenes();
  Canvas* canvas = root.addComponent<Canvas>();
  canvas->sortOrder = kAlertSortOrder + stacked;
  AlertDialog* dialog = root.addComponent<AlertDialog>();
  dialog->title = std::string(title);
  dialog->message = std::string(message);

  // A backdrop larger than any screen: it dims the game and takes the pointer so nothing behind is hit.
  widget<Image>(engine, root, "Backdrop", {8000.f, 8000.f}, {0.f, 0.f}, {0.f, 0.f, 0.f, 0.45f});
  Image& panel = widget<Image>(engine, root, "Panel", {640.f, 300.f}, {0.f, 0.f}, {0.13f, 0.15f, 0.2f, 0.96f});
  panel.sprite = "rounded";
  SceneObject& p = panel.object();

  Label& t = widget<Label>(engine, p, "Title", {600.f, 50.f}, {0.f, 100.f}, {1.f, 1.f, 1.f, 1.f});
  t.text = std::string(title);
  t.fontSize = 32.f;
  t.raycastTarget = false;
  Label& m = widget<Label>(engine, p, "Message", {600.f, 130.f}, {0.f, 10.f}, {0.88f, 0.9f, 0.95f, 1.f});
  m.text = std::string(message);
  m.fontSize = 22.f;
  m.raycastTarget = false;

  Button& ok = widget<Button>(engine, p, "OK", {180.f, 56.f}, {0.f, -105.f}, {0.25f, 0.6f, 0.95f, 1.f});
  Ref<AlertDialog> owner = dialog;
  ok.onClick.addListener([owner](const Value&) {
    if (owner) owner->Close();
  });
  Label& okText = widget<Label>(engine, ok.object(), "Text", {180.f, 56.f}, {0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});
  okText.text = "OK";
  okText.fontSize = 26.f;
  okText.raycastTarget = false;
  return root;
}

}  // namespace hf
