/*
 * Tests what a filter gets from its base class, mostly with Collector, which has nothing but a
 * chosen number of inputs. Lifetimes are checked by comparing the number of live objects before
 * and after, so a reference too many shows as a difference. Other tests walk and change the list
 * of pins, let one pin fail to start, and cut the description to several sizes. The error rules
 * are the same for filters and pins, so one template checks them for both.
 */
#include <deque>

#include "baseclasses/filter_description.h"
#include "baseclasses/stream_fixture.h"

namespace {

constexpr GUID kClass = GuidLiteral("01234567-89AB-CDEF-0123-456789ABCDEF");

// A filter with any number of inputs.
class Collector : public CBaseFilter {
 public:
  struct Pin : CBaseInputPin {
    using CBaseInputPin::CBaseInputPin;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }
    HRESULT Active() override {
      // Records whether the pin was really started, so that a test can tell a pin that was stopped
      // again or never asked from one that runs.
      active = SUCCEEDED(activation);
      return activation;
    }
    HRESULT Inactive() override {
      active = false;
      return CBaseInputPin::Inactive();
    }

    HRESULT activation = S_OK;
    bool active = false;
  };

  // Calling virtual methods here is sound because they resolve to this class, whose pins already
  // exist when the body runs.
  explicit Collector(int count, IUnknown* outer = nullptr) : CBaseFilter(outer, kClass) {
    while (GetPinCount() < count) AddPin();
  }

  // The name comes from the count before the new pin: A, then B. Raising the version is what makes
  // existing enumerators notice the change.
  void AddPin() {
    pins.emplace_back(*this, WideString(1, 'A' + GetPinCount()));
    IncrementPinVersion();
  }

  int GetPinCount() final { return pins.size(); }
  CBasePin* GetPin(int index) final { return &pins[index]; }

  // A deque, because pins are handed out by address and growing at the end does not move the
  // elements already there.
  std::deque<Pin> pins;
};

// The names of the pins that one call of Next gives, with a dot when it ran out.
std::string NextPins(IEnumPins& pins, ULONG count) {
  std::vector<IPin*> items(count);
  ULONG fetched = 0;
  const HRESULT hr = pins.Next(count, items.data(), &fetched);
  std::string names;
  for (IPin* item : std::span(items).first(fetched)) {
    // Next hands over a reference with each pin, and Adopt takes it without adding another, so it
    // is released here. The cast holds because the tests pass only enumerators of Collector pins.
    names += static_cast<CBasePin*>(ComPtr<IPin>::Adopt(item).Get())->Name()[0];
  }
  // With four pins and two already taken, asking for three gives "CD."; an exclamation mark stands
  // for an error.
  return hr == S_OK ? names : names + (hr == S_FALSE ? "." : "!");
}

TEST(Filter, LivesAsLongAsOneOfItsPinsOrEnumerators) {
  const LONG objects = CUnknown::LiveObjects();
  ComPtr<IPin> pin;
  ComPtr<IEnumMediaTypes> types;
  // The filter's own pointer is gone after this line. From here the pin alone keeps it, and later
  // the enumerator alone.
  ASSERT_EQ(MakeComObject<Collector>(2)->FindPin(OLESTR("B"), pin.Put()), S_OK);
  ASSERT_EQ(pin->EnumMediaTypes(types.Put()), S_OK);
  // Sharing a lifetime is not sharing an identity: the pin must not pass itself off as the filter.
  EXPECT_FALSE(ComQuery<IBaseFilter>(pin.Get()));
  pin.Reset();
  EXPECT_EQ(types->Skip(1), S_FALSE);
  EXPECT_GT(CUnknown::LiveObjects(), objects);
  types.Reset();
  EXPECT_EQ(CUnknown::LiveObjects(), objects);
}

