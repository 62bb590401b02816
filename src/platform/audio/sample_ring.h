// A single-writer, single-reader ring of float samples without locks: the main thread writes mixed
// sound after each frame, the sound card's thread reads it. Capacity is a power of two.
#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

namespace hf {

class SampleRing {
 public:
  explicit SampleRing(std::size_t capacityPow2);

  // Each returns how many samples it moved (fewer when full or empty). write: main thread only;
  // read: reader thread only.
  std::size_t write(const float* data, std::size_t n);
  std::size_t read(float* data, std::size_t n);
  std::size_t size() const;  // samples waiting
  std::size_t capacity() const { return buffer_.size(); }
  // Only while no reader runs (the device is closed or paused and locked).
  void clear();

 private:
  std::vector<float> buffer_;
  std::size_t mask_;
  std::atomic<std::size_t> head_{0};  // total written
  std::atomic<std::size_t> tail_{0};  // total read
};

}  // namespace hf
