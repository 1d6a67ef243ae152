/*
 * Stops a multiplexer at random moments while three threads feed it, a fourth flushes its inputs,
 * and the main thread fills a text input. Each Feeder collects the bytes it was told were
 * accepted, and after the threads are joined these are compared with what the mux wrote. The same
 * graph serves for all rounds, so a round also shows that the one before left no memory, files or
 * samples behind.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "basemux/mux_graph.h"
#include "support/scratch.h"

namespace {

constexpr int kSamples = 150;
// 40 ms in units of 100 ns.
constexpr REFERENCE_TIME kFrame = 400'000;

// One upstream thread and what it has been told about its samples.
struct Feeder {
  void Feed(uint32_t seed, std::atomic<int>& progress) {
    std::mt19937 random(seed);
    // About half of the feeders send the full number, the others stop at a random point before it.
    const int count = random() % 2 ? kSamples : random() % kSamples;
    for (int i = 0; i < count; ++i) {
      const Bytes data = Noise(1 + random() % 300, random());
      const HRESULT hr = source->Send(data, i * kFrame, (i + 1) * kFrame, i % 5 == 0);
      ++progress;
      if (FAILED(hr)) break;
      // Turned away by a flush, so these bytes must not appear in the output.
      if (hr == S_FALSE) continue;
      // An input that Stop has ended also answers S_OK, so at the very end there is no telling.
      (pin->HasEnded() ? doubtful : accepted) += ToText(data);
      if (!doubtful.empty()) break;
    }
    // One feeder in four leaves its stream open, so that Stop has to end it.
    if (random() % 4 > 0) source->EndOfStream();
    // Adds the samples that a shorter count leaves out, so that three feeders that run through
    // still reach 450, the highest value the main thread waits for.
    progress += kSamples - count;
  }

  ComPtr<TestSource> source;
  CBaseMuxInputPin* pin;
  std::string accepted = {}, doubtful = {};
};

std::string Written(RecordingMux& mux, const CBaseMuxSampleQueueParent* input) {
  std::string data;
  for (const QueuedNode& node : mux.written[input]) data += node.data;
  return data;
}

TEST(ConcurrentMux, WritesEveryAcceptedByteOnceAndInOrderWheneverItIsStopped) {
  // Far less than the samples of a round can take, so that some must go to disk; the last check
  // makes sure that this happened.
  MuxGraph g(/*memoryLimit=*/5000);
  std::vector<Feeder> feeders;
  for (const CMediaType& type : {VideoAtRate(0), AudioAtRate(0), AudioAtRate(0)}) {
    const auto source = g.AddSource(type);
    // The size before the insertion is the index of the input that this source has just taken.
    feeders.push_back({source, g.mux->GetInputPin(feeders.size())});
  }
  CBaseMuxAltInput& text = g.mux->AddAltInput(CMediaType());
  g.AddSink();

  // The fixed seed repeats the choices made here, but not the way in which the threads interleave.
  std::mt19937 random(7);
  for (int round = 0; round < 25; ++round) {
    g.Start();
    std::atomic<int> progress = 0;
    std::atomic<bool> stopped = false;
    std::vector<std::thread> threads;
    for (Feeder& feeder : feeders) {
      // The threads hold pointers into the vector, which must not grow from here on.
      threads.emplace_back(&Feeder::Feed, &feeder, random(), std::ref(progress));
    }
    threads.emplace_back([&] {
      for (size_t i = 0; !stopped; ++i) {
        CBaseMuxInputPin* pin = feeders[i % feeders.size()].pin;
        pin->BeginFlush();
        ComQuery<IMediaSeeking>(g.mux.Get());
        pin->EndFlush();
        Sleep(i % 2);
      }
    });

    // This input is filled without the streaming lock, while the others drain it.
    std::string texts;
    for (int i = 0; i < kSamples; ++i) {
      texts += std::to_string(i);
      EXPECT_TRUE(
          SUCCEEDED(AddText(text.Queue(), std::to_string(i), i * kFrame, (i + 1) * kFrame)));
    }
    if (random() % 2) text.EndOfStream();
    // Values from 450 to 599 are capped at 450, so about a quarter of the rounds stop only after
    // the feeders are through.
    const int stopAt = std::min<int>(random() % (4 * kSamples), 3 * kSamples);
    while (progress < stopAt) Sleep(0);
    EXPECT_EQ(g.graph.Stop(), S_OK);
    stopped = true;
    for (std::thread& thread : threads) thread.join();

    for (Feeder& feeder : feeders) {
      const std::string written = Written(*g.mux, feeder.pin);
      // The doubtful sample may be there in full or not at all, and nowhere but at the end.
      ASSERT_TRUE(written == feeder.accepted || written == feeder.accepted + feeder.doubtful);
      ASSERT_TRUE(written == g.mux->accepted[feeder.pin]);
      feeder.accepted = feeder.doubtful = {};
    }
    ASSERT_EQ(Written(*g.mux, &text), texts);
    ASSERT_EQ(g.mux->hooks.size(), 3u);  // one start, one end, one stop
    // Stop must have emptied the queues, so neither memory nor a temporary file may be left.
    ASSERT_EQ(g.mux->SampleStore().MemoryUsed(), 0);
    ASSERT_TRUE(TemporaryFiles().empty());
    g.mux->accepted.clear();
    g.mux->written.clear();
  }
  EXPECT_GT(g.mux->spills, 0);
}

}  // namespace