TEST(Filter, WhenAggregatedSharesTheIdentityAndTheLifeOfItsOwner) {
  // Owns the filter through its non-delegating IUnknown, the one interface that does not lead back
  // to the owner. Its own IUnknown it answers itself and passes other requests on to the filter.
  struct Outer : CUnknown {
    Outer() {
      EXPECT_EQ((new Collector(1, GetOwner()))
                    ->NonDelegatingQueryInterface(IID_IUnknown, inner.PutVoid()),
                S_OK);
    }
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
      return riid == IID_IUnknown ? CUnknown::NonDelegatingQueryInterface(riid, object)
                                  : inner->QueryInterface(riid, object);
    }
    ComPtr<IUnknown> inner;
  };

  const LONG objects = CUnknown::LiveObjects();
  ComPtr<IUnknown> outer = (new Outer)->GetOwner();
  auto filter = ComQuery<IBaseFilter>(outer.Get());
  ASSERT_TRUE(filter);
  // COM tells objects apart by their IUnknown, so one reached through the filter has to be that of
  // the owner.
  EXPECT_EQ(ComQuery<IUnknown>(filter.Get()).Get(), outer.Get());
  ComPtr<IPin> pin = FreePin(filter.Get(), PINDIR_INPUT);
  outer.Reset();
  filter.Reset();
  // The pin holds the last reference from outside, and it has to keep the whole aggregate alive,
  // not just the filter.
  EXPECT_EQ(CUnknown::LiveObjects(), objects + 3);
  pin.Reset();
  EXPECT_EQ(CUnknown::LiveObjects(), objects);
}

TEST(Filter, EnumeratesItsPinsAndNoticesANewOne) {
  const auto filter = MakeComObject<Collector>(4);
  ComPtr<IEnumPins> pins, copy;
  ASSERT_EQ(filter->EnumPins(pins.Put()), S_OK);
  EXPECT_EQ(NextPins(*pins, 2), "AB");
  ASSERT_EQ(pins->Clone(copy.Put()), S_OK);
  EXPECT_EQ(NextPins(*pins, 3), "CD.");
  // The copy starts at the position of the original when cloned, after A and B. It skips C and
  // gives D, although the original has since reached its end.
  EXPECT_EQ(copy->Skip(1), S_OK);
  EXPECT_EQ(NextPins(*copy, 1), "D");

  filter->AddPin();
  // A changed list makes the old position meaningless, so the enumerator refuses until Reset,
  // after which it also gives E.
  EXPECT_EQ(pins->Skip(1), VFW_E_ENUM_OUT_OF_SYNC);
  EXPECT_EQ(pins->Reset(), S_OK);
  EXPECT_EQ(NextPins(*pins, 5), "ABCDE");
}

TEST(Filter, StaysStoppedWithNoPinActiveWhenOneCannotStart) {
  TestGraph graph;
  const auto filter = graph.Add<Collector>(3);
  for (const int i : {0, 2}) {
    ASSERT_EQ(graph.Connect(graph.Add<TestSource>(StreamType())->Output(), &filter->pins[i]), S_OK);
  }
  // Pin 0 is started before pin 2 fails, so it must be stopped again. Pin 1 is not connected and
  // must stay inactive even when the start succeeds.
  filter->pins[2].activation = E_ABORT;
  EXPECT_EQ(filter->Run(0), E_ABORT);
  EXPECT_TRUE(filter->IsStopped());
  EXPECT_FALSE(filter->pins[0].active);

  filter->pins[2].activation = S_OK;
  EXPECT_EQ(filter->Run(0), S_OK);
  EXPECT_EQ(filter->State(), State_Running);
  EXPECT_TRUE(filter->pins[0].active && !filter->pins[1].active && filter->pins[2].active);
  EXPECT_EQ(filter->Stop(), S_OK);
}

