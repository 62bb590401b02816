#include "platform/prefs/pref_file_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/core/json_depth.h"

namespace hf {

namespace {

using nlohmann::json;

constexpr std::size_t kShownLength = 40;

// A short, escaped picture of a value for the one-line log message. Never walks into arrays or
// objects, so a value nested a million levels deep costs nothing to show.
std::string shown(const json& j) {
  std::string text;
  if (j.is_array()) {
    text = j.empty() ? "[]" : "[...]";
  } else if (j.is_object()) {
    text = j.empty() ? "{}" : "{...}";
  } else if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    text = json(s.substr(0, kShownLength)).dump(-1, ' ', true, json::error_handler_t::replace);
    if (s.size() > kShownLength) text.insert(text.size() - 1, "...");
  } else {
    text = j.dump();
  }
  if (text.size() > kShownLength) text = text.substr(0, kShownLength - 3) + "...";
  return text;
}

// Reads one {"type": ..., "value": ...} entry into `out`; returns what is wrong with it, or "".
// One rule for numbers of both types: a value the type can hold is read (a float to the nearest
// float, an int when it is whole, also when written 2000.0 or 2e3); any other is a bad entry.
std::string readEntry(const std::string& key, const json& entry, MemoryPrefStore& out) {
  if (!entry.is_object()) return "is not an object with a type and a value";
  const auto type = entry.find("type");
  const auto value = entry.find("value");
  if (type == entry.end() || value == entry.end()) return "has no type or no value";
  if (!type->is_string()) return "has a type that is not a string (" + shown(*type) + ")";
  const std::string& t = type->get_ref<const std::string&>();

  if (t == "int") {
    if (value->is_number_unsigned()) {
      const auto u = value->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT32_MAX)) return "is an int out of the 32-bit range (" + shown(*value) + ")";
      out.setInt(key, static_cast<std::int32_t>(u));
      return "";
    }
    if (value->is_number_integer()) {
      const auto i = value->get<std::int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) return "is an int out of the 32-bit range (" + shown(*value) + ")";
      out.setInt(key, static_cast<std::int32_t>(i));
      return "";
    }
    if (value->is_number_float()) {
      const double d = value->get<double>();
      if (d != std::trunc(d)) return "is an int whose value is not a whole number (" + shown(*value) + ")";
      if (d < INT32_MIN || d > INT32_MAX) return "is an int out of the 32-bit range (" + shown(*value) + ")";
      out.setInt(key, static_cast<std::int32_t>(d));
      return "";
    }
    return "is an int whose value is not a whole number (" + shown(*value) + ")";
  }

  if (t == "float") {
    if (value->is_number()) {
      // Up to half a step beyond the largest float still rounds to it ("3.4028235e+38" does).
      constexpr double kRoundsToMax = 0x1.ffffffp127;
      const double d = value->get<double>();
      if (!(std::fabs(d) < kRoundsToMax)) return "is a float out of range (" + shown(*value) + ")";
      const float f = d > FLT_MAX ? FLT_MAX : d < -FLT_MAX ? -FLT_MAX : static_cast<float>(d);
      out.setFloat(key, f);
      return "";
    }
    // JSON has no numbers for these; the store writes them as strings.
    const std::string text = value->is_string() ? value->get<std::string>() : "";
    if (text == "nan" || text == "inf" || text == "-inf") {
      out.setFloat(key, text == "nan" ? NAN : text == "inf" ? INFINITY : -INFINITY);
      return "";
    }
    return "is a float whose value is not a number (" + shown(*value) + ")";
  }

  if (t == "string") {
    if (!value->is_string()) return "is a string whose value is not a string (" + shown(*value) + ")";
    out.setString(key, value->get_ref<const std::string&>());
    return "";
  }
  return "has an unknown type (" + shown(*type) + ")";
}

