#include "platform/prefs/memory_pref_store.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hf {

namespace {

// A JSON string literal; bad UTF-8 is replaced rather than refused so a save never fails on it.
std::string jsonString(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string floatLiteral(float value) {
  if (std::isnan(value)) return "\"nan\"";
  if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
  if (value == 0 && std::signbit(value)) return "-0.0";  // "-0" would read back as the integer 0
  // The shortest text that names this float ("0.1", not "0.10000000149011612")...
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  // ...unless reading it back the way JSON readers do, as a double narrowed to a float, lands on
  // a neighbour (7.038531e-26 does); then the double's own digits, which always come back exact.
  double back = 0;
  std::from_chars(buf, end, back);
  if (static_cast<float>(back) != value) end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value)).ptr;
  return std::string(buf, end);
}

}  // namespace

bool MemoryPrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t MemoryPrefStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}

float MemoryPrefStore::getFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryPrefStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(fallback);
}

std::optional<PrefType> MemoryPrefStore::typeOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The variant's alternatives are in PrefType order.
  return static_cast<PrefType>(it->second.index());
}

void MemoryPrefStore::set(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);  // a new type simply replaces the old one
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

void MemoryPrefStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void MemoryPrefStore::setFloat(std::string_view key, float value) { set(key, value); }
void MemoryPrefStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void MemoryPrefStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  dirty_ = true;
}

void MemoryPrefStore::deleteAll() {
  values_.clear();
  dirty_ = true;
}

bool MemoryPrefStore::save() {
  dirty_ = false;
  return true;
}

std::vector<std::string> MemoryPrefStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

std::string MemoryPrefStore::toJson() const {
  std::string out = "{";
  for (const auto& [key, value] : values_) {
    if (out.size() > 1) out += ',';
    out += jsonString(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += R"(:{"type":"int","value":)" + std::to_string(*i) + '}';
    } else if (const auto* f = std::get_if<float>(&value)) {
      out += R"(:{"type":"float","value":)" + floatLiteral(*f) + '}';
    } else {
      out += R"(:{"type":"string","value":)" + jsonString(std::get<std::string>(value)) + '}';
    }
  }
  out += '}';
  return out;
}

}  // namespace hf
