// Our filters with the file writer of the system.

#include "baseclasses/stream_fixture.h"
#include "support/scratch.h"

namespace {

class SystemFileWriter : public testing::Test {
 protected:
  void SetUp() override {
    ComPtr<IBaseFilter> writer;
    ASSERT_EQ(writer.CreateInstance(CLSID_FileWriter), S_OK);
    const WideString path(m_path.begin(), m_path.end());
    ASSERT_EQ(ComQuery<IFileSinkFilter>(writer.Get())->SetFileName(path.c_str(), nullptr), S_OK);
    m_graph.Add(writer.Get());
    ASSERT_EQ(m_graph.Connect(m_source.Get(), writer.Get()), S_OK);
    ASSERT_EQ(m_graph.Run(), S_OK);
  }

  const std::string m_path = ScratchPath("written.bin");
  TestGraph m_graph;
  // Declared after the graph because its initialiser adds to it.
  const ComPtr<TestSource> m_source = m_graph.Add<TestSource>(StreamType());
};

// The times are byte positions here: a sample from 4 to 100,004 fills that range of the file. The
// third sample goes back to 0 and replaces the four zero bytes, as a length or header written last
// would, so the body behind it must stay whole.
TEST_F(SystemFileWriter, PutsOurBytesWhereTheirTimesSay) {
  const Bytes body = Noise(100'000, 1);
  EXPECT_EQ(m_source->Send(Hex("00000000"), 0, 4), S_OK);
  EXPECT_EQ(m_source->Send(body, 4, 100'004), S_OK);
  EXPECT_EQ(m_source->Send(Hex("'head'"), 0, 4), S_OK);
  EXPECT_EQ(m_source->EndOfStream(), S_OK);
  EXPECT_EQ(m_graph.DrainEvents(5000), (GraphEventList{{EC_COMPLETE}}));
  ASSERT_EQ(m_graph.Stop(), S_OK);
  EXPECT_EQ(LoadFile(m_path), Join({Hex("'head'"), body}));
}

// SetAbortError only records the error; OnError answers with it and tells the graph. The second
// OnError finds nothing recorded, so the one event must be all there is.
TEST_F(SystemFileWriter, AnAbortReachesTheApplicationAsOneEvent) {
  EXPECT_EQ(m_source->OnError(m_source->SetAbortError(STG_E_MEDIUMFULL)), STG_E_MEDIUMFULL);
  EXPECT_EQ(m_source->OnError(S_OK), S_OK);
  ASSERT_EQ(m_graph.Stop(), S_OK);
  EXPECT_EQ(m_graph.DrainEvents(5000), (GraphEventList{{EC_ERRORABORT, STG_E_MEDIUMFULL, 0}}));
}

}  // namespace