// SetError records a failure that is only to be returned, SetAbortError one that the graph must
// also hear of. The first one recorded wins: after E_FAIL, a later E_OUTOFMEMORY changes neither
// the answer nor the events. With nothing recorded, OnError gives back its argument, here S_FALSE,
// and a recorded error is used up by the first call.
template <class Reporter>
void ExpectErrorProtocol(TestGraph& graph, Reporter& reporter) {
  const struct {
    HRESULT toReturn, toReport, answer;
    GraphEventList events;
  } cases[] = {
      {S_OK, E_FAIL, E_FAIL, {{EC_ERRORABORT, E_FAIL, 0}}},
      {E_FAIL, S_OK, E_FAIL, {}},
      {E_FAIL, E_OUTOFMEMORY, E_FAIL, {}},
      {S_OK, S_OK, S_FALSE, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reporter.SetError(c.toReturn), c.toReturn ? E_ABORTED_BY_DOWNSTREAM_FILTER : S_OK);
    EXPECT_EQ(reporter.SetAbortError(c.toReport), c.toReport ? E_ABORTED_BY_THIS_FILTER : S_OK);
    EXPECT_EQ(reporter.OnError(S_FALSE), c.answer);
    EXPECT_EQ(reporter.OnError(S_OK), S_OK);
    EXPECT_EQ(graph.DrainEvents(), c.events);
  }
}

TEST(FilterErrors, ARecordedErrorIsAnsweredOnceAndOnlyAnAbortReachesTheGraph) {
  Stream stream;
  ExpectErrorProtocol(stream.graph, *stream.source);
  ExpectErrorProtocol(stream.graph, *stream.source->Output());
}

TEST(FilterErrors, NobodyIsToldWhenClearedSwitchedOffOrOutsideAGraph) {
  TestGraph graph;
  const auto filter = graph.Add<Collector>(0);
  filter->SetAbortError(E_FAIL);
  filter->ClearErrors();
  EXPECT_EQ(filter->OnError(S_OK), S_OK);

  EXPECT_EQ(filter->EnableErrorNotification(FALSE), FALSE);
  EXPECT_EQ(filter->OnError(filter->SetAbortError(E_FAIL)), E_FAIL);

  filter->EnableErrorNotification(TRUE);
  // Outside a graph there is nobody to tell, but the caller must still get the error. The check
  // below covers all three ways of keeping silent.
  ASSERT_EQ(graph.Get()->RemoveFilter(filter.Get()), S_OK);
  EXPECT_EQ(filter->OnError(filter->SetAbortError(E_FAIL)), E_FAIL);
  EXPECT_EQ(graph.DrainEvents(), GraphEventList{});
}

TEST(FilterDescription, IsTheNameAndTheClassCutToFit) {
  TestGraph graph;
  const auto filter = MakeComObject<Collector>(0);
  graph.Add(filter.Get(), OLESTR("Mux"));
  const HRESULT cut = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  // The room includes the closing zero. The name and a space take 4 characters and the class 38,
  // so 43 is an exact fit; a room of 8 leaves 7 characters, and 3 leaves 2.
  const struct {
    IBaseFilter* filter;
    size_t room;
    HRESULT result;
    WideStringView text;
  } cases[] = {
      {filter.Get(), 43, S_OK, OLESTR("Mux {01234567-89AB-CDEF-0123-456789ABCDEF}")},
      {filter.Get(), 8, cut, OLESTR("Mux {01")},
      {filter.Get(), 3, cut, OLESTR("Mu")},
      {nullptr, 11, S_OK, OLESTR("Bad Filter")},
  };
  for (const auto& c : cases) {
    std::vector<WCHAR> text(c.room, '?');
    EXPECT_EQ(GetFilterDescription(c.filter, text), c.result);
    EXPECT_TRUE(text.data() == c.text) << c.room;
  }
  // Without room even for the closing zero there is no text to cut, so this is a wrong argument
  // and not a short buffer.
  EXPECT_EQ(GetFilterDescription(filter.Get(), {}), E_INVALIDARG);
}

}  // namespace
