#include "platform/core/scene_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/field_source.h"
#include "platform/core/scene_object.h"

namespace hf {

using nlohmann::json;

// ---- JSON text helpers ---------------------------------------------------------------------

bool parseJsonText(const std::string& text, json& out, std::string& error) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: what" -> "3:5: what"
    std::string what = e.what();
    int line = 0, column = 0;
    if (auto at = what.find(" at line "); at != std::string::npos &&
        std::sscanf(what.c_str() + at, " at line %d, column %d", &line, &column) == 2) {
      const auto colon = what.find(": ", at);
      what = std::to_string(line) + ":" + std::to_string(column) + ":" +
             (colon == std::string::npos ? std::string(" ") + what : what.substr(colon + 1));
    }
    error = what;
    return false;
  } catch (const json::exception& e) {  // a number too big for any type, and the like
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    error = " " + what;
    return false;
  }
}

namespace {

// A small scanner that walks JSON text only to find where a value starts.
struct Scanner {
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
        if (key == step) return true;
        skipValue();
        ws();
        if (i < s.size() && s[i] == ',') ++i;
      }
    }
    if (s[i] == '[') {
      ++i;
      std::size_t want = 0;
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

int countObjects(const json& desc) {
  if (!desc.is_object()) return 1;
  int n = 1;
  if (auto it = desc.find("children"); it != desc.end() && it->is_array())
    for (const auto& c : *it) n += countObjects(c);
  return n;
}

// ---- field sources -------------------------------------------------------------------------

namespace {

struct Resolver {
  Engine* engine;
  const std::vector<const std::vector<std::unique_ptr<SceneObject>>*>* roots;
  const std::unordered_map<std::string, std::unique_ptr<Template>>* templates;
};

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
  SceneObject* resolveObject(const std::string& path) const override {
    if (path == ".") return &self_;
    if (path.rfind("./", 0) == 0) return self_.findChild(path.substr(2));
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

std::string pathText(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& p : path) {
    if (p.empty()) continue;
    if (p[0] == '@') {
      out += " (" + p.substr(1) + ")";
      continue;
    }
    const bool index = std::all_of(p.begin(), p.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (index) out += "[" + p + "]";
    else out += (out.empty() ? "" : ".") + p;
  }
  return out;
}

bool isComment(const std::string& key) { return !key.empty() && (key[0] == '_' || key.rfind("//", 0) == 0); }

}  // namespace

// ---- the builder ---------------------------------------------------------------------------

struct SceneBuilder::FieldJob {
  Component* component;
  const json* desc;
  SceneObject* self;
  SceneObject* treeRoot;
  std::vector<std::string> path;
  std::string file;
  const std::string* text;
};

SceneBuilder::SceneBuilder(Engine& engine, std::string file, const std::string* text,
                           const std::unordered_map<std::string, std::unique_ptr<Template>>* templates)
    : engine_(engine), file_(std::move(file)), text_(text), templates_(templates) {}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::fail(const std::vector<std::string>& path, const std::string& what) {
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

namespace {
std::vector<std::string> withKey(std::vector<std::string> path, std::string key) {
  path.push_back(std::move(key));
  return path;
}
}  // namespace

bool SceneBuilder::createTree(const json& desc, SceneObject* parent, std::vector<std::unique_ptr<SceneObject>>* into,
                              const std::vector<std::string>& path, SceneObject** createdOut) {
  if (!desc.is_object()) return fail(path, "an object must be written as { ... }");
  std::unique_ptr<SceneObject> made = makeObject(desc, path);
  if (!made) return false;
  SceneObject* obj = made.get();
  if (parent) parent->adoptChild(std::move(made));
  else into->push_back(std::move(made));
  ++created_;
  if (createdOut) *createdOut = obj;
  SceneObject* treeRoot = obj;
  for (SceneObject* p = parent; p; p = p->parent()) treeRoot = p;
  return readObjectKeys(desc, *obj, path) && readTransform(desc, *obj, path) &&
         addComponents(desc, *obj, *treeRoot, path) && createChildren(desc, *obj, path);
}

// A plain object of the name the description gives, or a copy of the template it names.
std::unique_ptr<SceneObject> SceneBuilder::makeObject(const json& desc, const std::vector<std::string>& path) {
  auto t = desc.find("template");
  if (t == desc.end()) {
    std::string name = "Object";
    if (auto n = desc.find("name"); n != desc.end()) {
      if (!n->is_string()) {
        fail(withKey(path, "name"), "\"name\" must be a string");
        return nullptr;
      }
      name = n->get<std::string>();
    }
    return std::make_unique<SceneObject>(engine_, name);
  }
  if (!t->is_string()) {
    fail(withKey(path, "template"), "\"template\" must be the name of a template");
    return nullptr;
  }
  const Template* tpl = findTemplate(t->get<std::string>());
  if (!tpl) {
    fail(withKey(path, "template"), "no template named \"" + t->get<std::string>() + "\"");
    return nullptr;
  }
  // The template's own content reports its own file.
  const std::string savedFile = file_;
  const std::string* savedText = text_;
  file_ = tpl->source;
  text_ = &tpl->data->text;
  std::vector<std::unique_ptr<SceneObject>> local;
  const bool ok = createTree(tpl->data->object, nullptr, &local, {});
  file_ = savedFile;
  text_ = savedText;
  if (!ok) return nullptr;
  std::unique_ptr<SceneObject> obj = std::move(local.front());
  if (auto n = desc.find("name"); n != desc.end() && n->is_string()) obj->setName(n->get<std::string>());
  return obj;
}

// The object's own keys besides its transform, components and children: tag and active.
bool SceneBuilder::readObjectKeys(const json& desc, SceneObject& obj, const std::vector<std::string>& path) {
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    if (isComment(key) || key == "template" || key == "name" || key == "position" || key == "rotation" ||
        key == "scale" || key == "components" || key == "children")
      continue;
    auto p = withKey(path, key);
    if (key == "tag") {
      if (!it->is_string()) return fail(p, "\"tag\" must be a string");
      obj.setTag(it->get<std::string>());
    } else if (key == "active") {
      if (!it->is_boolean()) return fail(p, "\"active\" must be true or false");
      obj.setActive(it->get<bool>());  // not live yet: only the flag is set
    } else {
      return fail(p, "unknown key \"" + key + "\" (an object has name, tag, active, position, rotation, "
                     "scale, components, children, template)");
    }
  }
  return true;
}

bool SceneBuilder::readVec3(const json& desc, const char* key, const std::vector<std::string>& path, Vec3& out) {
  auto it = desc.find(key);
  if (it == desc.end()) return true;
  auto fits = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e30; };
  if (!it->is_array() || it->size() != 3 || !fits((*it)[0]) || !fits((*it)[1]) || !fits((*it)[2]))
    return fail(withKey(path, key), std::string("\"") + key + "\" must be an array of 3 numbers");
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

// Position, rotation (Euler degrees) and scale; what the description leaves out keeps the template's.
bool SceneBuilder::readTransform(const json& desc, SceneObject& obj, const std::vector<std::string>& path) {
  Transform& t = obj.transform();
  Vec3 v = t.localPosition();
  if (!readVec3(desc, "position", path, v)) return false;
  t.setLocalPosition(v);
  v = t.localEulerAngles();
  if (!readVec3(desc, "rotation", path, v)) return false;
  if (desc.contains("rotation")) t.setLocalEulerAngles(v);
  v = t.localScale();
  if (!readVec3(desc, "scale", path, v)) return false;
  t.setLocalScale(v);
  return true;
}

// Each entry of "components" adds a component (or, on a template instance, sets the one of its type
// the template has already) and records its fields for the second pass.
bool SceneBuilder::addComponents(const json& desc, SceneObject& obj, SceneObject& treeRoot,
                                 const std::vector<std::string>& path) {
  auto comps = desc.find("components");
  if (comps == desc.end()) return true;
  const auto cp = withKey(path, "components");
  if (!comps->is_array()) return fail(cp, "\"components\" must be an array");
  for (std::size_t i = 0; i < comps->size(); ++i) {
    const json& cd = (*comps)[i];
    auto p = withKey(cp, std::to_string(i));
    if (!cd.is_object()) return fail(p, "a component must be written as {\"type\": ...}");
    auto type = cd.find("type");
    if (type == cd.end() || !type->is_string()) return fail(p, "a component needs a \"type\"");
    const std::string tname = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(tname);
    if (!info) return fail(p, "unknown component \"" + tname + "\"");
    Component* c = nullptr;
    if (desc.contains("template"))
      for (const auto& existing : obj.components())
        if (existing->typeName() == tname) c = existing.get();
    if (!c) {
      if (!info->create) return fail(p, "\"" + tname + "\" cannot be placed on an object by itself");
      c = obj.addComponent(*info);
    }
    if (auto en = cd.find("enabled"); en != cd.end()) {
      if (!en->is_boolean()) return fail(withKey(p, "enabled"), "\"enabled\" must be true or false");
      c->setEnabled(en->get<bool>());  // not awake yet: only the flag is set
    }
    p.push_back("@" + tname);
    jobs_.push_back({c, &cd, &obj, &treeRoot, p, file_, text_});
  }
  return true;
}

bool SceneBuilder::createChildren(const json& desc, SceneObject& obj, const std::vector<std::string>& path) {
  auto kids = desc.find("children");
  if (kids == desc.end()) return true;
  const auto kp = withKey(path, "children");
  if (!kids->is_array()) return fail(kp, "\"children\" must be an array");
  for (std::size_t i = 0; i < kids->size(); ++i)
    if (!createTree((*kids)[i], &obj, nullptr, withKey(kp, std::to_string(i)))) return false;
  return true;
}

bool SceneBuilder::applyFields(const std::vector<const std::vector<std::unique_ptr<SceneObject>>*>& sceneRoots) {
  Resolver r{&engine_, &sceneRoots, templates_};
  for (const auto& job : jobs_) {
    const TypeInfo& info = job.component->typeInfo();
    for (auto it = job.desc->begin(); it != job.desc->end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "enabled" || isComment(key)) continue;
      const FieldInfo* f = info.field(key);
      file_ = job.file;
      text_ = job.text;
      auto p = job.path;
      p.push_back(key);
      if (!f) {
        std::string known;
        for (const auto& fi : info.fields) known += (known.empty() ? "" : ", ") + fi.name;
        return fail(p, "\"" + std::string(info.name) + "\" has no field \"" + key + "\"" +
                           (known.empty() ? std::string(" (it has no fields)") : " (its fields: " + known + ")"));
      }
      JsonFieldSource src(*it, r, *job.self, *job.treeRoot);
      std::string why;
      if (!f->set(*job.component, src, why)) return fail(p, why);
    }
  }
  jobs_.clear();
  return true;
}

}  // namespace hf