// Parses `text` as one JSON value; false on any fault (syntax, bad UTF-8, numbers out of range,
// nesting deeper than `depthLimit`).
bool parseStrict(std::string_view text, int depthLimit, json& out) {
  if (jsonTooDeepAt(text, depthLimit) != std::string_view::npos) return false;
  try {
    out = json::parse(text);
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// Walks the text of a damaged file and reads every entry that is whole on its own. It trusts only
// what parses strictly: the scan just finds where each entry begins and ends.
class Rescuer {
 public:
  explicit Rescuer(std::string_view s) : s_(s) {}

  void run(PrefFileRead& out) {
    skipSpace();
    if (!at('{')) return;
    ++i_;
    bool formatOk = false;
    bool valuesSeen = false;
    MemoryPrefStore found;
    std::size_t entries = 0;
    while (true) {
      skipSpace();
      if (i_ >= s_.size() || at('}')) break;
      if (at(',')) {
        ++i_;
        continue;
      }
      std::string key;
      if (!readKey(key)) break;
      if (key == "values" && at('{')) {
        valuesSeen = true;
        scanValues(found, entries);
        continue;
      }
      const std::size_t end = valueEnd(i_);
      if (end == npos) break;
      json v;
      if (key == "format") formatOk = parseStrict(s_.substr(i_, end - i_), 1, v) && v.is_number_integer() && v == 1;
      i_ = end;
    }
    if (!formatOk || !valuesSeen) return;
    out.shapeOk = true;
    out.entries = entries;
    out.values = std::move(found);
  }

 private:
  static constexpr std::size_t npos = std::string_view::npos;

  bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  // One past the closing quote of the string opening at `from`, or npos when it is cut off.
  std::size_t stringEnd(std::size_t from) const {
    for (std::size_t i = from + 1; i < s_.size(); ++i) {
      if (s_[i] == '\\') {
        ++i;
      } else if (s_[i] == '"') {
        return i + 1;
      }
    }
    return npos;
  }

  // One past the value starting at `from`, or npos when it runs off the end of the text.
  std::size_t valueEnd(std::size_t from) const {
    if (from >= s_.size()) return npos;
    const char first = s_[from];
    if (first == '"') return stringEnd(from);
    if (first == '{' || first == '[') {
      int depth = 0;
      for (std::size_t i = from; i < s_.size(); ++i) {
        const char c = s_[i];
        if (c == '"') {
          i = stringEnd(i);
          if (i == npos) return npos;
          --i;
        } else if (c == '{' || c == '[') {
          ++depth;
        } else if (c == '}' || c == ']') {
          if (--depth == 0) return i + 1;
        }
      }
      return npos;
    }
    // A bare word or number ends at a delimiter; one cut off by the end of the text is not trusted.
    for (std::size_t i = from; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return i;
    }
    return npos;
  }

  // A quoted key and its colon; leaves the position at the value. False when that is not there.
  bool readKey(std::string& key) {
    if (!at('"')) return false;
    const std::size_t end = stringEnd(i_);
    if (end == npos) return false;
    json k;
    const bool ok = parseStrict(s_.substr(i_, end - i_), 0, k) && k.is_string();
    i_ = end;
    skipSpace();
    if (!at(':')) return false;
    ++i_;
    skipSpace();
    if (!ok) return false;
    key = k.get<std::string>();
    return true;
  }

  void scanValues(MemoryPrefStore& found, std::size_t& entries) {
    ++i_;  // the '{'
    while (true) {
      skipSpace();
      if (i_ >= s_.size()) return;  // cut off
      if (at('}')) {
        ++i_;
        return;
      }
      if (at(',')) {
        ++i_;
        continue;
      }
      const std::size_t entryStart = i_;
      std::string key;
      const bool keyOk = readKey(key);
      if (i_ == entryStart || (!keyOk && !at('{'))) {
        if (!resync(entryStart + 1)) return;
        continue;
      }
      const std::size_t end = valueEnd(i_);
      if (end == npos) return;
      ++entries;
      json entry;
      // An entry is an object holding a type and a value: three levels at most.
      if (keyOk && parseStrict(s_.substr(i_, end - i_), 3, entry)) readEntry(key, entry, found);
      i_ = end;
    }
  }

  // Moves to the next place that looks like the start of an entry (a comma, then a quoted key).
  // Inside strings the store writes, quotes are always escaped, so this never lands inside one.
  bool resync(std::size_t from) {
    for (std::size_t i = from; i + 1 < s_.size(); ++i)
      if (s_[i] == ',' && s_[i + 1] == '"') {
        i_ = i + 1;
        return true;
      }
    return false;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

void readSoundStructure(const json& root, PrefFileRead& out) {
  if (!root.is_object()) {
    out.problem = "the top level is not a JSON object";
    return;
  }
  const auto format = root.find("format");
  if (format == root.end()) {
    out.problem = "\"format\" is missing";
    return;
  }
  if (!format->is_number_integer() || *format != 1) {
    out.problem = "unknown format " + shown(*format);
    return;
  }
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) {
    out.problem = "\"values\" is missing or not an object";
    return;
  }
  out.shapeOk = true;

  std::size_t bad = 0;
  for (const auto& [key, entry] : values->items()) {
    ++out.entries;
    const std::string wrong = readEntry(key, entry, out.values);
    if (wrong.empty()) continue;
    if (bad++ == 0) out.problem = "entry " + shown(json(key)) + " " + wrong;
  }
  if (bad > 1) out.problem += "; and " + std::to_string(bad - 1) + " more bad entries";
}

}  // namespace

PrefFileRead readPrefFile(std::string_view bytes) {
  PrefFileRead out;
  if (bytes.empty()) {
    out.problem = "the file is empty";
    return out;
  }
  json root;
  bool parsed = false;
  if (const std::size_t deep = jsonTooDeepAt(bytes, kMaxPrefFileDepth); deep != std::string_view::npos) {
    out.problem = "it nests deeper than " + std::to_string(kMaxPrefFileDepth) + " levels at byte " +
                  std::to_string(deep + 1);
  } else {
    try {
      root = json::parse(bytes);
      parsed = true;
    } catch (const json::parse_error& e) {
      out.problem = e.byte > bytes.size() ? "it ends early, after " + std::to_string(bytes.size()) + " bytes"
                                          : "syntax error at byte " + std::to_string(e.byte);
    } catch (const json::exception&) {  // e.g. a number too large for any type
      out.problem = "it holds a number out of range";
    }
  }
  if (parsed) {
    readSoundStructure(root, out);
  } else {
    Rescuer(bytes).run(out);
  }
  out.values.save();  // what was just read is not an unsaved change
  return out;
}

}  // namespace hf
