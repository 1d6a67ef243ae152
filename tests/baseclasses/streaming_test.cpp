/*
 * Sends samples from a test source to a test sink and checks what arrives, in which order, and
 * what the sender is told. The first tests run on one thread and cover times, flushes, errors and
 * the end of the stream. The later ones put the sender on a thread of its own and let flushes and
 * stops cut in while it is inside Receive or waits for a buffer. A sample answered with S_OK has
 * to arrive, S_FALSE means that a flush turned it away, and a failure ends the sending.
 */
#include <future>
#include <thread>

#include "baseclasses/stream_fixture.h"

namespace {

TEST(Streaming, SamplesArriveAndTheEndOfAllRenderersIsOneEvent) {
  Stream stream;
  const auto otherSource = stream.graph.Add<TestSource>(StreamType());
  ASSERT_EQ(stream.graph.Connect(otherSource.Get(), stream.graph.Add<TestSink>().Get()), S_OK);

  // The second run expects the same contents and calls as the first, so nothing of an earlier run
  // may remain in the sink or the graph.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(stream.graph.Run(), S_OK);
    // In this byte stream the times are offsets. The tail is sent first but belongs at 4 to 8, so
    // the contents read "headtail" while the calls keep the order of arrival.
    EXPECT_EQ(stream.source->Send(Hex("'tail'"), 4, 8), S_OK);
    EXPECT_EQ(stream.source->Send(Hex("'head'"), 0, 4), S_OK);
    EXPECT_EQ(stream.source->EndOfStream(), S_OK);
    // The other sink has not ended yet, so the graph must hold back its event.
    EXPECT_EQ(stream.graph.DrainEvents(), GraphEventList{});
    EXPECT_EQ(otherSource->EndOfStream(), S_OK);
    EXPECT_EQ(stream.graph.DrainEvents(5000), (GraphEventList{{EC_COMPLETE}}));
    ASSERT_EQ(stream.graph.Stop(), S_OK);

    EXPECT_EQ(ToText(stream.sink->Contents()), "headtail");
    EXPECT_EQ(stream.sink->Calls(), (std::vector<SinkCall>{{SinkCall::Kind::Sample, 4, 4},
                                                           {SinkCall::Kind::Sample, 0, 4},
                                                           {SinkCall::Kind::EndOfStream}}));
  }
}

