/*
 * Queues the backend's reports and hands them out when deliver is called. Each report becomes an
 * Item holding its own copy of the text, since the caller's string_view may not outlive the call.
 * Listeners are plain pointers that are not owned here, so one must be removed before it is
 * destroyed.
 */
#include "platform/ads/ads_events.h"

#include <algorithm>

namespace hf {

// Null and repeated registrations are ignored, so one removal is enough.
void AdsEvents::addListener(AdsListener* l) {
  if (l && !registered(l)) listeners_.push_back(l);
}

void AdsEvents::removeListener(AdsListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool AdsEvents::registered(AdsListener* l) const {
  return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

// The result given here only fills the Item; deliver reads it for Kind::Finished alone.
void AdsEvents::ready(std::string_view placement) { queue_.push_back({Kind::Ready, std::string(placement), ShowResult::Failed, {}}); }

void AdsEvents::started(std::string_view placement) { queue_.push_back({Kind::Started, std::string(placement), ShowResult::Failed, {}}); }

void AdsEvents::error(std::string_view message) { queue_.push_back({Kind::Error, std::string(message), ShowResult::Failed, {}}); }

void AdsEvents::finished(std::string_view placement, ShowResult result, std::function<void(ShowResult)> done) {
  queue_.push_back({Kind::Finished, std::string(placement), result, std::move(done)});
}

void AdsEvents::deliver() {
  std::vector<Item> items;
  // Emptying the queue first lets the calls below queue new items without disturbing this loop.
  items.swap(queue_);
  for (Item& item : items) {
    // Listeners may add or remove listeners (a button hides its panel, a scene changes): walk a copy,
    // and skip whoever left in the meantime.
    const std::vector<AdsListener*> now = listeners_;
    for (AdsListener* l : now) {
      if (!registered(l)) continue;
      switch (item.kind) {
        case Kind::Ready: l->onVideoReady(item.text); break;
        case Kind::Started: l->onVideoStarted(item.text); break;
        case Kind::Error: l->onVideoError(item.text); break;
        case Kind::Finished: l->onVideoFinished(item.text, item.result); break;
      }
    }
    if (item.kind == Kind::Finished && item.done) item.done(item.result);
  }
}

}  // namespace hf
