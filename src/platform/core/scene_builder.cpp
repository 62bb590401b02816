/*
 * Checks and parses JSON text, then builds objects from it in two passes that share one builder.
 * createTree takes descriptions off a stack of tasks, makes and places the objects, adds their
 * components and notes the field values as jobs. applyFields then works through the jobs, handing
 * each value to its field through a JsonFieldSource. Jobs point into the JSON and at the built
 * objects, so both must stay alive and in place until the second pass ends. A failure stops the
 * pass and leaves a message, whose line number comes from scanning the text again.
 */
#include "platform/core/scene_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/field_source.h"
#include "platform/core/json_depth.h"
#include "platform/core/scene_object.h"

namespace hf {

using nlohmann::json;

// ---- JSON text helpers ---------------------------------------------------------------------


bool parseJsonText(const std::string& text, json& out, std::string& error) {
  // The shift turns bytes into the megabytes shown: 64u << 20 bytes reads as 64. A text of exactly
  // the limit still passes.
  if (text.size() > kMaxSceneFileBytes) {
    error = " the file is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MB";
    return false;
  }
  // Refused before parsing: a deep enough text would take memory out of all proportion to its size.
  if (const std::size_t at = jsonTooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
    const auto lineStart = text.rfind('\n', at);
    // Lines and columns count from 1. For "ab\n  [" with the bracket at index 5, one newline comes
    // before it, so the line is 2; that newline is at index 2, so the column is 5 - 3 + 1 = 3.
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    error = std::to_string(line) + ":" + std::to_string(column) + ": nested deeper than " +
            std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  // parse_error derives from json::exception, so its handler has to come first or the general one
  // would take syntax errors too and their position would be lost.
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: what" -> "3:5: what"
    std::string what = e.what();
    int line = 0, column = 0;
    if (auto at = what.find(" at line "); at != std::string::npos &&
        std::sscanf(what.c_str() + at, " at line %d, column %d", &line, &column) == 2) {
      // The search starts at the position text, so a colon earlier in the message is not taken.
      // Cutting just after the colon keeps the space that follows it, which gives "3:5: what".
      const auto colon = what.find(": ", at);
      what = std::to_string(line) + ":" + std::to_string(column) + ":" +
             (colon == std::string::npos ? std::string(" ") + what : what.substr(colon + 1));
    }
    error = what;
    return false;
  } catch (const json::exception& e) {  // a number too big for any type, and the like
    std::string what = e.what();
    // Drops the library's "[json.exception...] " prefix. These errors carry no line and column, so
    // the message starts with a space instead of a position.
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    error = " " + what;
    return false;
  }
}

namespace {

// A small scanner that walks JSON text only to find where a value starts.
struct Scanner {
  // Held by reference, so the text must outlive the scanner. The methods move `i` forward and add
  // to `line` at each newline they pass, which keeps the two in step.
  const std::string& s;
  std::size_t i = 0;
  int line = 1;
  void ws() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
      if (s[i] == '\n') ++line;
      ++i;
    }
  }
  std::string str() {  // at '"'
    std::string out;
    ++i;
    while (i < s.size() && s[i] != '"') {
      // The character after a backslash is taken along with it, so an escaped quote does not end
      // the string.
      if (s[i] == '\\' && i + 1 < s.size()) {
        out += s[i + 1];
        i += 2;
        continue;
      }
      if (s[i] == '\n') ++line;
      out += s[i++];
    }
    ++i;
    return out;
  }
  // Leaves `i` just past a string, object or array. A plain value such as a number ends at the
  // comma or bracket after it, which is left for enter to read.
  void skipValue() {
    ws();
    if (i >= s.size()) return;
    if (s[i] == '"') {
      str();
      return;
    }
    if (s[i] == '{' || s[i] == '[') {
      int depth = 0;
      while (i < s.size()) {
        const char c = s[i];
        // Strings are skipped whole so that brackets inside them do not count. In [1,{"a":"]"}]
        // the depth goes 1, 2, 1, 0, and the quoted bracket changes nothing.
        if (c == '"') {
          str();
          continue;
        }
        if (c == '\n') ++line;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
          --depth;
          if (depth == 0) {
            ++i;
            return;
          }
        }
        ++i;
      }
      return;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']') {
      if (s[i] == '\n') ++line;
      ++i;
    }
  }
  // Moves to the start of the value at `key` (object) or index (array); false when not found.
  bool enter(const std::string& step) {
    ws();
    if (i >= s.size()) return false;
    if (s[i] == '{') {
      ++i;
      while (true) {
        ws();
        if (i >= s.size() || s[i] == '}') return false;
        if (s[i] != '"') return false;
        std::string key = str();
        ws();
        if (i < s.size() && s[i] == ':') ++i;
        ws();
        // Stops after the colon and the white space, so the next enter or the final line count
        // begins at the value itself.
        if (key == step) return true;
        skipValue();
        ws();
        if (i < s.size() && s[i] == ',') ++i;
      }
    }
    if (s[i] == '[') {
      ++i;
      std::size_t want = 0;
      // stoul throws when the step is not a number, as when a key is looked for in an array; that
      // counts as not found.
      try {
        want = std::stoul(step);
      } catch (...) {
        return false;
      }
      for (std::size_t n = 0;; ++n) {
        ws();
        if (i >= s.size() || s[i] == ']') return false;
        if (n == want) return true;
        skipValue();
        ws();
        if (i < s.size() && s[i] == ',') ++i;
      }
    }
    return false;
  }
};

}  // namespace

