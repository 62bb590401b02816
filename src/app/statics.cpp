#include "app/statics.h"

namespace hf {

void resetGameStatics() {
  // Each module's reset is added here as the module gains statics.
}

}  // namespace hf
