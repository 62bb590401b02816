#include "platform/core/json_field_sink.h"

#include "platform/core/component.h"

namespace hf {

nlohmann::ordered_json* JsonFieldSink::put(nlohmann::ordered_json v) {
  if (open_.empty()) {
    root_ = std::move(v);
    return &root_;
  }
  nlohmann::ordered_json& parent = *open_.back();
  if (parent.is_array()) {
    parent.push_back(std::move(v));
    return &parent.back();
  }
  nlohmann::ordered_json& slot = parent[key_];
  slot = std::move(v);
  key_.clear();
  return &slot;
}

// Pointers to open containers stay good: only the innermost one grows, and its parents are untouched
// until it closes.
void JsonFieldSink::open(nlohmann::ordered_json container) { open_.push_back(put(std::move(container))); }

void JsonFieldSink::close() {
  if (!open_.empty()) open_.pop_back();
}

nlohmann::ordered_json JsonFieldSink::take() {
  open_.clear();
  key_.clear();
  nlohmann::ordered_json out = std::move(root_);
  root_ = nullptr;
  return out;
}

nlohmann::ordered_json fieldJson(const Component& c, const FieldInfo& field) {
  if (!field.get) return nullptr;
  JsonFieldSink sink;
  field.get(c, sink);
  return sink.take();
}

}  // namespace hf