int lineOfJsonPath(const std::string& text, const std::vector<std::string>& path) {
  Scanner sc{text};
  for (const auto& step : path) {
    if (step.empty() || step[0] == '@') continue;  // labels for messages, not steps
    if (!sc.enter(step)) return 0;
  }
  sc.ws();
  return sc.line;
}

// Keeps its own list instead of calling itself, so deep nesting does not use up the call stack. An
// entry that names a template counts as one, plus the children written on it; the template's tree
// is not looked up.
int countObjects(const json& desc) {
  int n = 0;
  std::vector<const json*> todo{&desc};
  while (!todo.empty()) {
    const json* d = todo.back();
    todo.pop_back();
    ++n;
    if (!d->is_object()) continue;
    if (auto it = d->find("children"); it != d->end() && it->is_array())
      for (const auto& c : *it) todo.push_back(&c);
  }
  return n;
}

// ---- field sources -------------------------------------------------------------------------

namespace {

// Borrowed pointers to what references are looked up in. applyFields makes it on its stack, so it
// is valid during that call. `templates` may be null.
struct Resolver {
  Engine* engine;
  const std::vector<const std::vector<std::unique_ptr<SceneObject>>*>* roots;
  const std::unordered_map<std::string, std::unique_ptr<Template>>* templates;
};

// A view of one JSON value for a field to read. It holds references to the value, the resolver and
// the objects, and so do the sources that at and member return, so none may be kept after
// applyFields returns. A value of another type gives an empty optional and is not converted: the
// string "5" is no number.
class JsonFieldSource final : public FieldSource {
 public:
  JsonFieldSource(const json& v, const Resolver& r, SceneObject& self, SceneObject& treeRoot)
      : v_(v), r_(r), self_(self), treeRoot_(treeRoot) {}
  bool isNull() const override { return v_.is_null(); }
  std::optional<bool> asBool() const override {
    if (v_.is_boolean()) return v_.get<bool>();
    return std::nullopt;
  }
  std::optional<double> asNumber() const override {
    if (v_.is_number()) return v_.get<double>();
    return std::nullopt;
  }
  std::optional<std::string> asString() const override {
    if (v_.is_string()) return v_.get<std::string>();
    return std::nullopt;
  }
  bool isArray() const override { return v_.is_array(); }
  bool isObject() const override { return v_.is_object(); }
  std::size_t size() const override { return v_.is_array() ? v_.size() : 0; }
  // json::at throws when the index is past the end, so callers stay below size().
  std::unique_ptr<FieldSource> at(std::size_t i) const override {
    return std::make_unique<JsonFieldSource>(v_.at(i), r_, self_, treeRoot_);
  }
  std::unique_ptr<FieldSource> member(const std::string& key) const override {
    if (!v_.is_object()) return nullptr;
    auto it = v_.find(key);
    if (it == v_.end()) return nullptr;
    return std::make_unique<JsonFieldSource>(*it, r_, self_, treeRoot_);
  }
  std::vector<std::string> memberNames() const override {
    std::vector<std::string> out;
    if (v_.is_object())
      for (auto it = v_.begin(); it != v_.end(); ++it) out.push_back(it.key());
    return out;
  }
  // A path starts from the object itself ("."), from a relative ("..") or from the top of its tree
  // ("~"); otherwise its first part names a root. "Room/Lamp" looks for Lamp under the roots
  // called Room, and a Room without one does not end the search: the next root of that name is
  // tried. Roots queued for destruction are passed over. The result is null when nothing matches.
  SceneObject* resolveObject(const std::string& path) const override {
    if (path == ".") return &self_;
    if (path.rfind("./", 0) == 0) return self_.findChild(path.substr(2));
    // The path goes on whole, dots included, so climbing to the parent is left to findChild.
    if (path.rfind("../", 0) == 0 || path == "..") return self_.findChild(path);
    if (path == "~") return &treeRoot_;
    if (path.rfind("~/", 0) == 0) return treeRoot_.findChild(path.substr(2));
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto* list : *r_.roots)
      for (const auto& root : *list) {
        if (root->name() != first || root->destroyQueued()) continue;
        if (slash == std::string::npos) return root.get();
        if (SceneObject* f = root->findChild(path.substr(slash + 1))) return f;
      }
    return nullptr;
  }
  const Template* resolveTemplate(const std::string& name) const override {
    // The scene's own templates come first, so they hide one of the same name known to the engine.
    // SceneBuilder::findTemplate uses the same order.
    if (r_.templates)
      if (auto it = r_.templates->find(name); it != r_.templates->end()) return it->second.get();
    return r_.engine->scenes().findTemplate(name);
  }
  std::string describe() const override {
    if (v_.is_null()) return "null";
    if (v_.is_boolean()) return v_.get<bool>() ? "true" : "false";
    if (v_.is_number()) return "the number " + v_.dump();
    if (v_.is_string()) return "the string " + v_.dump();
    if (v_.is_array()) return "an array of " + std::to_string(v_.size());
    return "an object";
  }

