/*
 * Builds the opening log line from the options, the backend names and the data folder, leaving out
 * what doesn't apply.
 */
#include "app/start_line.h"

#if __has_include(<sys/utsname.h>)
#include <sys/utsname.h>
#define HF_HAS_UNAME 1
#endif

#include "backends/sdl/sdl_system_name.h"

namespace hf {

std::string startLine(const CommandLine& o, const BackendNames& b, const std::string& dataDir) {
#ifdef NDEBUG
  const char* build = "release build";
#else
  const char* build = "debug build";
#endif
  std::string line = std::string("hornfield ") + HF_VERSION + " (" + build + ") on " + systemName();
#ifdef HF_HAS_UNAME
  // When uname fails, the kernel part is left out and the line goes on.
  if (utsname u{}; ::uname(&u) == 0) line += std::string(", kernel ") + u.release + " " + u.machine;
#endif
  // Desktop is the default, so only another choice is worth naming.
  if (o.platform != "desktop") line += ", playing as " + o.platform;
  line += "; backends: display " + b.display + ", audio " + b.audio + ", device " + b.device + ", physics " + b.physics;
  line += "; seed " + std::to_string(o.seed);
  line += "; data folder " + dataDir;
  return line;
}

}  // namespace hf
