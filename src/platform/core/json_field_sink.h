// A FieldSink that builds a JSON value: how fields are read back for scene dumps and tests.
// Only engine code that already speaks JSON includes this; component headers never do.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_sink.h"

namespace hf {

class Component;
struct FieldInfo;

class JsonFieldSink final : public FieldSink {
 public:
  void null() override { put(nullptr); }
  void boolean(bool v) override { put(v); }
  void integer(std::int64_t v) override { put(v); }
  void unsignedInteger(std::uint64_t v) override { put(v); }
  void number(double v) override { put(v); }
  void string(std::string_view v) override { put(std::string(v)); }
  void beginArray() override { open(nlohmann::ordered_json::array()); }
  void endArray() override { close(); }
  void beginObject() override { open(nlohmann::ordered_json::object()); }
  void key(std::string_view name) override { key_ = std::string(name); }
  void endObject() override { close(); }

  // The value written so far (null when nothing was); the sink starts empty again.
  nlohmann::ordered_json take();

 private:
  nlohmann::ordered_json* put(nlohmann::ordered_json v);
  void open(nlohmann::ordered_json container);
  void close();

  nlohmann::ordered_json root_;
  std::vector<nlohmann::ordered_json*> open_;  // containers not yet closed, innermost last
  std::string key_;
};

// A field's current value as JSON; null for a field that cannot be read back.
nlohmann::ordered_json fieldJson(const Component& c, const FieldInfo& field);

}  // namespace hf