 private:
  const json& v_;
  const Resolver& r_;
  SceneObject& self_;
  SceneObject& treeRoot_;
};

// "objects[2].children[0] (Lamp).components[1] (Light).range"; a deep place keeps its first and last
// steps, so a message stays one readable line.
std::string pathText(const std::vector<std::string>& path) {
  std::vector<std::string> pieces;
  for (const auto& p : path) {
    if (p.empty()) continue;
    if (p[0] == '@') {
      pieces.push_back(" (" + p.substr(1) + ")");
      continue;
    }
    // A step of digits is shown as an index, "[2]"; other steps are joined with a dot, except the
    // first.
    const bool index = std::all_of(p.begin(), p.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    pieces.push_back(index ? "[" + p + "]" : (pieces.empty() ? "" : ".") + p);
  }
  constexpr std::size_t kHead = 8, kTail = 12;
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // With 25 pieces, 0 to 7 are written, then the dots, and `i` jumps to 25 - 12 = 13, so 8 to 12
    // are left out. Up to 20 pieces are shown in full. Labels count as pieces too.
    if (pieces.size() > kHead + kTail && i == kHead) {
      out += " ... ";
      i = pieces.size() - kTail;
    }
    out += pieces[i];
  }
  return out;
}

// Keys that start with "_" or "//" are notes in the file; both passes skip them where they would
// otherwise report an unknown name.
bool isComment(const std::string& key) { return !key.empty() && (key[0] == '_' || key.rfind("//", 0) == 0); }

}  // namespace

// ---- the builder ---------------------------------------------------------------------------

// One step of the way to a value ("objects", "3", "@Lamp"), linked to the step before it. Steps are
// shared by everything below them, so a place costs one step however deep it is.
struct SceneBuilder::Place {
  const Place* up;
  std::string step;
};

