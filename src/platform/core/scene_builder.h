// Internal to the engine: turns scene and template descriptions (JSON) into object trees, in two
// passes (objects and components first, then fields, so references can point anywhere in the scene).
// Nothing built here is live until the engine brings it to life.
#pragma once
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
  std::string text;  // the file's text, to find lines for messages
};

struct BuiltScene {
  std::string name;
  std::string file;
  RenderSettings render;
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::unordered_map<std::string, std::unique_ptr<Template>> templates;
};

// Parses JSON text; on a syntax error fills `error` with "LINE:COLUMN: what".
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
  bool fail(const std::vector<std::string>& path, const std::string& what);
  bool applyComponentFields(Component& c, const nlohmann::json& desc, SceneObject& self, SceneObject& treeRoot,
                            const std::vector<std::string>& path, const std::string* text);
  const Template* findTemplate(const std::string& name);
  // The steps of createTree, in order.
  std::unique_ptr<SceneObject> makeObject(const nlohmann::json& desc, const std::vector<std::string>& path);
  bool readObjectKeys(const nlohmann::json& desc, SceneObject& obj, const std::vector<std::string>& path);
  bool readTransform(const nlohmann::json& desc, SceneObject& obj, const std::vector<std::string>& path);
  bool readVec3(const nlohmann::json& desc, const char* key, const std::vector<std::string>& path, Vec3& out);
  bool addComponents(const nlohmann::json& desc, SceneObject& obj, SceneObject& treeRoot,
                     const std::vector<std::string>& path);
  bool createChildren(const nlohmann::json& desc, SceneObject& obj, const std::vector<std::string>& path);

  Engine& engine_;
  std::string file_;
  const std::string* text_;
  const std::unordered_map<std::string, std::unique_ptr<Template>>* templates_;
  std::vector<FieldJob> jobs_;
  std::string error_;
  int created_ = 0;
};

// Counts the objects of a description, children and template instances included.
int countObjects(const nlohmann::json& desc);

}  // namespace hf
