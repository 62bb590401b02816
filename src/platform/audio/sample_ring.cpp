/*
 * Passes samples between two threads through two running totals: write alone moves head_, read
 * moves tail_, and mask_ turns either into a buffer index. Their difference is the number of
 * samples waiting.
 */
#include "platform/audio/sample_ring.h"

#include <algorithm>

namespace hf {

namespace {
std::size_t roundUpPow2(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

// Masking needs a power of two, so a request for 1000 gives 1024.
SampleRing::SampleRing(std::size_t capacityPow2)
    : buffer_(roundUpPow2(std::max<std::size_t>(capacityPow2, 2))), mask_(buffer_.size() - 1) {}

std::size_t SampleRing::write(const float* data, std::size_t n) {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  // Pairs with the release in read, so a slot is reused only after its sample was copied out.
  const std::size_t tail = tail_.load(std::memory_order_acquire);
  n = std::min(n, buffer_.size() - (head - tail));
  for (std::size_t i = 0; i < n; ++i) buffer_[(head + i) & mask_] = data[i];
  // Stored last, so the reader sees the samples before the new total.
  head_.store(head + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::read(float* data, std::size_t n) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  const std::size_t head = head_.load(std::memory_order_acquire);
  n = std::min(n, head - tail);
  for (std::size_t i = 0; i < n; ++i) data[i] = buffer_[(tail + i) & mask_];
  tail_.store(tail + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::size() const {
  return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

void SampleRing::clear() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

}  // namespace hf
