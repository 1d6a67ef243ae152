/*
 * Connects an output pin and an input pin of small test filters and checks what they agree on and
 * what is left after a failure. A Taste tells each pin which types it proposes and accepts and
 * whether it fails at the end; Pair puts two such filters into one graph and exposes their pins.
 * The tests then cover the choice of type, the states in which a connection may change, the choice
 * of allocator, a change of type while running, and lack of memory at each allocation in turn.
 */
#include <algorithm>

#include "baseclasses/stream_fixture.h"

namespace {

// Types go by one letter here: 'a' stands for StreamType("aaaa").
CMediaType TypeOf(char letter) { return StreamType({letter, letter, letter, letter, 0}); }
// Reads the lowest byte, which is enough because all four letters are the same: 0x62626262 gives
// 'b'. A pin without a type gives 0.
char LetterOf(const AM_MEDIA_TYPE& type) { return static_cast<char>(type.subtype.Data1); }

// The order of the proposals matters, that of the accepted letters does not. A failing completion
// makes the pin refuse after the type has been agreed on.
struct Taste {
  std::string proposes, accepts;
  HRESULT completion = S_OK;
};

template <class Base>
class PickyFilter : public CBaseFilter {
 public:
  struct Pin : Base {
    Pin(CBaseFilter& filter, Taste taste) : Base(filter, OLESTR("Pin")), taste(std::move(taste)) {}

    HRESULT GetMediaType(int position, CMediaType* type) override {
      // Running out is a success code and not an error; it tells the caller that the list has
      // ended.
      if (position >= std::ssize(taste.proposes)) return VFW_S_NO_MORE_ITEMS;
      *type = TypeOf(taste.proposes[position]);
      return S_OK;
    }
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      return taste.accepts.find(LetterOf(type)) == std::string::npos ? E_FAIL : S_OK;
    }
    HRESULT CheckConnect(IPin* peer) override {
      ++attemptsOpen;
      return Base::CheckConnect(peer);
    }
    HRESULT BreakConnect() override {
      --attemptsOpen;
      return Base::BreakConnect();
    }
    HRESULT CompleteConnect(IPin* peer) override {
      // The base is not called on failure, so the connection breaks off with the type already set,
      // and undoing it is left to the code under test.
      return FAILED(taste.completion) ? taste.completion : Base::CompleteConnect(peer);
    }

    Taste taste;
    // Counts each CheckConnect up and each BreakConnect down. It is 0 if every attempt was undone
    // and 1 while connected; anything else means that a try was left open or closed twice.
    int attemptsOpen = 0;
  };

  explicit PickyFilter(Taste taste) : CBaseFilter(nullptr, GUID_NULL), pin(*this, taste) {}
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int) override { return &pin; }

  Pin pin;
};

struct Input : CBaseInputPin {
  using CBaseInputPin::CBaseInputPin;

  // Three buffers aligned to 16, with the size left open. The output fills in only the size, so
  // the allocator test expects to find 3, 100 and 16 together.
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override {
    *properties = {3, 0, 16, 0};
    return S_OK;
  }
  STDMETHODIMP EndOfStream() override {
    ended = true;
    return S_OK;
  }

  bool ended = false;
};

struct Output : CBaseOutputPin {
  using CBaseOutputPin::CBaseOutputPin;

  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override {
    properties->cbBuffer = 100;
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(properties, &actual);
  }
};

struct Pair {
  Pair(Taste upstream, Taste downstream)
      : out(graph.Add<PickyFilter<Output>>(upstream)->pin),
        in(graph.Add<PickyFilter<Input>>(downstream)->pin) {}

  // Must come before the pins, as their initialisers add filters to it. It also keeps those
  // filters alive, since the pointers that Add returns are dropped at once.
  TestGraph graph;
  PickyFilter<Output>::Pin& out;
  PickyFilter<Input>::Pin& in;
};

