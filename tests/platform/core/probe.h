// A component that writes every hook it gets into a shared journal, for lifecycle and order tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codecs.h"
#include "platform/core/scene_object.h"

namespace hf::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Component {
  HF_COMPONENT(Probe, Component)
 public:
  static void reflect(Reflector& r) {
    r.field("tagName", &Probe::tagName).field("other", &Probe::other).method("Ping", &Probe::Ping);
    r.method("Add", &Probe::Add);
  }
  std::string tagName = "p";
  Ref<SceneObject> other;
  int pings = 0;
  int added = 0;
  void note(const char* what) { journal().push_back(tagName + "." + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() { ++pings; }
  void Add(int n) { added += n; }
};

// Has no per-frame hooks: the engine must never list it for them.
class Quiet : public Component {
  HF_COMPONENT(Quiet, Component)
 public:
  static void reflect(Reflector&) {}
};

}  // namespace hf::test
