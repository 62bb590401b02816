// Internal to the engine: turns scene and template descriptions (JSON) into object trees, in two
// passes (objects and components first, then fields, so references can point anywhere in the scene).
// Nothing built here is live until the engine brings it to life.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/render_settings.h"
#include "platform/core/template.h"

namespace hf {

class Engine;
class SceneObject;
class Component;
struct FieldInfo;

struct TemplateData {
  nlohmann::json object;
  std::shared_ptr<const std::string> text;  // the whole file's text, shared by its templates, for lines in messages
  std::vector<std::string> place;           // where in that text the description stands: {"templates", "2"}
};

// What one scene or template file may hold; more is refused, with the place where it went over.
// A copy of a template counts its whole tree, so a chain of copies cannot multiply past the limit.
constexpr int kMaxObjectDepth = 10000;       // objects inside objects, template copies included
constexpr int kMaxObjectsPerBuild = 100000;  // objects made by one scene load or one copy of a template
constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + 64;  // each level of objects takes two in the text
constexpr std::size_t kMaxSceneFileBytes = 64u << 20;

struct BuiltScene {
  std::string name;
  std::string file;
  RenderSettings render;
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::unordered_map<std::string, std::unique_ptr<Template>> templates;
};

// Parses JSON text; on a syntax error fills `error` with "LINE:COLUMN: what". Text larger or deeper
// than the limits above is refused unparsed.
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& error);
// The 1-based line where the value at `path` (keys and array indices) starts, or 0.
int lineOfJsonPath(const std::string& text, const std::vector<std::string>& path);

class SceneBuilder {
 public:
  // `file` and `text` name the source in messages. `templates` are the scene's own templates.
  SceneBuilder(Engine& engine, std::string file, const std::string* text,
               const std::unordered_map<std::string, std::unique_ptr<Template>>* templates);
  ~SceneBuilder();

  // Pass one: the object (and its children, and template instances) without field values.
  // The objects go to `into` (roots) or under `parent`. False with error().
  bool createTree(const nlohmann::json& desc, SceneObject* parent,
                  std::vector<std::unique_ptr<SceneObject>>* into, const std::vector<std::string>& path,
                  SceneObject** created = nullptr);
  // Pass two: every field recorded in pass one. `sceneRoots` resolve absolute paths.
  bool applyFields(const std::vector<const std::vector<std::unique_ptr<SceneObject>>*>& sceneRoots);
  const std::string& error() const { return error_; }
  int objectsCreated() const { return created_; }

 private:
  struct FieldJob;
  struct Place;
  struct Task;
  const Place* place(const Place* up, std::string step);
  bool fail(const Place* at, const std::string& what);
  const Template* findTemplate(const std::string& name);
  // The steps of createTree, in order.
  bool buildObject(Task& task);
  bool finishCopy(Task& task);
  bool fillIn(Task& task, std::unique_ptr<SceneObject> made, bool counted = false);
  bool readObjectKeys(const nlohmann::json& desc, SceneObject& obj, const Place* at);
  bool readTransform(const nlohmann::json& desc, SceneObject& obj, const Place* at);
  bool readVec3(const nlohmann::json& desc, const char* key, const Place* at, Vec3& out);
  bool addComponents(const nlohmann::json& desc, SceneObject& obj, SceneObject& treeRoot, const Place* at);
  bool queueChildren(const nlohmann::json& desc, SceneObject& obj, SceneObject& treeRoot, const Task& task);

  Engine& engine_;
  std::string file_;
  const std::string* text_;
  const std::unordered_map<std::string, std::unique_ptr<Template>>* templates_;
  std::vector<FieldJob> jobs_;
  std::deque<Place> places_;               // stable addresses: places point at the one before
  std::vector<Task> tasks_;                // descriptions still to build, the next at the back
  std::vector<const Template*> copying_;   // templates being copied, outermost first
  std::string error_;
  int created_ = 0;
};

// Counts the objects of a description, children and template instances included.
int countObjects(const nlohmann::json& desc);

}  // namespace hf
