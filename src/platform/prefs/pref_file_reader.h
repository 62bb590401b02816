// Reads the text of a preferences file ({"format":1,"values":{key: {"type":..., "value":...}}}) into
// values. A sound file loads whole; a damaged one still gives every entry that reads on its own, so a
// bad token, a bad byte or a cut-off end spoils only the entries it touches. Knows nothing of disks.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/prefs/memory_pref_store.h"

namespace hf {

struct PrefFileRead {
  bool shapeOk = false;     // format 1 and a values object were found, whatever the entries hold
  std::string problem;      // what is wrong, for the log line; empty when every entry loaded
  std::size_t entries = 0;  // how many entries were seen, good or bad
  MemoryPrefStore values;   // every entry that read; not dirty
  bool clean() const { return shapeOk && problem.empty(); }
};

// Deeper nesting than this is refused: the store itself never writes more than three levels.
constexpr int kMaxPrefFileDepth = 32;

PrefFileRead readPrefFile(std::string_view bytes);

}  // namespace hf
