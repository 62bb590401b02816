// The lock-free ring between the main thread and the sound card's thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/sample_ring.h"

namespace hf {
namespace {

// Checks SampleRing first on one thread, where the counts returned by write and read can be worked
// out by hand, and then with a writer and a reader running at once. Both calls return how many
// samples they moved, 0 when the ring is full or empty, so the caller has to try again with what
// is left. Samples must come out in the order they went in.
TEST(SampleRingTest, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  SampleRing r(8);
  EXPECT_EQ(r.capacity(), 8u);
  const float a[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(r.write(a, 6), 6u);
  float out[8] = {};
  EXPECT_EQ(r.read(out, 4), 4u);
  // The 2 samples still unread and these 6 fill the 8 places exactly, so the next write takes
  // none.
  EXPECT_EQ(r.write(a, 6), 6u);  // wraps round
  EXPECT_EQ(r.write(a, 6), 0u);  // full
  EXPECT_EQ(r.size(), 8u);
  EXPECT_EQ(r.read(out, 8), 8u);
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{5, 6, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r.read(out, 8), 0u);
}

TEST(SampleRingTest, AWriterAndAReaderOnTwoThreadsLoseNothing) {
  SampleRing r(256);
  // Small enough for a float to hold each count exactly, so the values can be compared with ==.
  constexpr int kCount = 200000;
  std::vector<float> got;
  got.reserve(kCount);
  std::thread reader([&] {
    float buf[64];
    while (static_cast<int>(got.size()) < kCount) {
      // A read may bring fewer than 64 samples, so only the first n are kept.
      const std::size_t n = r.read(buf, 64);
      got.insert(got.end(), buf, buf + n);
      if (n == 0) std::this_thread::yield();
    }
  });
  int sent = 0;
  while (sent < kCount) {
    float chunk[50];
    const int n = std::min(50, kCount - sent);
    for (int i = 0; i < n; ++i) chunk[i] = static_cast<float>(sent + i);
    const std::size_t w = r.write(chunk, static_cast<std::size_t>(n));
    // Moves on by what was taken, not by what was offered; the next chunk starts again from the
    // first sample refused.
    sent += static_cast<int>(w);
    if (w == 0) std::this_thread::yield();
  }
  // Only the reader touches got until this join, after which the main thread can look at it
  // without a lock.
  reader.join();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<float>(i)) << i;
}

}  // namespace
}  // namespace hf
