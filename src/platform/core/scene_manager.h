// Scenes: data files under data/scenes, found through the registry data/scenes/scenes.json by name
// and build index, loaded at the end of a frame or over several frames with a true progress fraction.
// A missing or broken scene file is reported (file, place, what is wrong) and the current scene stays.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/async_operation.h"
#include "platform/core/render_settings.h"
#include "platform/core/template.h"

namespace hf {

class Engine;
class SceneObject;
struct BuiltScene;
struct ParsedScene;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Reads the registry under `contentRoot` (which holds scenes/ and templates/). False with `error`.
  bool open(const std::string& contentRoot, std::string& error);
  const std::string& contentRoot() const { return root_; }
  const std::vector<std::string>& buildList() const { return buildList_; }
  bool has(std::string_view name) const;
  int buildIndex(std::string_view name) const;  // -1 when not registered
  // Registers a scene held in memory (tests, tools); it shadows a file of the same name.
  void addSceneText(const std::string& name, std::string jsonText);

  const std::string& activeSceneName() const { return active_; }
  RenderSettings& renderSettings() { return render_; }

  // Replaces the scene at the end of this frame. False, with one logged error, when the scene is
  // unknown or its file is broken: the current scene stays.
  bool load(std::string_view name);
  bool load(int buildIndex);
  // Builds the scene a little each frame; its progress is the share of objects built.
  std::shared_ptr<const AsyncOperation> loadAsync(std::string_view name);
  // How much of an asynchronous load a frame builds. By default a fixed number of objects, from the
  // frame after the one that asks: the same objects on the same frames in every run, as a replay
  // needs. With a budget, each frame builds for as long as `seconds` of `clock` (a steady clock in
  // seconds; the system's when empty) last, at least one object tree, from the frame that asks on:
  // for runs whose frames follow the wall clock anyway, where a fixed count would leave most of each
  // frame idle while the loading bar is paced at the frame rate. Zero seconds: the fixed count again.
  void setAsyncBuildBudget(double seconds, std::function<double()> clock = {});
  bool asyncBuildTimed() const { return budgetSeconds_ > 0; }
  // Replaces the scene now; for start-up and tests, never from inside a frame.
  bool loadNow(std::string_view name, std::string* error = nullptr);

  // The template of that name: the scene's own first, then data/templates/<name>.json.
  const Template* findTemplate(std::string_view name);
  // Parses a template from text (tests, tools).
  const Template* addTemplateText(const std::string& name, const std::string& jsonText, std::string& error);

  std::vector<std::unique_ptr<SceneObject>>& roots() { return roots_; }
  std::vector<std::unique_ptr<SceneObject>>& persistentRoots() { return persistent_; }

  // Engine side: called once a frame after destructions.
  void applyPending();
  bool hasPending() const { return pending_ != nullptr || asyncJob_ != nullptr; }
  void stepAsync();  // a slice of an asynchronous load; called by the engine each frame
  void unloadAll();  // destroys every object, also the persistent ones (shutdown, tests)

 private:
  struct AsyncJob;
  std::optional<std::string> readSceneText(std::string_view name, std::string& file, std::string& error);
  std::unique_ptr<BuiltScene> buildWhole(std::string_view name, std::string& error);
  void activate(std::unique_ptr<BuiltScene> scene);
  void reportLoadError(const std::string& error);

  Engine& engine_;
  std::string root_;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, std::string> sceneTexts_;
  std::string active_;
  RenderSettings render_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> persistent_;
  std::unique_ptr<BuiltScene> pending_;
  std::unique_ptr<AsyncJob> asyncJob_;
  double budgetSeconds_ = 0;
  std::function<double()> budgetClock_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  std::unordered_map<std::string, std::unique_ptr<Template>> fileTemplates_;
  std::unordered_map<std::string, std::unique_ptr<Template>> sceneTemplates_;
  std::vector<std::unique_ptr<Template>> orphanTemplates_;  // kept while objects may still use them
};

}  // namespace hf
