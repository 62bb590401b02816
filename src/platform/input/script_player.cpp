/*
 * Reads timed JSON lines into actions sorted by time, and plays each one once the engine's
 * unscaled time reaches it. parseScript refuses the whole text at the first bad line, so a parsed
 * script holds only checked actions. Each frame ScriptPlayer has ActionPlayer let go of the keys
 * of the frame before, then hands it the actions now due; these become input events or calls to
 * the click and dump functions. A clock action does nothing when played and is found through
 * Script::clock instead.
 */
#include "platform/input/script_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/input/key_names.h"

namespace hf {

namespace {
using Json = nlohmann::json;
using Kind = ScriptAction::Kind;

// Ties the JSON key that names an action to its kind. readLine knows only the words in this table,
// so a new kind needs a row here.
struct ActionWord {
  const char* word;
  Kind kind;
};
constexpr ActionWord kWords[] = {{"click", Kind::Click}, {"press", Kind::Press},   {"release", Kind::Release},
                                 {"axis", Kind::Axis},   {"key", Kind::Key},       {"keydown", Kind::KeyDown},
                                 {"keyup", Kind::KeyUp}, {"dump", Kind::Dump},       {"clock", Kind::Clock}};

// Ten thousand years either way of 1970: far inside what any stored moment can hold.
constexpr std::int64_t kClockLimit = 10'000LL * 366 * 24 * 3600;

bool readClock(const Json& j, ScriptAction& a, std::string& why) {
  if (a.t != 0) return (why = "\"clock\" belongs at \"t\": 0, before anything happens"), false;
  for (const auto& [k, v] : j.items())
    if (k != "t" && k != "clock" && k != "utcOffset") return (why = "unexpected \"" + k + "\""), false;
  const Json& c = j["clock"];
  if (!c.is_number_integer() || c.get<std::int64_t>() < -kClockLimit || c.get<std::int64_t>() > kClockLimit)
    return (why = "\"clock\" needs whole seconds since 1970 (UTC)"), false;
  a.clockSeconds = c.get<std::int64_t>();
  // Without "utcOffset" the offset stays 0, which is UTC. The bound is 18 hours: 18 * 3600 =
  // 64800.
  if (auto z = j.find("utcOffset"); z != j.end()) {
    if (!z->is_number_integer() || std::llabs(z->get<std::int64_t>()) > 18 * 3600)
      return (why = "\"utcOffset\" needs whole seconds from -64800 to 64800"), false;
    a.clockOffset = static_cast<int>(z->get<std::int64_t>());
  }
  return true;
}

// Reads one line into `a`; false with `why` when it is not a valid action.
bool readLine(const std::string& line, ScriptAction& a, std::string& why) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value and gets
  // an ordinary error message.
  Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded()) return (why = "not a JSON object"), false;
  if (!j.is_object()) return (why = "expected a JSON object like {\"t\": 1, \"press\": \"Bite\"}"), false;
  auto t = j.find("t");
  if (t == j.end() || !t->is_number()) return (why = "needs \"t\", the time in seconds"), false;
  a.t = t->get<double>();
  if (!std::isfinite(a.t) || a.t < 0) return (why = "\"t\" must be a time of 0 seconds or more"), false;

  const ActionWord* found = nullptr;
  // The loop goes on after a match to catch a second action: a line with both "press" and
  // "release" is refused, because one ScriptAction holds one kind.
  for (const ActionWord& w : kWords) {
    if (!j.contains(w.word)) continue;
    if (found) return (why = std::string("has both \"") + found->word + "\" and \"" + w.word + "\""), false;
    found = &w;
  }
  if (!found) return (why = "needs one action: click, press, release, axis, key, keydown, keyup or dump"), false;
  a.kind = found->kind;
  if (a.kind == Kind::Clock) return readClock(j, a, why);
  // Extra keys are refused rather than ignored, so a misspelt one shows up at load. "value" is
  // allowed beside "axis" alone.
  for (const auto& [k, v] : j.items())
    if (k != "t" && k != found->word && !(found->kind == Kind::Axis && k == "value"))
      return (why = "unexpected \"" + k + "\""), false;
  const Json& name = j[found->word];
  if (!name.is_string() || name.get<std::string>().empty())
    return (why = std::string("\"") + found->word + "\" needs a name"), false;
  a.name = name.get<std::string>();

