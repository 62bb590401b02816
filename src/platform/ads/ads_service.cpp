/*
 * Gives a result's name for text output; a value outside the enum also reads "Failed".
 */
#include "platform/ads/ads_service.h"

namespace hf {

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Finished: return "Finished";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Failed: break;
  }
  return "Failed";
}

}  // namespace hf