TEST(Streaming, ReceiveReadsOnlyTheTimesThatASampleHas) {
  Stream stream;
  ASSERT_EQ(stream.graph.Pause(), S_OK);
  // Both times, a start alone, and neither; the last sample is empty as well.
  const struct {
    TestSource::Time start, stop;
    size_t length;
  } cases[] = {{10, 20, 3}, {30, {}, 64}, {{}, {}, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(stream.source->Send(Bytes(c.length), c.start, c.stop), S_OK);
    const SampleProperties& read = stream.sink->Input()->SampleProps();
    EXPECT_EQ(read.start, c.start);
    EXPECT_EQ(read.stop, c.stop);
    EXPECT_EQ(read.length, static_cast<LONG>(c.length));
  }
}

TEST(Streaming, AStoppedOrFlushingPinTakesNoSample) {
  Stream stream;
  ASSERT_EQ(stream.graph.Run(), S_OK);
  ComPtr<IMediaSample> sample;
  ASSERT_EQ(stream.source->MakeSample(Hex("01"), {}, {}, true, sample.Put()), S_OK);
  // The same sample twice, so that one accepted batch leaves two equal bytes in the sink.
  IMediaSample* twice[] = {sample.Get(), sample.Get()};
  CBaseInputPin& input = *stream.sink->Input();
  // Starts at -1 so that the 0 expected below must have been written by the call.
  LONG processed = -1;

  stream.source->Output()->DeliverBeginFlush();
  EXPECT_EQ(input.ReceiveMultiple(twice, 2, &processed), S_FALSE);
  EXPECT_EQ(processed, 0);
  stream.source->Output()->DeliverEndFlush();
  EXPECT_EQ(input.ReceiveMultiple(twice, 2, &processed), S_OK);
  EXPECT_EQ(processed, 2);
  ASSERT_EQ(stream.graph.Stop(), S_OK);
  EXPECT_EQ(input.Receive(sample.Get()), VFW_E_WRONG_STATE);
  // Just the batch between the flush and the stop has left its bytes.
  EXPECT_EQ(stream.sink->Contents(), Hex("01 01"));
}

TEST(Streaming, ANewSegmentAFlushOrAStopClearsTheRunTimeError) {
  const std::function<HRESULT(Stream&)> remedies[] = {
      [](Stream& s) { return s.source->Output()->DeliverNewSegment(1, 2, 1); },
      [](Stream& s) { return s.source->Flush(); },
      [](Stream& s) { return SUCCEEDED(s.graph.Stop()) ? s.graph.Run() : E_FAIL; },
  };
  for (const auto& remedy : remedies) {
    Stream stream;
    ASSERT_EQ(stream.graph.Run(), S_OK);
    stream.sink->Input()->SetRunTimeError(true);
    // The error makes the pin refuse samples until one of the remedies has been applied.
    EXPECT_EQ(stream.source->Send(Hex("01")), VFW_E_RUNTIME_ERROR);
    EXPECT_EQ(remedy(stream), S_OK);
    EXPECT_EQ(stream.source->Send(Hex("02")), S_OK);
  }
}

TEST(Streaming, AFlushGetsThroughWhileReceiveAndTheFilterLockAreHeld) {
  // The promises come before the stream because its callback refers to them. A promise can be set
  // once, so just one sample may reach the callback.
  std::promise<void> entered, released;
  Stream stream({.onSample = [&] {
    entered.set_value();
    released.get_future().wait();
  }});
  ASSERT_EQ(stream.graph.Run(), S_OK);
  auto sent = std::async(std::launch::async, [&] {
    // The sender holds the filter lock as well as being inside Receive. If the calls below needed
    // either, they would wait for a thread that is itself waiting for released.
    const CAutoLock lock(stream.sink->FilterLock());
    return stream.source->Send(Hex("01"));
  });
  entered.get_future().wait();

  // So do the questions that a streaming thread may ask while Stop is waiting for it.
  ComPtr<IPin> peer;
  CMediaType type;
  EXPECT_EQ(stream.sink->Input()->ConnectedTo(peer.Put()), S_OK);
  EXPECT_EQ(stream.sink->Input()->ConnectionMediaType(&type), S_OK);
  EXPECT_EQ(stream.source->Output()->DeliverBeginFlush(), S_OK);
  released.set_value();
  // The flush began while the sample was still being received, so the sender learns that it was
  // not taken.
  EXPECT_EQ(sent.get(), S_FALSE);
}

TEST(Streaming, StoppingDownstreamWakesAThreadThatWaitsForABuffer) {
  Stream stream;
  ASSERT_EQ(stream.graph.Run(), S_OK);
  ComPtr<IMediaSample> onlyBuffer;
  // Holding this buffer leaves none for Send, which must wait inside the allocator.
  ASSERT_EQ(stream.source->Output()->GetDeliveryBuffer(onlyBuffer.Put()), S_OK);
  auto sent = std::async(std::launch::async, [&] { return stream.source->Send(Hex("01")); });
  // The timeout shows that the sender is really blocked before the sink is stopped.
  EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  EXPECT_EQ(stream.sink->Stop(), S_OK);
  EXPECT_TRUE(FAILED(sent.get()));  // allocators differ in the code
}

TEST(Streaming, EverySampleThatWasAcceptedArrivesWhileStopsAndFlushesRace) {
  Stream stream;
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(stream.graph.Run(), S_OK);
    std::atomic<size_t> accepted = 0;
    std::atomic<bool> refused = false;
    std::jthread sender([&] {
      // S_FALSE from a flush keeps the loop going but is not counted; the first failure, expected
      // from Stop, ends it.
      for (HRESULT hr; SUCCEEDED(hr = stream.source->Send(Hex("01")));) accepted += hr == S_OK;
      refused = true;
    });
    std::jthread flusher([&] {
      while (!refused) {
        stream.source->Flush();
        std::this_thread::yield();
      }
    });
    while (accepted < 10 && !refused) std::this_thread::yield();
    EXPECT_EQ(stream.graph.Stop(), S_OK);
    // The count is final only once the sender has finished. The flusher ends by itself through
    // refused and is joined at the end of the round.
    sender.join();
    EXPECT_GE(accepted, 10u);
    // Each sample is one byte, so the size is the number of samples that arrived in this round.
    EXPECT_EQ(stream.sink->Contents().size(), accepted);
  }
}

}  // namespace