TEST(Connection, AgreesOnTheBestTypeOrLeavesBothPinsFree) {
  enum class Request { Any, Partial, Exact };
  using enum Request;
  // In the first case the input proposes d, c, b. The output refuses d, both accept c, and the
  // output's own list is never needed. In the second the input's only proposal d is refused, then
  // the input refuses the output's a, and b is taken.
  const struct {
    const char* what;
    Taste out, in;
    Request request;  // for type 'b'
    HRESULT result;
    // Stays 0 in the failing cases, which is also the letter of a pin whose type has been cleared.
    char agreed = 0;
  } cases[] = {
      {"the receiver's come first", {"ab", "abc"}, {"dcb", "abc"}, Any, S_OK, 'c'},
      {"then its own", {"abc", "abc"}, {"d", "bcd"}, Any, S_OK, 'b'},
      {"a partial type narrows", {"ab", "ab"}, {"a", "ab"}, Partial, S_OK, 'b'},
      {"a complete one needs no proposal", {"a", "ab"}, {"a", "ab"}, Exact, S_OK, 'b'},
      {"and has no fallback", {"a", "ab"}, {"a", "a"}, Exact, VFW_E_TYPE_NOT_ACCEPTED},
      {"nothing in common", {"a", "a"}, {"b", "b"}, Any, VFW_E_NO_ACCEPTABLE_TYPES},
      {"the input fails late", {"ab", "ab"}, {"", "a", E_ABORT}, Any, E_ABORT},
      {"the output fails late", {"", "a", E_ABORT}, {"a", "a"}, Any, E_ABORT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pair pair(c.out, c.in);
    CMediaType wanted = TypeOf('b');
    // Without a format type the request is only partial, so it filters the proposals instead of
    // being used as it is.
    if (c.request == Partial) wanted.SetFormatType(GUID_NULL);
    EXPECT_EQ(pair.graph.Connect(&pair.out, &pair.in, c.request == Any ? nullptr : &wanted),
              c.result);

    const bool connected = c.result == S_OK;
    for (CBasePin* pin : std::initializer_list<CBasePin*>{&pair.out, &pair.in}) {
      CMediaType type;
      EXPECT_EQ(pin->ConnectionMediaType(&type), connected ? S_OK : VFW_E_NOT_CONNECTED);
      EXPECT_EQ(LetterOf(pin->CurrentMediaType()), c.agreed);
      EXPECT_EQ(type == TypeOf(c.agreed), connected);
    }
    EXPECT_EQ(pair.out.attemptsOpen, connected);
    EXPECT_EQ(pair.in.attemptsOpen, connected);
  }
}

TEST(Connection, ChangesOnlyBetweenFreePinsOfStoppedFilters) {
  Pair pair({"a", "a"}, {"", "a"});
  Pair other({"a", "a"}, {"", "a"});
  EXPECT_EQ(pair.out.Connect(&other.out, nullptr), VFW_E_INVALID_DIRECTION);
  EXPECT_EQ(pair.out.Disconnect(), S_FALSE);
  ASSERT_EQ(pair.graph.Pause(), S_OK);
  // One filter that is not stopped is enough for a refusal. It is the caller here and the receiver
  // in the next line; the other graph is stopped throughout.
  EXPECT_EQ(pair.out.Connect(&other.in, nullptr), VFW_E_NOT_STOPPED);
  EXPECT_EQ(other.out.Connect(&pair.in, nullptr), VFW_E_NOT_STOPPED);
  ASSERT_EQ(pair.graph.Stop(), S_OK);

  ASSERT_EQ(pair.graph.Connect(&pair.out, &pair.in), S_OK);
  EXPECT_EQ(pair.out.Connect(&other.in, nullptr), VFW_E_ALREADY_CONNECTED);
  EXPECT_EQ(other.out.Connect(&pair.in, nullptr), VFW_E_ALREADY_CONNECTED);
  ASSERT_EQ(pair.graph.Pause(), S_OK);
  EXPECT_EQ(pair.in.Disconnect(), VFW_E_NOT_STOPPED);
  // The refused Disconnect must not have undone anything.
  EXPECT_EQ(pair.in.GetConnected(), static_cast<IPin*>(&pair.out));
}

// A committed allocator refuses new properties. The output can then not size the one offered by
// the input and has to bring another, which must meet the same requirements.
TEST(Connection, UsesTheInputsAllocatorUnlessThatCannotBeSized) {
  for (const bool inUse : {false, true}) {
    Pair pair({"a", "a"}, {"", "a"});
    ComPtr<IMemAllocator> offered;
    ASSERT_EQ(pair.in.GetAllocator(offered.Put()), S_OK);
    ALLOCATOR_PROPERTIES properties{1, 8, 1, 0}, actual;
    ASSERT_EQ(offered->SetProperties(&properties, &actual), S_OK);
    ASSERT_EQ(inUse ? offered->Commit() : S_OK, S_OK);

    ASSERT_EQ(pair.graph.Connect(&pair.out, &pair.in), S_OK);
    EXPECT_EQ(pair.in.Allocator() == offered.Get(), !inUse);
    ASSERT_EQ(pair.in.Allocator()->GetProperties(&actual), S_OK);
    EXPECT_EQ(std::tuple(actual.cBuffers, actual.cbBuffer, actual.cbAlign), std::tuple(3, 100, 16));
    offered->Decommit();
  }
}

// A type may change with a sample while running. The letter b is accepted and delivery goes on; c
// is refused, which ends the stream downstream and sends one event. The second c meets a pin that
// already has its error, so it gets another code and no further event.
TEST(Connection, ASampleOfARefusedTypeEndsTheStreamAndTellsTheGraphOnce) {
  Pair pair({"a", "a"}, {"", "ab"});
  ASSERT_EQ(pair.graph.Connect(&pair.out, &pair.in), S_OK);
  ASSERT_EQ(pair.graph.Run(), S_OK);
  const auto deliver = [&](char letter) {
    ComPtr<IMediaSample> sample;
    CMediaType type = TypeOf(letter);
    RETURN_IF_FAILED(pair.out.GetDeliveryBuffer(sample.Put()));
    RETURN_IF_FAILED(sample->SetMediaType(&type));
    return pair.out.Deliver(sample.Get());
  };
  EXPECT_EQ(deliver('b'), S_OK);
  EXPECT_FALSE(pair.in.ended);
  EXPECT_EQ(deliver('c'), VFW_E_INVALIDMEDIATYPE);
  EXPECT_EQ(deliver('c'), VFW_E_RUNTIME_ERROR);
  EXPECT_TRUE(pair.in.ended);
  EXPECT_EQ(pair.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED}}));
}

