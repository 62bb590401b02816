// Weak references to scene objects and components: a Ref reads as null once its target is destroyed,
// so game code can keep references across frames and test them the way a level editor's links behave.
// A tracked object and the references to it share a small life block: the object marks it gone when
// it goes, and the block itself goes with the last of them. The counts are plain, not atomic: scene
// objects and components, and the references to them, belong to the main thread.
#pragma once
#include <cstdint>
#include <utility>

namespace hf {

struct LifeBlock {
  std::uint32_t holders = 1;  // the object, while it lives, and each Life on it
  bool alive = true;
};

// A counted handle on one object's life: whether that object still lives.
class Life {
 public:
  Life() = default;
  explicit Life(LifeBlock* block) : block_(block) {
    if (block_) ++block_->holders;
  }
  Life(const Life& other) : Life(other.block_) {}
  Life(Life&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  Life& operator=(Life other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~Life() {
    if (block_ && --block_->holders == 0) delete block_;
  }
  bool expired() const { return !block_ || !block_->alive; }

 private:
  LifeBlock* block_ = nullptr;
};

// Base of everything a Ref may point at. Its life ends with the object.
class Tracked {
 public:
  Tracked() : life_(new LifeBlock) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() {
    life_->alive = false;
    if (--life_->holders == 0) delete life_;
  }
  Life life() const { return Life(life_); }

 private:
  LifeBlock* life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Tracked*>(p)->life();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  Life life_;
};

}  // namespace hf
