/*
 * Turns a scene's name into the running scene. The text comes from memory or from a listed file,
 * is parsed and checked, and is built into a BuiltScene apart from the current roots; activate()
 * then swaps it in, so a failed build leaves the current roots in place. A load asked for inside a
 * frame waits in pending_ for applyPending(), and an asynchronous load does the same work in
 * slices through stepAsync() before ending in pending_ too. Templates are looked up here as well;
 * replaced ones are kept, because callers are given plain pointers to them.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"

namespace hf {

using nlohmann::json;

// What an asynchronous load carries from one stepAsync() to the next. Members are destroyed in
// reverse order, so `builder` goes before `built` and `text`, into which it was given pointers.
struct SceneManager::AsyncJob {
  std::string name;
  std::shared_ptr<AsyncOperation> op;
  std::shared_ptr<const std::string> text;
  // Must last until the final tree is made: each slice reads its descriptions from here.
  json doc;
  std::unique_ptr<BuiltScene> built;
  std::unique_ptr<SceneBuilder> builder;
  // Index in "objects" of the next top-level tree, where the following slice goes on.
  std::size_t nextRoot = 0;
  // One for the parsing plus the objects counted in the descriptions. Progress is divided by it,
  // so it starts at 1, not 0.
  int total = 1;
  bool parsed = false;
};

namespace {
constexpr int kObjectsPerAsyncSlice = 64;  // a slice per frame keeps a loading bar moving smoothly (untimed)

// Only a regular file no larger than a scene may be is read: a link to a device or a FIFO in the
// content folder must not hang or swallow the game.
bool readFile(const std::string& path, std::string& out) {
  std::error_code ec;
  // The check follows links, so the target's kind decides. The size is asked only of a regular
  // file, and `ec` is tested last because both calls set it.
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxSceneFileBytes || ec)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file still counts as read: inserting nothing sets only the fail bit of `ss`, and
  // `out` becomes empty.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
// Stands here because AsyncJob is a complete type only in this file, and destroying the job needs
// that.
SceneManager::~SceneManager() = default;

// Reads the build order. The old list is emptied first, so a failed open does not leave the
// earlier content's names behind.
bool SceneManager::open(const std::string& contentRoot, std::string& error) {
  root_ = contentRoot;
  buildList_.clear();
  const std::string file = root_ + "/scenes/scenes.json";
  std::string text;
  if (!readFile(file, text)) {
    error = file + ": cannot be read";
    return false;
  }
  json doc;
  std::string why;
  if (!parseJsonText(text, doc, why)) {
    // `why` begins with LINE:COLUMN, so the message reads like "scenes.json:3:7: ...".
    error = file + ":" + why;
    return false;
  }
  auto list = doc.find("scenes");
  // find() on a value that is not an object gives end(), so calling it before is_object() is
  // harmless.
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    error = file + ": expected {\"scenes\": [names in build order]}";
    return false;
  }
  for (const auto& n : *list) {
    if (!n.is_string()) {
      error = file + ": every scene name must be a string";
      return false;
    }
    buildList_.push_back(n.get<std::string>());
  }
  return true;
}

bool SceneManager::has(std::string_view name) const { return buildIndex(name) >= 0 || sceneTexts_.count(std::string(name)); }

// The position in the list is the number load(int) takes. A name listed twice gives its first
// position; an unknown one gives -1.
int SceneManager::buildIndex(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::addSceneText(const std::string& name, std::string jsonText) { sceneTexts_[name] = std::move(jsonText); }

// Text added with addSceneText() wins over a file of the same name and needs no place in the build
// list. Otherwise only a listed name is turned into a path. `file` receives the label that later
// messages start with.
std::optional<std::string> SceneManager::readSceneText(std::string_view name, std::string& file, std::string& error) {
  const std::string key(name);
  if (auto it = sceneTexts_.find(key); it != sceneTexts_.end()) {
    file = "scene " + key;
    return it->second;
  }
  if (buildIndex(name) < 0) {
    error = "there is no scene named \"" + key + "\"";
    return std::nullopt;
  }
  file = root_ + "/scenes/" + key + ".json";
  std::string text;
  if (!readFile(file, text)) {
    error = file + ": the scene \"" + key + "\" is registered but its file cannot be read";
    return std::nullopt;
  }
  return text;
}

// Top level of a scene file: {"render": {...}, "templates": [...], "objects": [...]}.
// Its templates take their descriptions out of `doc` (no deep copies) and share the file's text.
static bool readHeader(json& doc, BuiltScene& built, const std::shared_ptr<const std::string>& sharedText,
                       std::string& error, const std::string& file) {
  const std::string& text = *sharedText;
  // Gives "FILE:LINE: ", or "FILE: " when the line is not found (0). It searches the text again,
  // so it is called only once an error is certain.
  auto where = [&](const std::vector<std::string>& path) {
    const int line = lineOfJsonPath(text, path);
    return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
  };
  if (!doc.is_object()) {
    error = file + ": a scene must be a JSON object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    // Keys starting with '_' are passed over unread at this level; inside "render" they are
    // refused like other unknown keys.
    if (k != "render" && k != "templates" && k != "objects" && k[0] != '_') {
      error = where({k}) + "unknown key \"" + k + "\" (a scene has render, templates, objects)";
      return false;
    }
  }
  if (auto r = doc.find("render"); r != doc.end()) {
    if (!r->is_object()) {
      error = where({"render"}) + "\"render\" must be an object";
      return false;
    }
    RenderSettings& rs = built.render;
    // Takes three or four numbers; with three, the fourth component keeps the value it had. The
    // 1e30 bound keeps the conversion from double within what a float can hold.
    auto color = [&](const char* key, Color& out) {
      auto c = r->find(key);
      if (c == r->end()) return true;
      if (!c->is_array() || c->size() < 3 || c->size() > 4) return false;
      for (std::size_t i = 0; i < c->size(); ++i) {
        if (!(*c)[i].is_number() || std::fabs((*c)[i].get<double>()) > 1e30) return false;
        out[static_cast<int>(i)] = (*c)[i].get<float>();
      }
      return true;
    };
    for (auto it = r->begin(); it != r->end(); ++it) {
      const std::string& k = it.key();
      bool ok = true;
      // In these lines the assignment sits behind the kind check: `&&` skips it on a wrong kind,
      // and the comma makes the whole true once it is done.
      if (k == "sky") ok = it->is_string() && (rs.skyMaterial = it->get<std::string>(), true);
      else if (k == "fog") ok = it->is_boolean() && (rs.fog = it->get<bool>(), true);
      else if (k == "fogStart") ok = it->is_number() && std::fabs(it->get<double>()) < 1e30 && (rs.fogStart = it->get<float>(), true);
      else if (k == "fogEnd") ok = it->is_number() && std::fabs(it->get<double>()) < 1e30 && (rs.fogEnd = it->get<float>(), true);
      else if (k == "fogColor") ok = color("fogColor", rs.fogColor);
      else if (k == "ambient") ok = color("ambient", rs.ambient);
      else {
        error = where({"render", k}) + "unknown render setting \"" + k + "\" (sky, fog, fogStart, fogEnd, fogColor, ambient)";
        return false;
      }
      if (!ok) {
        error = where({"render", k}) + "render setting \"" + k + "\" has a value of the wrong kind";
        return false;
      }
    }
  }
  if (auto t = doc.find("templates"); t != doc.end()) {
    if (!t->is_array()) {
      error = where({"templates"}) + "\"templates\" must be an array";
      return false;
    }
    for (std::size_t i = 0; i < t->size(); ++i) {
      json& d = (*t)[i];
      auto n = d.is_object() ? d.find("name") : d.end();
      if (!d.is_object() || n == d.end() || !n->is_string()) {
        error = where({"templates", std::to_string(i)}) + "a template needs a \"name\"";
        return false;
      }
      auto tpl = std::make_unique<Template>();
      // The name must be copied before `d` is moved below, since `n` points into `d`. The move
      // leaves a null in the array, so later indices still match the text.
      tpl->name = n->get<std::string>();
      tpl->source = file;
      auto data = std::make_shared<TemplateData>();
      data->object = std::move(d);
      data->text = sharedText;  // whole file: lines in messages stay right
      data->place = {"templates", std::to_string(i)};
      tpl->data = std::move(data);
      // When two templates share a name, the later one replaces the earlier.
      built.templates[tpl->name] = std::move(tpl);
    }
  }
  // A scene without "objects" is valid and simply has no roots.
  if (auto o = doc.find("objects"); o != doc.end() && !o->is_array()) {
    error = where({"objects"}) + "\"objects\" must be an array";
    return false;
  }
  return true;
}

// Does a whole load in one go, short of making it live. Null means failure, with `error` filled,
// and the half-built scene is freed on the way out.
std::unique_ptr<BuiltScene> SceneManager::buildWhole(std::string_view name, std::string& error) {
  std::string file;
  auto read = readSceneText(name, file, error);
  if (!read) return nullptr;
  // Shared because the templates keep the text after this function returns.
  const auto text = std::make_shared<const std::string>(std::move(*read));
  json doc;
  std::string why;
  if (!parseJsonText(*text, doc, why)) {
    error = file + ":" + why;
    return nullptr;
  }
  auto built = std::make_unique<BuiltScene>();
  built->name = std::string(name);
  built->file = file;
  if (!readHeader(doc, *built, text, error, file)) return nullptr;
  SceneBuilder builder(engine_, file, text.get(), &built->templates);
  if (auto objs = doc.find("objects"); objs != doc.end()) {
    for (std::size_t i = 0; i < objs->size(); ++i)
      if (!builder.createTree((*objs)[i], nullptr, &built->roots, {"objects", std::to_string(i)})) {
        error = builder.error();
        return nullptr;
      }
  }
  // Runs after the last tree, since a field may refer to an object in a later one. Kept objects
  // are passed too, so absolute paths can reach them.
  if (!builder.applyFields({&built->roots, &persistent_})) {
    error = builder.error();
    return nullptr;
  }
  return built;
}

void SceneManager::reportLoadError(const std::string& error) {
  engine_.log().error(error + (active_.empty() ? std::string() : "; the scene \"" + active_ + "\" stays"));
}

// Builds at once even inside a frame, so a bad scene is reported to the caller straight away.
// There, true means built and waiting, not yet live.
bool SceneManager::load(std::string_view name) {
  std::string error;
  auto built = buildWhole(name, error);
  if (!built) {
    reportLoadError(error);
    return false;
  }
  pending_ = std::move(built);  // a later load in the same frame wins
  if (!engine_.insideFrame()) applyPending();
  return true;
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) {
    reportLoadError("there is no scene with build index " + std::to_string(index));
    return false;
  }
  return load(buildList_[static_cast<std::size_t>(index)]);
}

// Unlike load(), it activates at once even inside a frame, without going through pending_.
bool SceneManager::loadNow(std::string_view name, std::string* errorOut) {
  std::string error;
  auto built = buildWhole(name, error);
  if (!built) {
    if (errorOut) *errorOut = error;
    reportLoadError(error);
    return false;
  }
  activate(std::move(built));
  return true;
}

// The result is never null: when the text cannot be read, it is an operation that has already
// failed. Syntax and build errors show up later, in stepAsync().
std::shared_ptr<const AsyncOperation> SceneManager::loadAsync(std::string_view name) {
  auto job = std::make_unique<AsyncJob>();
  job->name = std::string(name);
  job->op = std::make_shared<AsyncOperation>();
  std::string file, error;
  auto text = readSceneText(name, file, error);
  if (!text) {
    reportLoadError(error);
    job->op->fail(error);
    return job->op;
  }
  job->text = std::make_shared<const std::string>(std::move(*text));
  job->built = std::make_unique<BuiltScene>();
  job->built->name = job->name;
  job->built->file = file;
  // Copied first because the job is moved away on the next line, and stepAsync() may end it before
  // the return.
  auto op = job->op;
  asyncJob_ = std::move(job);
  if (asyncBuildTimed()) stepAsync();  // this frame's share; it may finish the build
  return op;
}

void SceneManager::setAsyncBuildBudget(double seconds, std::function<double()> clock) {
  // Zero, negative and NaN budgets all become 0; a timed step then still builds one tree, as
  // room() lets the first through.
  budgetSeconds_ = seconds > 0 ? seconds : 0;
  if (!clock)
    clock = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  budgetClock_ = std::move(clock);
}

// Does one share of the work: parse and read the header once, then build trees, then, after the
// last, apply the fields and hand the scene to pending_. An untimed job stops after parsing until
// the next call; a timed one goes on while budget is left.
void SceneManager::stepAsync() {
  if (!asyncJob_) return;
  AsyncJob& job = *asyncJob_;
  const bool timed = asyncBuildTimed();
  const double began = timed ? budgetClock_() : 0;
  const auto spent = [&] { return budgetClock_() - began >= budgetSeconds_; };
  // `op` is taken out before the reset because `job` refers to what the reset frees. Callers
  // return at once for the same reason.
  auto failJob = [&](std::string error) {  // a copy: the message may live in the job it ends
    reportLoadError(error);
    auto op = job.op;
    asyncJob_.reset();
    op->fail(error);
  };
  if (!job.parsed) {
    std::string why, error;
    if (!parseJsonText(*job.text, job.doc, why)) return failJob(job.built->file + ":" + why);
    if (!readHeader(job.doc, *job.built, job.text, error, job.built->file)) return failJob(error);
    job.builder = std::make_unique<SceneBuilder>(engine_, job.built->file, job.text.get(), &job.built->templates);
    job.total = 1;
    // Trees of 3 and 6 objects give a total of 10, so progress stands at 0.09 after parsing.
    if (auto objs = job.doc.find("objects"); objs != job.doc.end())
      for (const auto& o : *objs) job.total += countObjects(o);
    job.parsed = true;
    job.op->setProgress(0.9f / static_cast<float>(job.total));
    if (!timed || spent()) return;
  }
  auto objs = job.doc.find("objects");
  const std::size_t count = objs == job.doc.end() ? 0 : objs->size();
  // Checked between trees only, so a tree is never split. With trees of 30 objects a step starts
  // at 0, 30 and 60, then stops at 90, past the 64; a tree of 500 is made in one step.
  const int budgetEnd = job.builder->objectsCreated() + kObjectsPerAsyncSlice;
  // Whole trees: up to the fixed count, or, timed, until the budget is spent (at least one).
  const auto room = [&](bool first) { return timed ? first || !spent() : job.builder->objectsCreated() < budgetEnd; };
  for (bool first = true; job.nextRoot < count && room(first); first = false) {
    const std::size_t i = job.nextRoot++;
    if (!job.builder->createTree((*objs)[i], nullptr, &job.built->roots, {"objects", std::to_string(i)}))
      return failJob(job.builder->error());
  }
  // Building is 90% of the work; bringing the objects to life at the end of the frame is the rest.
  job.op->setProgress(
      std::min(0.9f, 0.9f * static_cast<float>(1 + job.builder->objectsCreated()) / static_cast<float>(job.total)));
  // More trees remain: the next call resumes at nextRoot. Fields wait until all trees exist.
  if (job.nextRoot < count) return;
  if (!job.builder->applyFields({&job.built->roots, &persistent_})) return failJob(job.builder->error());
  pending_ = std::move(job.built);
  // The operation completes when the scene is live (applyPending).
  pendingOp_ = job.op;
  // `job` dangles from here on; the scene and the operation have already been handed over.
  asyncJob_.reset();
}

void SceneManager::applyPending() {
  if (!pending_) return;
  // pending_ is emptied before activating, so a load requested while the new objects come to life
  // is stored afresh and not lost.
  auto built = std::move(pending_);
  activate(std::move(built));
  if (pendingOp_) {
    // Completed only after activate(), and taken out first so that pendingOp_ is already empty
    // when complete() runs.
    auto op = std::move(pendingOp_);
    op->complete();
  }
}

// Swaps scenes in a fixed order: systems are told while the old objects still exist, the old trees
// are destroyed and freed, and only then are the new templates, settings and roots put in place.
// Kept objects in persistent_ are not touched.
void SceneManager::activate(std::unique_ptr<BuiltScene> built) {
  for (auto* s : engine_.systemsForScenes()) s->sceneUnloading();
  // The old scene goes: onDisable and onDestroy for all of it, then it is freed. From here on it is no
  // longer the scene: nothing finds it by name, tag or type.
  auto old = std::move(roots_);
  roots_.clear();
  for (auto& r : old) r->markRooted(false);
  for (auto& r : old) engine_.destroyTreeForSceneChange(*r);
  old.clear();
  // Kept, not freed: findTemplate() hands out plain pointers, which must stay valid after their
  // scene has gone.
  for (auto& [name, tpl] : sceneTemplates_) orphanTemplates_.push_back(std::move(tpl));
  sceneTemplates_ = std::move(built->templates);
  render_ = built->render;
  active_ = built->name;
  roots_ = std::move(built->roots);
  for (auto& r : roots_) r->markRooted(true);
  // Bringing an object to life can change roots_, which would upset a loop over it. This list is
  // fixed beforehand, and an object gone by its turn is skipped by the null check.
  std::vector<Ref<SceneObject>> order(roots_.size());
  for (std::size_t i = 0; i < roots_.size(); ++i) order[i] = roots_[i].get();
  for (auto& r : order)
    if (SceneObject* o = r.get()) engine_.bringToLife(*o);
  engine_.log().info("loaded scene \"" + active_ + "\"");
}

// The scene's own templates come first, then those already loaded, then the templates folder. A
// file once read is served from fileTemplates_; a missing one gives null without a message and is
// tried again next time.
const Template* SceneManager::findTemplate(std::string_view nameView) {
  const std::string name(nameView);
  if (auto it = sceneTemplates_.find(name); it != sceneTemplates_.end()) return it->second.get();
  if (auto it = fileTemplates_.find(name); it != fileTemplates_.end()) return it->second.get();
  // No path is formed before open() has set the root, nor from a name holding '/' or "..".
  if (root_.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return nullptr;
  const std::string file = root_ + "/templates/" + name + ".json";
  std::string text;
  if (!readFile(file, text)) return nullptr;
  std::string error;
  const Template* t = addTemplateText(name, text, error);
  if (!t) engine_.log().error(file + ":" + error);
  else fileTemplates_[name]->source = file;
  return t;
}

// Registers under the given `name`, whatever name the JSON holds. `place` stays empty because the
// description is the whole text. The returned pointer survives the move into the map, since only
// ownership moves.
const Template* SceneManager::addTemplateText(const std::string& name, const std::string& text, std::string& error) {
  json doc;
  if (!parseJsonText(text, doc, error)) return nullptr;
  if (!doc.is_object()) {
    error = "a template must be a JSON object";
    return nullptr;
  }
  auto tpl = std::make_unique<Template>();
  tpl->name = name;
  tpl->source = "template " + name;
  auto data = std::make_shared<TemplateData>();
  data->object = std::move(doc);
  data->text = std::make_shared<const std::string>(text);
  tpl->data = std::move(data);
  const Template* raw = tpl.get();
  // The replaced template is set aside alive, for pointers given out earlier.
  if (auto it = fileTemplates_.find(name); it != fileTemplates_.end()) orphanTemplates_.push_back(std::move(it->second));
  fileTemplates_[name] = std::move(tpl);
  return raw;
}

// Drops loads that are not live yet, then destroys the scene and, unlike activate(), the kept
// objects as well.
void SceneManager::unloadAll() {
  pending_.reset();
  asyncJob_.reset();
  auto old = std::move(roots_);
  roots_.clear();
  for (auto& r : old) r->markRooted(false);
  for (auto& r : old) engine_.destroyTreeForSceneChange(*r);
  old.clear();
  // Taken only after the scene is gone, so a root that joins persistent_ during that teardown is
  // destroyed too.
  auto oldPersistent = std::move(persistent_);
  persistent_.clear();
  for (auto& r : oldPersistent) r->markRooted(false);
  for (auto& r : oldPersistent) engine_.destroyTreeForSceneChange(*r);
  oldPersistent.clear();
}

}  // namespace hf