// One component's description, kept for applyFields. `desc` points into the JSON. The file and
// text are stored with it because the builder's own change from task to task, and a later message
// must name the right source.
struct SceneBuilder::FieldJob {
  Component* component;
  const json* desc;
  SceneObject* self;
  SceneObject* treeRoot;
  const Place* at;
  std::string file;
  const std::string* text;
};

// An object description waiting to be built. The builder keeps them on a stack of its own rather
// than the call stack, so that nesting costs memory in proportion to the file, never a crash.
struct SceneBuilder::Task {
  // Object builds a description from the start; FinishCopy puts a copy's own settings on the tree
  // its template produced.
  enum class Kind { Object, FinishCopy };
  Kind kind = Kind::Object;
  const json* desc = nullptr;
  SceneObject* parent = nullptr;  // or, for a top object, it goes to `into`
  std::vector<std::unique_ptr<SceneObject>>* into = nullptr;
  const Place* at = nullptr;
  int depth = 1;
  SceneObject* treeRoot = nullptr;  // the top of the tree it joins; null: it is the top
  std::string file;
  const std::string* text = nullptr;
  SceneObject** createdOut = nullptr;
  // FinishCopy: the template's tree, built just before, waits here for the copy's own settings.
  std::shared_ptr<std::vector<std::unique_ptr<SceneObject>>> copy;
  const Template* tpl = nullptr;
};

SceneBuilder::SceneBuilder(Engine& engine, std::string file, const std::string* text,
                           const std::unordered_map<std::string, std::unique_ptr<Template>>* templates)
    : engine_(engine), file_(std::move(file)), text_(text), templates_(templates) {}

// Defined here because the vectors of FieldJob and Task and the deque of Place need the complete
// types to be destroyed, and the header just declares them.
SceneBuilder::~SceneBuilder() = default;

// Adding at the end of a deque leaves its elements where they are, so the returned pointer stays
// good while more places are added. Jobs still use these places in the second pass.
const SceneBuilder::Place* SceneBuilder::place(const Place* up, std::string step) {
  places_.push_back({up, std::move(step)});
  return &places_.back();
}

// Follows the links from the value up to the top, so the steps have to be reversed before use. It
// reads file_ and text_, which must already be those of the description at fault. It returns false
// so that callers can fail and return in one statement.
bool SceneBuilder::fail(const Place* at, const std::string& what) {
  std::vector<std::string> path;
  for (const Place* p = at; p; p = p->up) path.push_back(p->step);
  std::reverse(path.begin(), path.end());
  const int line = text_ ? lineOfJsonPath(*text_, path) : 0;
  error_ = file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
           (path.empty() ? std::string() : pathText(path) + ": ") + what;
  return false;
}

const Template* SceneBuilder::findTemplate(const std::string& name) {
  if (templates_)
    if (auto it = templates_->find(name); it != templates_->end()) return it->second.get();
  return engine_.scenes().findTemplate(name);
}

bool SceneBuilder::createTree(const json& desc, SceneObject* parent, std::vector<std::unique_ptr<SceneObject>>* into,
                              const std::vector<std::string>& path, SceneObject** createdOut) {
  const Place* at = nullptr;
  for (const auto& step : path) at = place(at, step);
  // A top object has depth 1. Under a parent that has one ancestor itself, the loop counts both
  // and the new object gets 3, so objects already in the tree count towards the limit.
  int depth = 1;
  for (SceneObject* p = parent; p; p = p->parent()) ++depth;
  SceneObject* treeRoot = parent;
  while (treeRoot && treeRoot->parent()) treeRoot = treeRoot->parent();

  tasks_.clear();
  copying_.clear();
  Task first;
  first.desc = &desc;
  first.parent = parent;
  first.into = into;
  first.at = at;
  first.depth = depth;
  first.treeRoot = treeRoot;
  first.file = file_;
  first.text = text_;
  first.createdOut = createdOut;
  tasks_.push_back(std::move(first));

  const std::string savedFile = file_;
  const std::string* savedText = text_;
  bool ok = true;
  while (ok && !tasks_.empty()) {
    // Moved out before it runs: building pushes new tasks, which may move the vector's storage and
    // would leave a reference into it dangling.
    Task task = std::move(tasks_.back());
    tasks_.pop_back();
    file_ = task.file;  // messages name the file the description is in: the scene's or a template's
    text_ = task.text;
    ok = task.kind == Task::Kind::Object ? buildObject(task) : finishCopy(task);
  }
  // The tasks switched these to their own sources, so the builder's own are put back on success
  // and failure alike.
  file_ = savedFile;
  text_ = savedText;
  tasks_.clear();
  copying_.clear();
  return ok;
}

