// What every ads backend shares: its listeners, and the queue that hands results and listener calls
// to the game later on the main loop, never from inside the call that caused them. Not an SDK itself.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads_service.h"

namespace hf {

class AdsEvents {
 public:
  void addListener(AdsListener* l);
  void removeListener(AdsListener* l);
  std::size_t listenerCount() const { return listeners_.size(); }

  void ready(std::string_view placement);
  void started(std::string_view placement);
  void error(std::string_view message);
  // Listeners hear onVideoFinished, then `done` (may be empty) hears the result.
  void finished(std::string_view placement, ShowResult result, std::function<void(ShowResult)> done);

  // Delivers what was queued before this call, in order; what those calls queue waits for the next.
  // A listener removed meanwhile hears nothing more.
  void deliver();
  bool pending() const { return !queue_.empty(); }

 private:
  enum class Kind { Ready, Started, Error, Finished };
  struct Item {
    Kind kind;
    std::string text;  // placement, or the error's message
    ShowResult result = ShowResult::Failed;
    std::function<void(ShowResult)> done;
  };
  bool registered(AdsListener* l) const;
  std::vector<AdsListener*> listeners_;
  std::vector<Item> queue_;
};

}  // namespace hf
