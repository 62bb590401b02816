// Timed routines: C++20 coroutines owned by a component and resumed by the engine after a wait.
//
//   Routine Door::iOpen() {
//     co_await WaitForSeconds{2};       // scaled time: stands still while the game is paused
//     co_await WaitForRealSeconds{0.3f}; // real time: runs while paused (UI fades)
//     co_await NextFrame{};             // resumed in the next frame, after every-frame calls
//     co_await EndOfFrame{};            // resumed after this frame is drawn
//     co_await WaitUntilDone{op};       // resumed once an asynchronous operation completes
//   }
//   startRoutine(iOpen());
//
// A routine runs at once up to its first wait. Every routine of an object ends for good when the
// object is deactivated or destroyed: its frame is destroyed and it never resumes.
#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace hf {

class RoutineScheduler;
class AsyncOperation;

enum class WaitKind : std::uint8_t { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Operation };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::shared_ptr<const AsyncOperation> operation;
    std::uint64_t frameSuspended = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, for stopRoutine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace routine_detail {
double scaledNow(const Routine::promise_type& p);
double realNow(const Routine::promise_type& p);
std::uint64_t frameNow(const Routine::promise_type& p);
}  // namespace routine_detail

// Time waits resume no earlier than the next frame, even for zero seconds.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::ScaledTime;
    p.until = routine_detail::scaledNow(p) + seconds;
    p.frameSuspended = routine_detail::frameNow(p);
  }
  void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::RealTime;
    p.until = routine_detail::realNow(p) + seconds;
    p.frameSuspended = routine_detail::frameNow(p);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frameSuspended = routine_detail::frameNow(p);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.frameSuspended = routine_detail::frameNow(p);
  }
  void await_resume() const noexcept {}
};

// Holds only the address of the caller's operation: GCC 12 can destroy a co_await operand's
// temporaries twice, so awaiters stay trivially destructible. Pass a named variable.
struct WaitUntilDone {
  explicit WaitUntilDone(const std::shared_ptr<const AsyncOperation>& op) : operation(&op) {}
  explicit WaitUntilDone(const std::shared_ptr<const AsyncOperation>&&) = delete;
  const std::shared_ptr<const AsyncOperation>* operation;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Operation;
    h.promise().operation = *operation;
  }
  void await_resume() const noexcept {}
};

}  // namespace hf
