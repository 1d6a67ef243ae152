#include "common/graph/upstream_search.h"

#include <gtest/gtest.h>

#include "common/com_basics.h"
#include "junction.h"

namespace {

TEST(UpstreamSearch, GoesOnToTheNextBranchUntilASourceKnowsTheAnswer) {
  TestGraph graph;
  const auto ignorant = graph.Add<TestSource>(VideoTypeOfDuration(0));
  const auto camera = graph.Add<TestSource>(VideoTypeOfDuration(400'000));
  const auto mixer = graph.Add<Junction>(2, 1);
  const auto end = graph.Add<Junction>(1, 0);
  IPin* pin = end->GetPin(0);
  camera->SetRotation(270);

  LONG degrees = -1;
  double rate = -1;
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), E_NOINTERFACE);
  EXPECT_EQ(FindUpstreamInterface(nullptr, &degrees), E_NOINTERFACE);
  EXPECT_EQ(FindUpstreamInterface(pin, nullptr), E_POINTER);
  EXPECT_EQ(GetPinFrameRate(pin, &rate), VFW_E_NOT_CONNECTED);
  EXPECT_EQ(PinStreamKind(pin), StreamKind::None);

  ASSERT_EQ(graph.Connect(ignorant.Get(), mixer.Get()), S_OK);
  ASSERT_EQ(graph.Connect(mixer.Get(), end.Get()), S_OK);
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), E_NOINTERFACE);
  EXPECT_EQ(degrees, -1);
  EXPECT_EQ(GetPinFrameRate(pin, &rate), S_FALSE);
  EXPECT_EQ(rate, 0);

  ASSERT_EQ(graph.Connect(camera.Get(), mixer.Get()), S_OK);
  const ULONG references = GetRefCount(mixer->GetOwner());
  EXPECT_EQ(FindUpstreamInterface(pin, &degrees), S_OK);
  EXPECT_EQ(degrees, 270);
  EXPECT_EQ(GetUpstreamFrameRate(end.Get(), &rate), S_OK);
  EXPECT_EQ(rate, 25);
  EXPECT_EQ(GetRefCount(mixer->GetOwner()), references);
}

}  // namespace
