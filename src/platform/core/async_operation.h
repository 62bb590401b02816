// A piece of work that finishes over several frames (an asynchronous scene load), with a true
// progress fraction and a completion flag that routines can wait on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace hf {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  void onCompleted(std::function<void()> fn) {
    if (done_) fn();
    else callbacks_.push_back(std::move(fn));
  }

  // Owner side.
  void setProgress(float p) { progress_ = p; }
  void complete() {
    if (done_) return;
    progress_ = 1.f;
    done_ = true;
    auto callbacks = std::move(callbacks_);
    for (auto& fn : callbacks) fn();
  }
  void fail(std::string why) {
    failed_ = true;
    error_ = std::move(why);
    done_ = true;
    auto callbacks = std::move(callbacks_);
    for (auto& fn : callbacks) fn();
  }

 private:
  float progress_ = 0.f;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
  std::vector<std::function<void()>> callbacks_;
};

inline bool WaitUntilDone::await_ready() const noexcept { return !*operation || (*operation)->isDone(); }

}  // namespace hf