  if (a.kind == Kind::Axis) {
    auto v = j.find("value");
    if (v == j.end() || !v->is_number()) return (why = "\"axis\" needs a \"value\" from -1 to 1"), false;
    const double value = v->get<double>();
    if (!std::isfinite(value) || value < -1 || value > 1) return (why = "\"value\" must be from -1 to 1"), false;
    a.value = static_cast<float>(value);
  }
  if (a.kind == Kind::Key || a.kind == Kind::KeyDown || a.kind == Kind::KeyUp) {
    auto k = keyFromName(a.name);
    if (!k) return (why = "unknown key \"" + a.name + "\""), false;
    a.key = *k;
  }
  return true;
}
}  // namespace

std::optional<Script> parseScript(std::string_view text, const std::string& fileName, std::string& error) {
  Script s;
  s.file = fileName;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number in a message matches the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptAction a;
    a.line = number;
    std::string why;
    if (!readLine(line, a, why)) {
      error = fileName + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    s.actions.push_back(std::move(a));
  }
  // A press and a release both at "t" 3 must reach input in the order they were written; an
  // unstable sort could swap them and leave the button held.
  std::stable_sort(s.actions.begin(), s.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.t < y.t; });
  return s;
}

const ScriptAction* Script::clock() const {
  for (const ScriptAction& a : actions)
    if (a.kind == ScriptAction::Kind::Clock) return &a;
  return nullptr;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot read the script file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << f.rdbuf();
  return parseScript(text.str(), path, error);
}

ActionPlayer::ActionPlayer(Engine& engine, InputSystem& input, ClickFn click, DumpFn dump)
    : engine_(engine), input_(input), click_(std::move(click)), dump_(std::move(dump)) {}

void ActionPlayer::releaseKeys() {
  for (Key k : pendingKeyUps_) input_.pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
  pendingKeyUps_.clear();
}

// Click and dump functions are called at once, while the other kinds become events that
// StandardInput queues until its own beginFrame. So a dump is asked for before input has taken in
// a press played in the same frame. A missing function counts as one that found nothing.
void ActionPlayer::play(const ScriptAction& a, const std::string& source) {
  using T = InputEvent::Type;
  switch (a.kind) {
    case Kind::Click:
      if (!click_ || !click_(a.name)) engine_.log().warning(source + ": no button \"" + a.name + "\" to click");
      break;
    case Kind::Press: input_.pushEvent({T::ButtonDown, Key::Unknown, a.name, 0.f, Vec2(0.f), 0}); break;
    case Kind::Release: input_.pushEvent({T::ButtonUp, Key::Unknown, a.name, 0.f, Vec2(0.f), 0}); break;
    case Kind::Axis: input_.pushEvent({T::Axis, Key::Unknown, a.name, a.value, Vec2(0.f), 0}); break;
    case Kind::Key:
      input_.pushEvent({T::KeyDown, a.key, {}, 0.f, Vec2(0.f), 0});
      pendingKeyUps_.push_back(a.key);
      break;
    case Kind::KeyDown: input_.pushEvent({T::KeyDown, a.key, {}, 0.f, Vec2(0.f), 0}); break;
    case Kind::KeyUp: input_.pushEvent({T::KeyUp, a.key, {}, 0.f, Vec2(0.f), 0}); break;
    case Kind::Dump:
      if (!dump_ || !dump_(a.name)) engine_.log().warning(source + ": no dump written to \"" + a.name + "\"");
      break;
    case Kind::Clock: break;  // read by the app before the run (Script::clock)
  }
}

ScriptPlayer::ScriptPlayer(Engine& engine, InputSystem& input, Script script, ClickFn click, DumpFn dump)
    : engine_(engine), script_(std::move(script)), actions_(engine, input, std::move(click), std::move(dump)) {}

void ScriptPlayer::beginFrame() {
  // Must come before the new actions. With "key" P due in two frames running, input gets up then
  // down, a fresh press; the other way round the down would be ignored as a repeat and the up
  // would end it.
  actions_.releaseKeys();
  // Ten steps of 0.1 add up to 0.9999999999999999, so the small slack lets an action at "t" 1 play
  // in that frame and not one later.
  const double now = engine_.time().unscaledTime() + 1e-9;
  // A long frame plays everything that fell due in it: going from 2.9 to 3.3 plays a press at 3
  // and its release at 3.2 together.
  while (next_ < script_.actions.size() && script_.actions[next_].t <= now) {
    const ScriptAction& a = script_.actions[next_++];
    actions_.play(a, "Script " + script_.file + ":" + std::to_string(a.line));
  }
}

}  // namespace hf
