/*
 * Searches a filter graph from an input pin against the flow of data for a source that knows a
 * rotation or a frame rate. The shapes of the graphs are what matters: a branch that leads
 * nowhere, a loop, and branches that meet again. Reference counts are compared around the
 * searches, since each step obtains pointers to pins and filters that have to be given back.
 */
#include "common/graph/upstream_search.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/com_basics.h"
#include "junction.h"

namespace {

TEST(UpstreamSearch, GoesOnToTheNextBranchUntilASourceKnowsTheAnswer) {
  TestGraph graph;
  // A frame duration of 0 states no rate, and no rotation is set here.
  const auto ignorant = graph.Add<TestSource>(VideoTypeOfDuration(0));
  const auto camera = graph.Add<TestSource>(VideoTypeOfDuration(400'000));
  const auto mixer = graph.Add<Junction>(2, 1);
  const auto end = graph.Add<Junction>(1, 0);
  IPin* pin = end->GetPin(0);
  camera->SetRotation(270);

  LONG degrees = -1;
  double rate = -1;
  // An unconnected or null start means that nothing was found, while a null result pointer is an
  // error of the caller.
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), E_NOINTERFACE);
  EXPECT_EQ(FindUpstreamInterface(nullptr, &degrees), E_NOINTERFACE);
  EXPECT_EQ(FindUpstreamInterface(pin, nullptr), E_POINTER);
  EXPECT_EQ(GetPinFrameRate(pin, &rate), VFW_E_NOT_CONNECTED);
  EXPECT_EQ(PinStreamKind(pin), StreamKind::None);

  ASSERT_EQ(graph.Connect(ignorant.Get(), mixer.Get()), S_OK);
  ASSERT_EQ(graph.Connect(mixer.Get(), end.Get()), S_OK);
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), E_NOINTERFACE);
  // A failed search leaves the result alone, whereas the frame rate below is set to 0 and answered
  // with S_FALSE.
  EXPECT_EQ(degrees, -1);
  EXPECT_EQ(GetPinFrameRate(pin, &rate), S_FALSE);
  EXPECT_EQ(rate, 0);

  // The camera sits on the second input, so the search must go on after the first branch fails.
  ASSERT_EQ(graph.Connect(camera.Get(), mixer.Get()), S_OK);
  const ULONG references = GetRefCount(mixer->GetOwner());
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), S_OK);
  EXPECT_EQ(degrees, 270);
  EXPECT_EQ(GetUpstreamFrameRate(end.Get(), &rate), S_OK);
  // 400'000 units of 100 ns are 40 ms a frame, which makes 25 frames a second.
  EXPECT_EQ(rate, 25);
  EXPECT_EQ(GetRefCount(mixer->GetOwner()), references);
}

TEST(UpstreamSearch, EndsOnALoopAndFindsWhatLiesBehindIt) {
  // The filter feeds itself, and the end. A graph may refuse to close a loop, and hang in the
  // connections made after one, but the pins themselves do not. One filter makes the loop because
  // a loop of several would take their locks in both orders as it is connected.
  TestGraph graph;
  const auto loop = graph.Add<Junction>(2, 2);
  const auto end = graph.Add<Junction>(1, 0);
  const auto camera = graph.Add<TestSource>(VideoTypeOfDuration(400'000));
  camera->SetRotation(90);
  // Pins 0 and 1 are inputs, 2 and 3 outputs. The end is connected through the graph while there
  // is no loop yet; later connections go from pin to pin.
  ASSERT_EQ(graph.Connect(loop->GetPin(3), end->GetPin(0)), S_OK);
  ASSERT_EQ(loop->GetPin(2)->Connect(loop->GetPin(0), nullptr), S_OK);

  // Without the camera the search can end only by noticing inputs it has already asked. With it,
  // the answer lies behind the other input of the looping filter.
  for (const bool cameraConnected : {false, true}) {
    if (cameraConnected) {
      ASSERT_EQ(camera->Output()->Connect(loop->GetPin(1), nullptr), S_OK);
    }
    const ULONG references = GetRefCount(loop->GetOwner());
    // One start lies outside the loop and one on it.
    for (IPin* pin : {end->GetPin(0), loop->GetPin(0)}) {
      LONG degrees = -1;
      double rate = -1;
      EXPECT_EQ(FindUpstreamInterface(pin, &degrees), cameraConnected ? S_OK : E_NOINTERFACE);
      EXPECT_EQ(degrees, cameraConnected ? 90 : -1);
      EXPECT_EQ(GetPinFrameRate(pin, &rate), cameraConnected ? S_OK : S_FALSE);
      EXPECT_EQ(rate, cameraConnected ? 25 : 0);
    }
    EXPECT_EQ(GetRefCount(loop->GetOwner()), references);
  }
}

TEST(UpstreamSearch, AsksEachInputOnceWhereBranchesMeetAgain) {
  // source - split = join - split = join ... - end, where nothing knows an answer.
  constexpr int kPairs = 12;
  TestGraph graph;
  std::vector<ComPtr<Junction>> junctions = {graph.Add<Junction>(0, 1)};
  for (int pair = 0; pair < kPairs; ++pair) {
    const auto split = graph.Add<Junction>(1, 2);
    const auto join = graph.Add<Junction>(2, 1);
    ASSERT_EQ(graph.Connect(junctions.back().Get(), split.Get()), S_OK);
    ASSERT_EQ(graph.Connect(split.Get(), join.Get()), S_OK);
    ASSERT_EQ(graph.Connect(split.Get(), join.Get()), S_OK);
    junctions.insert(junctions.end(), {split, join});
  }
  const auto end = graph.Add<Junction>(1, 0);
  ASSERT_EQ(graph.Connect(junctions.back().Get(), end.Get()), S_OK);
  junctions.push_back(end);
  const auto peerQueries = [&] {
    int queries = 0;
    for (const ComPtr<Junction>& junction : junctions) {
      // Reading a counter also clears it, so each call reports the queries since the last one.
      queries += std::exchange(junction->peerQueries, 0);
    }
    return queries;
  };
  // Each pair has one input on its split and two on its join, and the end adds one: 37.
  const int inputs = 3 * kPairs + 1;

  // Drops what was counted while the graph was being connected.
  peerQueries();
  LONG degrees = -1;
  double rate = -1;
  EXPECT_EQ(FindUpstreamInterface(end->GetPin(0), &degrees), E_NOINTERFACE);
  EXPECT_EQ(peerQueries(), inputs);
  EXPECT_EQ(GetPinFrameRate(end->GetPin(0), &rate), S_FALSE);
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(peerQueries(), inputs);
}

}  // namespace
