// A template object: a stored object tree (from data/templates or a scene's own "templates") that
// can be copied into the scene or handed out by an object pool.
#pragma once
#include <memory>
#include <string>

namespace hf {

struct TemplateData;  // the parsed description; only the scene builder reads it

struct Template {
  std::string name;
  std::string source;  // file it came from, for messages
  std::shared_ptr<const TemplateData> data;
};

}  // namespace hf