// Lets the first allocation fail, then the second and so on, until a round gets through without
// reaching the failing one. That round covers the whole path, so the loop ends there.
TEST(Connection, RunningOutOfMemoryIsReportedAndLeavesNoHalfConnection) {
  const LONG objects = CUnknown::LiveObjects();
  bool struck = true;
  for (size_t index = 0; struck; ++index) {
    SCOPED_TRACE(index);
    TestGraph graph;
    const auto source = graph.Add<TestSource>(StreamType(), 64);
    const auto sink = graph.Add<TestSink>();
    HRESULT hr;
    {
      // The fault lasts for this block only, since the checks below allocate as well. Struck has
      // to be asked before it ends.
      const AllocationFault fault(index);
      hr = source->Output()->Connect(sink->Input(), nullptr);
      if (SUCCEEDED(hr)) hr = sink->Pause();
      if (SUCCEEDED(hr)) hr = source->Pause();
      struck = fault.Struck();
    }
    // Success is allowed even if an allocation failed, because some can be done without. Without a
    // failed allocation nothing but S_OK will do.
    EXPECT_TRUE(hr == S_OK || (struck && hr == E_OUTOFMEMORY)) << hr;
    EXPECT_EQ(source->Output()->IsConnected(), sink->Input()->IsConnected());
    // A sample gets through exactly when connecting and pausing both succeeded; a half-made
    // connection must not carry data.
    EXPECT_EQ(source->Send(Hex("01")) == S_OK, hr == S_OK);
    EXPECT_EQ(sink->Stop(), S_OK);
    EXPECT_EQ(source->Stop(), S_OK);
  }
  EXPECT_EQ(CUnknown::LiveObjects(), objects);
}

}  // namespace
