/*
 * Connects four Junctions and checks how the connections behind a pin are listed, broken and made
 * again. The two parallel connections in the middle make the last one reachable by two routes,
 * which must not count it twice. Junctions count their completed input connections, which shows
 * how often each was made.
 */
#include "common/graph/reconnection.h"

#include <gtest/gtest.h>

#include "common/media/video_format.h"
#include "junction.h"

namespace {

// start - split = join - end, with two connections in the middle.
class Reconnection : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(graph.Connect(start.Get(), split.Get()), S_OK);
    ASSERT_EQ(graph.Connect(split.Get(), join.Get()), S_OK);
    ASSERT_EQ(graph.Connect(split.Get(), join.Get()), S_OK);
    ASSERT_EQ(graph.Connect(join.Get(), end.Get()), S_OK);
  }

  TestGraph graph;
  // These follow the graph because their initialisers use it. The second output of start and the
  // third of split stay unconnected.
  const ComPtr<Junction> start = graph.Add<Junction>(0, 2);
  const ComPtr<Junction> split = graph.Add<Junction>(1, 3);
  const ComPtr<Junction> join = graph.Add<Junction>(2, 1);
  const ComPtr<Junction> end = graph.Add<Junction>(1, 0);
};

TEST_F(Reconnection, ListsEachConnectionOnceDepthFirstAndStopsAtItsBound) {
  ConnectionRecords records;
  ASSERT_EQ(CollectDownstreamConnections(start->GetPin(0), &records), S_OK);
  std::vector<IPin*> inputs;
  for (const ConnectionRecord& record : records) inputs.push_back(record.input.Get());
  // The walk reaches end through the first input of join before it turns to the second, and does
  // not list end again.
  EXPECT_EQ(inputs, (std::vector<IPin*>{split->GetPin(0), join->GetPin(0), end->GetPin(0),
                                        join->GetPin(1)}));

  ReleaseConnectionRecords(records);
  // One place is left, so the first of the two connections from split fits and the second exceeds
  // the bound.
  records.resize(kMaxConnectionRecords - 1);
  EXPECT_EQ(CollectConnectionsFrom(split.Get(), &records), E_OUTOFMEMORY);
  EXPECT_EQ(records.size(), kMaxConnectionRecords);
}

TEST_F(Reconnection, GivesTheNewTypeToTheFirstConnectionAndRunsTheGraphAgain) {
  ASSERT_EQ(graph.Run(), S_OK);
  const CMediaType type = VideoTypeOfDuration(123);
  ASSERT_EQ(ReconnectDownstreamOf(graph.Get(), start->GetPin(0), &type), S_OK);
  EXPECT_EQ(GetVideoFrameDuration(split->GetPin(0)->CurrentMediaType()), 123);
  // Only the first connection gets the given type. The others are negotiated again, and Junction
  // outputs propose a duration of 0.
  EXPECT_EQ(GetVideoFrameDuration(end->GetPin(0)->CurrentMediaType()), 0);
  // Two connections from SetUp and two made again; for end it is one and one.
  EXPECT_EQ(join->inputConnections, 4);
  EXPECT_EQ(end->inputConnections, 2);
  EXPECT_NE(end->State(), State_Stopped);

  // An unconnected pin leaves nothing to do, so the missing graph matters only for the connected
  // one.
  EXPECT_EQ(ReconnectFromPin(nullptr, start->GetPin(1)), S_OK);
  EXPECT_EQ(ReconnectFromPin(nullptr, start->GetPin(0)), E_UNEXPECTED);
}

TEST_F(Reconnection, AnswersAFailureYetRestoresAllThatItCan) {
  ASSERT_EQ(graph.Run(), S_OK);
  // Set after SetUp, so that a connection which was accepted once cannot be restored.
  end->refusesInput = true;
  EXPECT_TRUE(FAILED(ReconnectFromPin(graph.Get(), start->GetPin(0))));
  EXPECT_TRUE(join->GetPin(1)->IsConnected());
  EXPECT_NE(start->State(), State_Stopped);
}

}  // namespace
