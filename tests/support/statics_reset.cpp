/*
 * Forwards to resetGameStatics, so callers need not include app/statics.h.
 */
#include "support/statics_reset.h"

#include "app/statics.h"

namespace hf::test {
void resetAllStatics() { hf::resetGameStatics(); }
}  // namespace hf::test
