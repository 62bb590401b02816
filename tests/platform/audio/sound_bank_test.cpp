// Making clips ahead: every clip of a bank is made once however many threads ask for it, loops first,
// and an audio system that prepares its clips ahead hands out the very clips the bank made.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_test_support.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace hf::test {
namespace {

struct CountingBank {
  SoundBank bank;
  std::atomic<int> made[4] = {0, 0, 0, 0};
  std::mutex orderLock;
  std::vector<std::string> order;

  CountingBank() {
    const char* names[4] = {"Hit", "Music", "Step", "Loop"};
    for (int i = 0; i < 4; ++i)
      bank.clips.push_back({names[i],
                            [this, i, name = std::string(names[i])] {
                              ++made[i];
                              {
                                std::lock_guard<std::mutex> hold(orderLock);
                                order.push_back(name);
                              }
                              return synth::silence(0.3f);  // long enough to be asked for twice meanwhile
                            },
                            i % 2 == 1});
    bank.events.push_back({"Music", "Music", AudioBus::Music, 1.f, true, 1});
  }
};

TEST(SoundBankAhead, MakesLoopsFirstThenTheRestEachOnce) {
  CountingBank b;
  std::atomic<bool> stop{false};
  b.bank.makeAll(stop);
  EXPECT_EQ(b.order, std::vector<std::string>({"Music", "Loop", "Hit", "Step"}));
  b.bank.makeAll(stop);  // nothing left to make
  for (auto& m : b.made) EXPECT_EQ(m.load(), 1);
  std::atomic<bool> stopped{true};
  CountingBank c;
  c.bank.makeAll(stopped);
  EXPECT_TRUE(c.order.empty());
}

TEST(SoundBankAhead, ThreadsAskingTogetherShareOneMaking) {
  CountingBank b;
  std::atomic<bool> stop{false};
  std::vector<std::shared_ptr<const AudioClip>> fromWorker, fromHere;
  std::thread worker([&] {
    b.bank.makeAll(stop);
    for (const char* n : {"Hit", "Music", "Step", "Loop"}) fromWorker.push_back(b.bank.clip(n));
  });
  for (const char* n : {"Loop", "Step", "Music", "Hit"}) fromHere.push_back(b.bank.clip(n));
  worker.join();
  for (auto& m : b.made) EXPECT_EQ(m.load(), 1);
  EXPECT_EQ(fromWorker[0], fromHere[3]);
  EXPECT_EQ(fromWorker[1], fromHere[2]);
}

TEST(SoundBankAhead, TheAudioSystemPlaysTheClipsTheBankMadeAhead) {
  CountingBank b;
  Engine engine;  // goes before the bank: its worker is done with it first
  auto& audio = engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>(), b.bank));
  audio.prepareClipsAhead();
  engine.step(1.0 / 30);  // the worker starts once a frame is done
  audio.play("Music");  // made by the worker, by this thread while the worker waits, or found made
  EXPECT_EQ(audio.eventVoices("Music").size(), 1u);
  std::atomic<bool> stop{false};
  b.bank.makeAll(stop);  // whatever the worker has not reached yet
  EXPECT_EQ(audio.clips().get("Music"), b.bank.clip("Music").get());
  for (auto& m : b.made) EXPECT_EQ(m.load(), 1);
}

}  // namespace
}  // namespace hf::test
