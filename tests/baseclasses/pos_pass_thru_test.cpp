/*
 * Checks which position a pass-through on a sink's input reports. Questions travel from the
 * pass-through over the input pin to the connected output pin, where SeekingSource answers with
 * fixed numbers. A time that GetMediaTime supplies takes precedence over the upstream position,
 * while the stop position still comes from upstream. Without a peer that can seek, the call tested
 * here ends in E_NOTIMPL.
 */
#include "baseclasses/pos_pass_thru.h"

#include "baseclasses/stream_fixture.h"

namespace {

// Counts in frames of 40 ms, and is at frame 100 of 250.
class SeekingSource : public TestSource {
 public:
  SeekingSource() : TestSource(StreamType()) {}

 private:
  // A pass-through without a pin answers E_NOTIMPL to all the rest.
  struct Seeking : CPosPassThru {
    using CPosPassThru::CPosPassThru;

    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override {
      LONGLONG stop;
      return GetPositions(current, &stop);
    }
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override {
      *current = 100;
      *stop = 250;
      return S_OK;
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID*, LONGLONG frames,
                                   const GUID*) override {
      *target = frames * 400'000;
      return S_OK;
    }
    STDMETHODIMP get_CurrentPosition(REFTIME* position) override {
      *position = 4;
      return S_OK;
    }
  };

  // Makes the output pin answer for the seeking interfaces. The non-delegating query is needed
  // because m_seeking has the pin's owner as its own, so the plain one would lead back to the pin.
  HRESULT QueryPinInterface(REFIID riid, void** object) override {
    return m_seeking.NonDelegatingQueryInterface(riid, object);
  }

  Seeking m_seeking{Output()->GetOwner(), nullptr};
};

struct PassThrough : CPosPassThru {
  using CPosPassThru::CPosPassThru;

  HRESULT GetMediaTime(LONGLONG* start, LONGLONG*) override {
    *start = frame.value_or(-1);
    // Without a frame the call fails but still writes -1, which would show up in the results if
    // the failure were overlooked.
    return frame ? S_OK : E_FAIL;
  }

  std::optional<LONGLONG> frame;
};

TEST(PosPassThru, ReportsUpstreamsPositionUntilItKnowsItsOwn) {
  TestGraph graph;
  const auto sink = graph.Add<TestSink>();
  ASSERT_EQ(graph.Connect(graph.Add<SeekingSource>().Get(), sink.Get()), S_OK);
  PassThrough passThrough(sink->GetOwner(), sink->Input());

  // Without an own time the upstream values come through: frame 100 and 4 seconds. With frame 50
  // the seconds follow from the conversion: 50 * 400,000 units are 20,000,000, or 2 seconds.
  const struct {
    std::optional<LONGLONG> own;
    LONGLONG frame;
    REFTIME seconds;
  } cases[] = {{{}, 100, 4}, {50, 50, 2}};
  for (const auto& c : cases) {
    passThrough.frame = c.own;
    LONGLONG alone = 0, current = 0, stop = 0;
    REFTIME seconds = 0;
    EXPECT_EQ(passThrough.GetCurrentPosition(&alone), S_OK);
    EXPECT_EQ(passThrough.GetPositions(&current, &stop), S_OK);
    EXPECT_EQ(passThrough.get_CurrentPosition(&seconds), S_OK);
    EXPECT_EQ(std::tuple(alone, current, stop, seconds),
              std::tuple(c.frame, c.frame, 250, c.seconds));
  }
}

TEST(PosPassThru, IsNotImplementedWithoutAPeerThatSeeks) {
  Stream stream;
  const auto loose = MakeComObject<TestSink>();
  // No pin, a pin without a connection, and a pin whose peer is a source without seeking.
  for (IPin* input : std::initializer_list<IPin*>{nullptr, loose->Input(), stream.sink->Input()}) {
    LONGLONG duration;
    EXPECT_EQ(CPosPassThru(nullptr, input).GetDuration(&duration), E_NOTIMPL);
  }
}

}  // namespace