// A plain object is made and filled in at once; a copy of a template first has the template's tree
// built (the task just above), and its own settings go on once that is done.
bool SceneBuilder::buildObject(Task& task) {
  const json& desc = *task.desc;
  if (!desc.is_object()) return fail(task.at, "an object must be written as { ... }");
  if (task.depth > kMaxObjectDepth)
    return fail(task.at, "objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  auto t = desc.find("template");
  if (t == desc.end()) {
    std::string name = "Object";
    if (auto n = desc.find("name"); n != desc.end()) {
      if (!n->is_string()) return fail(place(task.at, "name"), "\"name\" must be a string");
      name = n->get<std::string>();
    }
    return fillIn(task, std::make_unique<SceneObject>(engine_, name));
  }
  if (!t->is_string()) return fail(place(task.at, "template"), "\"template\" must be the name of a template");
  const Template* tpl = findTemplate(t->get<std::string>());
  if (!tpl || !tpl->data) return fail(place(task.at, "template"), "no template named \"" + t->get<std::string>() + "\"");
  // copying_ holds the templates whose trees are still being built, so finding this one there
  // means it would contain itself without end. If A holds a copy of B and B one of A, the chain
  // reads "A" > "B" > "A". A chain of more than 8 shows its first and last.
  if (std::find(copying_.begin(), copying_.end(), tpl) != copying_.end()) {
    std::string chain;
    for (const Template* c : copying_) chain += "\"" + c->name + "\" > ";
    if (copying_.size() > 8) chain = "\"" + copying_.front()->name + "\" > ... > \"" + copying_.back()->name + "\" > ";
    return fail(place(task.at, "template"),
                "the template \"" + tpl->name + "\" contains a copy of itself (" + chain + "\"" + tpl->name + "\")");
  }
  copying_.push_back(tpl);

  // Takes over the parent, target, place and createdOut of the original task, so the finished copy
  // lands where the description stands. The plain task copy is possible because `copy` is a
  // shared_ptr; a vector of unique_ptr could not be copied.
  Task finish = task;
  finish.kind = Task::Kind::FinishCopy;
  finish.copy = std::make_shared<std::vector<std::unique_ptr<SceneObject>>>();
  finish.tpl = tpl;
  // treeRoot stays null, so the template's top object is the top for everything in it. "~" in a
  // template's field therefore means the copy itself, while "~" in the copy's own settings means
  // the top of the tree it joins.
  Task inner;
  inner.desc = &tpl->data->object;
  // Points at the vector on the heap that finish.copy owns, so it stays valid when `finish` is
  // moved onto the stack.
  inner.into = finish.copy.get();
  for (const auto& step : tpl->data->place) inner.at = place(inner.at, step);
  inner.depth = task.depth;  // the template's top object is the copy itself
  inner.file = tpl->source;  // the template's own content reports its own file
  inner.text = tpl->data->text.get();
  // Pushed first so that it runs last: the inner task and all the children it queues lie above it
  // and are done before the copy is finished.
  tasks_.push_back(std::move(finish));
  tasks_.push_back(std::move(inner));
  return true;
}

bool SceneBuilder::finishCopy(Task& task) {
  // Templates are copied depth first, so the one that ends is the last one begun.
  copying_.pop_back();
  // The inner task has put the template's top object here; had it failed, createTree would have
  // stopped before this task.
  std::unique_ptr<SceneObject> obj = std::move(task.copy->front());
  if (auto n = task.desc->find("name"); n != task.desc->end() && n->is_string()) obj->setName(n->get<std::string>());
  // The object was counted when the template's tree was built, so it must not count again.
  return fillIn(task, std::move(obj), /*counted=*/true);
}

// Places the object, then reads its keys, transform and components, and queues its children.
bool SceneBuilder::fillIn(Task& task, std::unique_ptr<SceneObject> made, bool counted) {
  // The && keeps created_ unchanged for an object already counted. Object number 100000 is still
  // accepted and the next one is refused.
  if (!counted && ++created_ > kMaxObjectsPerBuild)
    return fail(task.at, "more than " + std::to_string(kMaxObjectsPerBuild) + " objects in one scene or copy");
  // Taken before the move; the object stays at the same address when its owner changes, so the
  // pointer remains good for the steps below.
  SceneObject* obj = made.get();
  if (task.parent) task.parent->adoptChild(std::move(made));
  else task.into->push_back(std::move(made));
  if (task.createdOut) *task.createdOut = obj;
  SceneObject& treeRoot = task.treeRoot ? *task.treeRoot : *obj;
  const json& desc = *task.desc;
  // The steps run in this order and the first failure skips the rest. Components come before
  // children, so a parent's jobs are recorded ahead of those of its children.
  return readObjectKeys(desc, *obj, task.at) && readTransform(desc, *obj, task.at) &&
         addComponents(desc, *obj, treeRoot, task.at) && queueChildren(desc, *obj, treeRoot, task);
}

// The object's own keys besides its transform, components and children: tag and active.
bool SceneBuilder::readObjectKeys(const json& desc, SceneObject& obj, const Place* at) {
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    // These keys are read by other steps. Anything else unknown is an error, so a misspelt key is
    // reported instead of being ignored.
    if (isComment(key) || key == "template" || key == "name" || key == "position" || key == "rotation" ||
        key == "scale" || key == "components" || key == "children")
      continue;
    if (key == "tag") {
      if (!it->is_string()) return fail(place(at, key), "\"tag\" must be a string");
      obj.setTag(it->get<std::string>());
    } else if (key == "active") {
      if (!it->is_boolean()) return fail(place(at, key), "\"active\" must be true or false");
      obj.setActive(it->get<bool>());  // not live yet: only the flag is set
    } else {
      return fail(place(at, key), "unknown key \"" + key + "\" (an object has name, tag, active, position, "
                                  "rotation, scale, components, children, template)");
    }
  }
  return true;
}

