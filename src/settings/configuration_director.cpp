/*
 * Each getter tries the map of its own type first. On a miss it reads the store through the
 * type-tolerant readers of stored_values, writes the outcome back in the setting's type and caches
 * it. The setters write to the store and then to the map, so both agree. Booleans have no map of
 * their own: they pass through the integer functions as 0 or 1.
 */
#include "settings/configuration_director.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "settings/stored_values.h"

namespace hf {

// Stores are compared by address, so binding the same one again keeps the caches and replaces only
// the log. Just the pointers are kept: the caller still owns both objects.
void ConfigurationDirector::bind(PrefStore* store, Log* log) {
  if (store != store_) {
    floats_.clear();
    strings_.clear();
    ints_.clear();
  }
  store_ = store;
  log_ = log;
}

void ConfigurationDirector::resetStatics() {
  store_ = nullptr;
  log_ = nullptr;
  floats_.clear();
  strings_.clear();
  ints_.clear();
}

void ConfigurationDirector::warn(const std::string& line) {
  if (log_) log_->warning(line);
}

// A value that cannot be read as the setting's type is not overwritten blindly: its text is kept
// under "<key>.unreadable" so nothing the player had is gone, and the log says what happened.
void ConfigurationDirector::keepAside(const std::string& prefName, const std::string& raw, const char* expected) {
  // Callers reach this only with a store bound, and before they write the default over the key;
  // after that write the old text could no longer be copied.
  store_->setString(prefName + ".unreadable", raw);
  warn("stored \"" + prefName + "\" is not " + expected + " (\"" + raw + "\"); it was kept as \"" + prefName +
       ".unreadable\" and the default is used");
}

float ConfigurationDirector::GetFloat(const std::string& prefName, float defaultValue) {
  auto it = floats_.find(prefName);
  // The default matters only on a miss. Once a key is cached, a call with another default still
  // gets the cached value.
  if (it == floats_.end()) {
    float v = defaultValue;
    if (store_) {
      const Stored<float> s = readStoredFloat(*store_, prefName);
      if (s.usable()) v = s.value;
      // The text "0.7" gives 0.7 here with a warning, and the write below then stores it as a
      // float.
      if (s.status == StoredStatus::Converted)
        warn("stored \"" + prefName + "\" was not a float (\"" + s.raw + "\"); read as " + std::to_string(v));
      if (s.status == StoredStatus::Unreadable) keepAside(prefName, s.raw, "a number");
      store_->setFloat(prefName, v);
    }
    it = floats_.emplace(prefName, v).first;
  }
  return it->second;
}

void ConfigurationDirector::SetFloat(const std::string& prefName, float newValue) {
  if (store_) store_->setFloat(prefName, newValue);
  floats_[prefName] = newValue;
}

std::string ConfigurationDirector::GetString(const std::string& prefName, const std::string& defaultValue) {
  auto it = strings_.find(prefName);
  if (it == strings_.end()) {
    std::string v = defaultValue;
    if (store_) {
      // No branch for an unreadable value is needed: readStoredString turns every stored type into
      // text.
      const Stored<std::string> s = readStoredString(*store_, prefName);
      if (s.usable()) v = s.value;
      store_->setString(prefName, v);
    }
    it = strings_.emplace(prefName, std::move(v)).first;
  }
  return it->second;
}

void ConfigurationDirector::SetString(const std::string& prefName, const std::string& newValue) {
  if (store_) store_->setString(prefName, newValue);
  strings_[prefName] = newValue;
}

std::int32_t ConfigurationDirector::GetInt(const std::string& prefName, std::int32_t defaultValue) {
  auto it = ints_.find(prefName);
  if (it == ints_.end()) {
    std::int32_t v = defaultValue;
    if (store_) {
      const Stored<std::int32_t> s = readStoredInt(*store_, prefName);
      // The text "12.6" arrives here as 13, already rounded and clamped by readStoredInt.
      if (s.usable()) v = s.value;
      if (s.status == StoredStatus::Converted)
        warn("stored \"" + prefName + "\" was not an integer (\"" + s.raw + "\"); read as " + std::to_string(v));
      if (s.status == StoredStatus::Unreadable) keepAside(prefName, s.raw, "a whole number");
      store_->setInt(prefName, v);
    }
    it = ints_.emplace(prefName, v).first;
  }
  return it->second;
}

void ConfigurationDirector::SetInt(const std::string& prefName, std::int32_t newValue) {
  if (store_) store_->setInt(prefName, newValue);
  ints_[prefName] = newValue;
}

bool ConfigurationDirector::GetBool(const std::string& prefName, bool defaultValue) {
  // Any number but 0 counts as true, so a stored 2 is true. The text "true" is no number: it is
  // kept aside and the default is used.
  return GetInt(prefName, defaultValue ? 1 : 0) != 0;
}

void ConfigurationDirector::SetBool(const std::string& prefName, bool newValue) { SetInt(prefName, newValue ? 1 : 0); }

}  // namespace hf
