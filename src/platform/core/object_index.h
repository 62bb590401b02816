// The engine's objects by name and by tag, so that finding one by a fixed name ("GameManager") costs a
// map lookup rather than a walk of the scene. Every object of the engine is in it from its making to
// its end; a search keeps only what a walk of the scene over active objects would reach, and takes the
// first in scene order, so it answers as the walk did.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hf {

class SceneObject;

class ObjectIndex {
 public:
  void add(SceneObject& o);
  void remove(SceneObject& o);
  void rename(SceneObject& o, std::string name);
  void retag(SceneObject& o, std::string tag);

  // The first reachable object of that name, or null.
  SceneObject* firstNamed(std::string_view name) const;
  // The reachable tops of the scene of that name, in scene order.
  std::vector<SceneObject*> topsNamed(std::string_view name) const;
  SceneObject* firstTagged(std::string_view tag) const;
  // Every reachable object of that tag, in scene order (objects whose destruction is under way left out).
  std::vector<SceneObject*> allTagged(std::string_view tag) const;
  // Whether a walk of the scene from its tops over active objects reaches `o`.
  static bool reachable(const SceneObject& o, bool skipDestroyed = false);

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, std::vector<SceneObject*>, TextHash, std::equal_to<>>;
  static void insert(Map& map, const std::string& key, SceneObject& o, std::size_t& slot);
  static void erase(Map& map, const std::string& key, std::size_t& slot, bool tags);
  static SceneObject* first(const Map& map, std::string_view key);

  Map byName_, byTag_;
};

}  // namespace hf