// A missing key is no error: `out` keeps what the caller put in it, which is how defaults and a
// template's values survive.
bool SceneBuilder::readVec3(const json& desc, const char* key, const Place* at, Vec3& out) {
  auto it = desc.find(key);
  if (it == desc.end()) return true;
  // The bound keeps the number well inside the range of a float, about 3.4e38, before it is
  // narrowed from double.
  auto fits = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e30; };
  if (!it->is_array() || it->size() != 3 || !fits((*it)[0]) || !fits((*it)[1]) || !fits((*it)[2]))
    return fail(place(at, key), std::string("\"") + key + "\" must be an array of 3 numbers");
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

// Position, rotation (Euler degrees) and scale; what the description leaves out keeps the template's.
bool SceneBuilder::readTransform(const json& desc, SceneObject& obj, const Place* at) {
  Transform& t = obj.transform();
  Vec3 v = t.localPosition();
  if (!readVec3(desc, "position", at, v)) return false;
  t.setLocalPosition(v);
  v = t.localEulerAngles();
  if (!readVec3(desc, "rotation", at, v)) return false;
  // Set just when it is given: turning a rotation into Euler angles and back may change it
  // slightly, so one that is left out is not touched.
  if (desc.contains("rotation")) t.setLocalEulerAngles(v);
  v = t.localScale();
  if (!readVec3(desc, "scale", at, v)) return false;
  t.setLocalScale(v);
  return true;
}

