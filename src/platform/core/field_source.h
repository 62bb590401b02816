// Where a component's field gets its value from: a scene file entry, a template, the inspector.
// Kept abstract so component headers never include a JSON library.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hf {

class SceneObject;
struct Template;

class FieldSource {
 public:
  virtual ~FieldSource() = default;
  virtual bool isNull() const = 0;
  virtual std::optional<bool> asBool() const = 0;
  virtual std::optional<double> asNumber() const = 0;
  virtual std::optional<std::string> asString() const = 0;
  virtual bool isArray() const = 0;
  virtual bool isObject() const = 0;
  virtual std::size_t size() const = 0;                                   // array length
  virtual std::unique_ptr<FieldSource> at(std::size_t i) const = 0;       // array element
  virtual std::unique_ptr<FieldSource> member(const std::string& key) const = 0;  // object member or null
  virtual std::vector<std::string> memberNames() const = 0;
  // A scene path: "Canvas/Hud/Score" from the scene's roots, "." the field's own object,
  // "./Child/Grandchild" below it, "../Sibling" beside it. Null when nothing is there.
  virtual SceneObject* resolveObject(const std::string& path) const = 0;
  virtual const Template* resolveTemplate(const std::string& name) const = 0;
  // What the source holds, for messages ("a string", "an array of 2").
  virtual std::string describe() const = 0;
};

}  // namespace hf
