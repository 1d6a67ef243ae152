/*
 * Runs a recording multiplexer between test sources and a sink, and checks its pins, its queues
 * and its life cycle. Samples pass from an input pin into that pin's queue and are written once
 * the other inputs allow it. The mux notes its callbacks in hooks, its output in chunks and the
 * nodes in written, and these records are what the tests compare. Setting failing to a name or to
 * a sample's text makes that step fail.
 */
#include <gtest/gtest.h>

#include "basemux/mux_graph.h"

namespace {

using Names = std::vector<std::string>;

// For tests that need one graph with the default arguments; those with other arguments or a new
// graph for each case build a MuxGraph themselves.
struct BaseMux : testing::Test, MuxGraph {};

Names PinNames(CBaseMux& mux) {
  Names names;
  for (int i = 0; i < mux.GetPinCount(); ++i) {
    const WideStringView name = mux.GetPin(i)->Name();
    names.emplace_back(name.begin(), name.end());
  }
  return names;
}

TEST(BaseMuxPins, GrowWhenAllAreConnectedUpToTheMaximum) {
  MuxGraph g(kSampleMemoryLimit, 3);
  EXPECT_EQ(PinNames(*g.mux), (Names{"Input 01", "Output 01"}));
  const LONG version = g.mux->GetPinVersion();
  const auto first = g.AddSource();
  EXPECT_EQ(PinNames(*g.mux), (Names{"Input 01", "Input 02", "Output 01"}));
  EXPECT_NE(g.mux->GetPinVersion(), version);

  // Both ends have to be disconnected. This frees Input 01, which the next source takes, so the
  // count stays at two.
  g.graph.Get()->Disconnect(first->Output());
  g.graph.Get()->Disconnect(g.mux->GetPin(0));
  g.AddSource();
  EXPECT_EQ(g.mux->GetInputCount(), 2);

  g.AddSource();
  g.AddSource();
  g.AddSink();
  EXPECT_EQ(PinNames(*g.mux), (Names{"Input 01", "Input 02", "Input 03", "Output 01"}));
  // The digits are pin indexes. The first source gives check0, the disconnection break0, the next
  // three sources check0 to check2, and the sink check3, since the output follows three inputs.
  EXPECT_EQ(g.mux->hooks, (Names{"check0", "break0", "check0", "check1", "check2", "check3"}));
  EXPECT_EQ(g.mux->GetPinDirection(3), PINDIR_OUTPUT);
  EXPECT_EQ(g.mux->GetPinDirection(4), -1);
  EXPECT_EQ(g.mux->GetPinDirection(-1), -1);
  // Inputs are numbered 0 to 2 here, so 3 is one past the end although a pin with that index
  // exists.
  EXPECT_EQ(g.mux->AddSampleData(3, Hex("00"), 0, 0, 0, 1, 1, 0), E_FAIL);
}

TEST_F(BaseMux, KeepsTheRotationOfVideoOnly) {
  for (const CMediaType& type : {VideoAtRate(0), AudioAtRate(0)}) {
    const auto source = graph.Add<TestSource>(type);
    source->SetRotation(90);
    ASSERT_EQ(graph.Connect(source.Get(), mux.Get()), S_OK);
  }
  // A third source without a rotation, to tell a missing value from one that is dropped for audio.
  AddSource(VideoAtRate(0));
  EXPECT_EQ(mux->GetInputPin(0)->Rotation(), 90);
  EXPECT_EQ(mux->GetInputPin(1)->Rotation(), 0);
  EXPECT_EQ(mux->GetInputPin(2)->Rotation(), 0);
}

TEST(BaseMuxOutput, AsksForLargeBuffersAndFindsThePeersStream) {
  for (const bool offersStream : {true, false}) {
    MuxGraph g;
    EXPECT_FALSE(g.mux->GetOutputPin(0)->QueryConnectedStream());
    const auto sink = g.AddSink({.offersStream = offersStream});
    EXPECT_EQ(bool(g.mux->GetOutputPin(0)->QueryConnectedStream()), offersStream);

    // The size is raised from 4096 to 65,536 and the alignment from 1 to 4, the prefix is dropped,
    // and the count of 2 is kept.
    ALLOCATOR_PROPERTIES wish = {2, 4096, 1, 16}, actual = {};
    ASSERT_EQ(g.mux->DecideBufferSize(1, sink->Input()->Allocator(), &wish), S_OK);
    sink->Input()->Allocator()->GetProperties(&actual);
    EXPECT_EQ(ToBytes(BytesOfObject(actual)),
              ToBytes(BytesOfObject(ALLOCATOR_PROPERTIES{2, 65'536, 4, 0})));
  }
}

TEST(BaseMuxInput, CompletesMissingTimesFromTheFormat) {
  // Video rates are in bits: 4,000 bytes are 32,000 bits, which at 8,000,000 a second take 4 ms or
  // 40,000 units. Audio rates are in bytes: 4,000 of 16,000 are a quarter second. The rate field
  // ends at byte 36 of VIDEOINFOHEADER2 and at byte 12 of WAVEFORMATEX, so a block one byte
  // shorter has no rate and gives 0.
  const struct {
    CMediaType type;
    REFERENCE_TIME duration;  // of 4,000 bytes
  } cases[] = {
      {VideoAtRate(8'000'000), 40'000},
      {VideoAtRate(8'000'000, FORMAT_MPEG2Video), 40'000},
      {VideoAtRate(1, FORMAT_VideoInfo2, 36), 320'000'000'000},
      {VideoAtRate(1, FORMAT_VideoInfo2, 35), 0},
      {VideoAtRate(1, FORMAT_None), 0},
      {AudioAtRate(16'000, 12), 2'500'000},
      {AudioAtRate(16'000, 11), 0},
      {AudioAtRate(0), 0},
  };
  const Bytes data(4000);
  for (const auto& [type, duration] : cases) {
    MuxGraph g;
    const auto source = g.AddSource(type);
    g.Start();
    source->Send(data, 1, 7);
    // Without times a sample starts where the last one stopped, here at 7, and lasts as long as
    // the format says. The next one therefore starts at 7 + duration.
    source->Send(data);
    source->Send(data);
    source->Send(data, 1'000'000'000'000);
    source->Send(data);
    // A stop computed from this start would overflow, so it is capped at INT64_MAX. With a
    // duration of 0 it equals the start.
    source->Send(data, INT64_MAX - 1);
    EXPECT_EQ(g.mux->GetInputPin(0)->GetLastStop(), duration ? INT64_MAX : INT64_MAX - 1);
    source->EndOfStream();

    std::vector<REFERENCE_TIME> starts;
    for (const auto& node : g.mux->written[g.mux->GetInputPin(0)]) starts.push_back(node.start);
    EXPECT_EQ(starts, (std::vector<REFERENCE_TIME>{1, 7, 7 + duration, 1'000'000'000'000,
                                                   1'000'000'000'000 + duration, INT64_MAX - 1}));
  }
}

TEST_F(BaseMux, QueuesASampleWithItsOwnFlags) {
  const auto source = AddSource();
  Start();
  ComPtr<IMediaSample> sample;
  ASSERT_EQ(source->MakeSample(Hex("'a'"), 0, 5, false, sample.Put()), S_OK);
  sample->SetDiscontinuity(TRUE);
  source->Output()->Deliver(sample.Get());
  // Gives the buffer back so that the sends below can have it.
  sample.Reset();
  source->Send(Hex("'b'"));
  // This start also settles the length of the sample before: "b" has no times, begins at 5 where
  // "a" stopped, and now lasts 4, up to 9. It goes without kNodeTimeValid because its times were
  // filled in.
  source->Send(Hex("'c'"), 9);
  EXPECT_EQ(TakeAll(mux->GetInputPin(0)->Queue()),
            (QueuedNodes{{0, 5, kNodeTimeValid | kNodeDiscontinuity, "a"},
                         {5, 4, kNodeSyncPoint, "b"},
                         {9, 1, kTimedSync, "c"}}));
}

TEST_F(BaseMux, TurnsSamplesAwayDuringAFlushAndKeepsWhatIsQueued) {
  const auto source = AddSource();
  Start();
  EXPECT_EQ(source->Send(Hex("'a'")), S_OK);
  source->Output()->DeliverBeginFlush();
  // S_FALSE is no failure, so the stream can go on after the flush, and "a" from before it is
  // still written.
  EXPECT_EQ(source->Send(Hex("'b'")), S_FALSE);
  source->Output()->DeliverEndFlush();
  EXPECT_EQ(source->Send(Hex("'c'")), S_OK);
  source->EndOfStream();
  EXPECT_EQ(mux->chunks, "[ac]");
}

TEST_F(BaseMux, RefusesSamplesOnEveryPinAfterAFailure) {
  const auto first = AddSource();
  const auto second = AddSource();
  Start();
  mux->failing = "a";
  // The sample is only queued, as the second input has nothing yet. The write fails when "b"
  // arrives, so the error is answered on the other pin.
  EXPECT_EQ(first->Send(Hex("'a'"), 0, 5'000'000), S_OK);
  EXPECT_EQ(second->Send(Hex("'b'"), 0, 1), E_ABORT);
  EXPECT_EQ(first->Send(Hex("'c'")), VFW_E_RUNTIME_ERROR);
  // A flush clears the error for its own pin; the second one goes on refusing.
  first->Flush();
  EXPECT_EQ(first->Send(Hex("'c'")), S_OK);
  EXPECT_EQ(second->Send(Hex("'d'")), VFW_E_RUNTIME_ERROR);
}

TEST_F(BaseMux, FinishesOnceWhenTheLastInputEnds) {
  CBaseMuxAltInput& text = mux->AddAltInput(CMediaType());
  const auto early = AddSource();
  const auto late = AddSource();
  const auto sink = AddSink();
  Start();
  early->EndOfStream();
  // A sample after the end is accepted but dropped: "x" appears in no chunk.
  EXPECT_EQ(early->Send(Hex("'x'")), S_OK);
  AddText(text.Queue(), "t", 0, 5'000'000);
  late->Send(Hex("'a'"), 0, 5'000'000);
  late->EndOfStream();
  // The text input is still open, so the output must wait for it although two inputs have ended.
  EXPECT_EQ(mux->chunks, "");

  EXPECT_EQ(text.EndOfStream(), S_OK);
  EXPECT_EQ(mux->chunks, "[a][t]");
  // Further ends, even on a pin without a connection, must not finish the output a second time.
  late->EndOfStream();
  mux->GetInputPin(2)->EndOfStream();  // not connected
  graph.Stop();
  EXPECT_EQ(mux->hooks, (Names{"start", "end", "stop"}));
  EXPECT_EQ(sink->Calls(SinkCall::Kind::EndOfStream).size(), 1u);
}

TEST_F(BaseMux, StopFinishesTheOutputAndTheNextRunStartsAfresh) {
  const auto source = AddSource();
  // This input is never ended, so that it is Stop that finishes the output, noted as "end-stopped"
  // and not as "end".
  mux->AddAltInput(CMediaType());
  for (int run = 0; run < 2; ++run) {
    Start();
    graph.Pause();
    EXPECT_EQ(source->Send(Hex("'a'")), S_OK);
    EXPECT_EQ(source->Send(Hex("'b'"), 10, 20), S_OK);
    EXPECT_EQ(graph.Stop(), S_OK);
    EXPECT_EQ(mux->hooks, (Names{"start", "end-stopped", "stop"}));
    // Emptied by hand for the next run. "a" has no times and lasts from 0 until "b" starts at 10.
    EXPECT_EQ(std::exchange(mux->written[mux->GetInputPin(0)], {}),
              (QueuedNodes{{0, 10, kNodeSyncPoint, "a"}, {10, 10, kTimedSync, "b"}}));
  }
}

TEST_F(BaseMux, AnswersAFailedStartAndHidesAFailedStop) {
  const auto source = AddSource();
  mux->failing = "start";
  EXPECT_EQ(mux->Pause(), E_ABORT);
  EXPECT_TRUE(mux->IsStopped());
  // After a failed start there is no output to finish, so the end of the stream must not add a
  // hook.
  source->EndOfStream();
  EXPECT_EQ(mux->hooks.back(), "start");

  mux->failing = "stop";
  EXPECT_EQ(mux->Pause(), S_OK);
  EXPECT_EQ(mux->Stop(), S_OK);
  // Stop answers S_OK but the state tells the truth: the filter is still paused until a stop
  // succeeds.
  EXPECT_EQ(mux->State(), State_Paused);
  mux->failing.clear();
  mux->Stop();
}

// Its position is 1 and its stop 9,000, and it may count in tenths of the usual unit.
class SeekingSource : public TestSource {
 public:
  using TestSource::TestSource;
  bool converts = false;

 private:
  struct Seeking : CPosPassThru {
    // Refers to the flag instead of copying it, because the test switches it after the source is
    // connected.
    explicit Seeking(SeekingSource& source)
        : CPosPassThru(source.GetOwner(), nullptr), converts(source.converts) {}
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override { return *current = 1, S_OK; }
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override { return *stop = 9000, S_OK; }
    // Writes a result even when it answers E_NOTIMPL, so a caller that ignored the failure would
    // report ten times the position.
    STDMETHODIMP ConvertTimeFormat(LONGLONG* out, const GUID*, LONGLONG in, const GUID*) override {
      *out = in * 10;
      return converts ? S_OK : E_NOTIMPL;
    }
    const bool& converts;
  };

  HRESULT QueryPinInterface(REFIID riid, void** object) override {
    if (riid != IID_IMediaSeeking) return E_NOINTERFACE;
    return m_seeking.NonDelegatingQueryInterface(riid, object);
  }

  Seeking m_seeking{*this};
};

TEST_F(BaseMux, ReportsTheLastSampleOfTheFirstInputAsItsPosition) {
  const auto first = AddSource<SeekingSource>();
  const auto second = AddSource();
  const auto seeking = ComQuery<IMediaSeeking>(mux.Get());
  ASSERT_TRUE(seeking);
  EXPECT_EQ(ComQuery<IMediaSeeking>(mux.Get()).Get(), seeking.Get());
  const auto position = [&] {
    LONGLONG current = 0;
    EXPECT_EQ(seeking->GetCurrentPosition(&current), S_OK);
    return current;
  };
  Start();
  second->Send(Hex("00"), 50, 60);
  // Samples on the second input don't count, so this is still the upstream position.
  EXPECT_EQ(position(), 1);
  first->Send(Hex("00"), 100, 140);
  first->Send(Hex("00"));
  second->Flush();
  // The sample without times starts at 140 but leaves the position at 100, and so does a flush of
  // the other input.
  EXPECT_EQ(position(), 100);
  first->converts = true;
  EXPECT_EQ(position(), 1000);
  first->converts = false;
  first->Flush();
  // A flush of the first input forgets its sample, and the upstream position is reported again.
  EXPECT_EQ(position(), 1);

  first->Send(Hex("00"), 200, 240);
  first->EndOfStream();
  EXPECT_EQ(position(), 200);
  second->EndOfStream();
  // Only when both inputs have ended does the position move to the upstream stop.
  EXPECT_EQ(position(), 9000);
  graph.Stop();
  EXPECT_EQ(position(), 1);
}

TEST(BaseMuxPosition, IsNotOfferedWithoutAnInput) {
  struct WithoutInputs : CBaseMux {
    explicit WithoutInputs(HRESULT* result) : CBaseMux(nullptr, GUID_NULL, result, 0, 1, 0, 1) {}
    bool HoldQueue(CBaseMuxSampleQueue*) override { return false; }
  };
  HRESULT hr = S_OK;
  const auto mux = MakeComObject<WithoutInputs>(&hr);
  ASSERT_EQ(hr, S_OK);
  for (const IID& iid : {IID_IMediaSeeking, IID_IMediaPosition}) {
    // Not null at first, so that the check below proves that the failed query cleared it.
    void* object = &hr;
    EXPECT_EQ(mux->QueryInterface(iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
}

}  // namespace