// Each entry of "components" adds a component (or, on a template instance, sets the one of its type
// the template has already) and records its fields for the second pass.
bool SceneBuilder::addComponents(const json& desc, SceneObject& obj, SceneObject& treeRoot, const Place* at) {
  auto comps = desc.find("components");
  if (comps == desc.end()) return true;
  const Place* cp = place(at, "components");
  if (!comps->is_array()) return fail(cp, "\"components\" must be an array");
  for (std::size_t i = 0; i < comps->size(); ++i) {
    const json& cd = (*comps)[i];
    const Place* p = place(cp, std::to_string(i));
    if (!cd.is_object()) return fail(p, "a component must be written as {\"type\": ...}");
    auto type = cd.find("type");
    if (type == cd.end() || !type->is_string()) return fail(p, "a component needs a \"type\"");
    const std::string tname = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(tname);
    if (!info) return fail(p, "unknown component \"" + tname + "\"");
    Component* c = nullptr;
    // The search also sees components added by earlier entries of this list, and the last match is
    // used. Without a template each entry adds a component, so an object can have several of one
    // type.
    if (desc.contains("template"))
      for (const auto& existing : obj.components())
        if (existing->typeName() == tname) c = existing.get();
    if (!c) {
      // Checked after the search, so a type that cannot be created here can still be set where the
      // template already has it.
      if (!info->create) return fail(p, "\"" + tname + "\" cannot be placed on an object by itself");
      c = obj.addComponent(*info);
    }
    if (auto en = cd.find("enabled"); en != cd.end()) {
      if (!en->is_boolean()) return fail(place(p, "enabled"), "\"enabled\" must be true or false");
      c->setEnabled(en->get<bool>());  // not awake yet: only the flag is set
    }
    // A template's jobs are recorded before those of its copy, so the copy's values are set later
    // and win: with a range of 5 in the template and 8 on the copy, the field is set to 5 and then
    // to 8. The "@" label shows the type in messages and is no step in the text.
    jobs_.push_back({c, &cd, &obj, &treeRoot, place(p, "@" + tname), file_, text_});
  }
  return true;
}

// Children are built after the object, in file order: queued last first, so the first comes next.
bool SceneBuilder::queueChildren(const json& desc, SceneObject& obj, SceneObject& treeRoot, const Task& task) {
  auto kids = desc.find("children");
  if (kids == desc.end()) return true;
  const Place* kp = place(task.at, "children");
  if (!kids->is_array()) return fail(kp, "\"children\" must be an array");
  // Testing before the decrement lets an unsigned index count down to 0. Three children are pushed
  // as 2, 1, 0, so 0 is taken next, and its whole subtree is done before 1 starts.
  for (std::size_t i = kids->size(); i-- > 0;) {
    Task child;
    child.desc = &(*kids)[i];
    child.parent = &obj;
    child.at = place(kp, std::to_string(i));
    child.depth = task.depth + 1;
    child.treeRoot = &treeRoot;
    child.file = file_;
    child.text = text_;
    tasks_.push_back(std::move(child));
  }
  return true;
}

// Call it after the createTree calls whose objects the fields may refer to, since a path is looked
// up among what exists at that moment. It stops at the first field that cannot be set; the fields
// before it keep their new values.
bool SceneBuilder::applyFields(const std::vector<const std::vector<std::unique_ptr<SceneObject>>*>& sceneRoots) {
  Resolver r{&engine_, &sceneRoots, templates_};
  for (const auto& job : jobs_) {
    const TypeInfo& info = job.component->typeInfo();
    // nlohmann::json keeps an object's keys sorted, so fields are set in the order of their names
    // and not in that of the file: "color" before "range".
    for (auto it = job.desc->begin(); it != job.desc->end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "enabled" || isComment(key)) continue;
      const FieldInfo* f = info.field(key);
      // Jobs from the scene and from templates are mixed, so the source is switched before
      // anything here can fail.
      file_ = job.file;
      text_ = job.text;
      if (!f) {
        // The known fields are listed in the message, so a misspelt name can be corrected from it.
        std::string known;
        for (const auto& fi : info.fields) known += (known.empty() ? "" : ", ") + fi.name;
        return fail(place(job.at, key), "\"" + std::string(info.name) + "\" has no field \"" + key + "\"" +
                                            (known.empty() ? std::string(" (it has no fields)")
                                                           : " (its fields: " + known + ")"));
      }
      JsonFieldSource src(*it, r, *job.self, *job.treeRoot);
      std::string why;
      if (!f->set(*job.component, src, why)) return fail(place(job.at, key), why);
    }
  }
  // Each job is applied once; a later createTree and applyFields on this builder start with an
  // empty list.
  jobs_.clear();
  return true;
}

}  // namespace hf
