// How the bytes reach the downstream object, and what happens when they do not.

#include <gtest/gtest.h>

#include "support/box_finder.h"
#include "support/recording.h"
#include "support/scratch.h"
#include "support/video_types.h"

namespace {

// Larger than the output samples and, as a whole, than the pieces of a shift.
TestStream LargePictures() {
  // Twelve pictures of 102,400 bytes make 1,228,800 bytes and last 1.2 seconds.
  return NoiseStream(MakeVideoType({.size = {256, 200}}), 12, 100 * kMillisecond, 102'400);
}

// Also fails when the track has a sample too many or too few, as ranges of different length are
// not equal.
void ExpectHolds(const RecordedFile& file, int track, const TestStream& stream) {
  EXPECT_TRUE(std::ranges::equal(file.Samples(track), stream.samples, {}, {}, &TestSample::data))
      << "track " << track;
}

class Layout : public testing::TestWithParam<FileLayout> {
 protected:
  // Runs when the locals of the test are gone, so whatever the layout, a finished recording must
  // have removed its spill and temporary files.
  void TearDown() override { EXPECT_EQ(TemporaryFiles(), std::vector<std::string>()); }
};
INSTANTIATE_TEST_SUITE_P(, Layout, testing::ValuesIn(kLayouts), testing::PrintToStringParamName());

// Every byte of the file in samples, in order and without a gap, and then one end of stream.
void ExpectDeliveredEndToEnd(const TestSink& sink, const RecordedFile& file) {
  uint64_t position = 0;
  int ends = 0;
  for (const SinkCall& call : sink.Calls()) {
    if (call.kind == SinkCall::Kind::EndOfStream) ++ends;
    if (call.kind != SinkCall::Kind::Sample) continue;
    EXPECT_EQ(ends, 0);
    // Compares with the old position and moves on by the size of the call: after 100 bytes at 0
    // the next sample has to lie at 100. A gap, an overlap or a step back fails.
    EXPECT_EQ(call.position, std::exchange(position, position + call.size));
  }
  // Without this check a file whose tail came by another way than samples would pass.
  EXPECT_EQ(position, file.bytes.size());
  EXPECT_EQ(ends, 1);
}

TEST_P(Layout, DeliversSamplesEndToEndAndThenOneEndOfStream) {
  const TestStream video = LargePictures();
  Recording recording(GetParam(), {.hasSetSizeAndCommit = false});
  recording.AddInput(video);
  const RecordedFile file = recording.Record();
  ExpectHolds(file, 0, video);
  ExpectDeliveredEndToEnd(*recording.sink, file);
}

TEST_P(Layout, ARecordingWithoutSamplesIsAWholeFile) {
  const TestStream empty = PlainVideo(0);
  const RecordedFile file = Record({empty}, GetParam());
  // The mdat box is there even with nothing in it, and only fast save puts the moov box behind it.
  EXPECT_EQ(ChildTypes(file.bytes),
            GetParam() == FileLayout::FastSave ? "ftyp mdat moov" : "ftyp moov mdat");
  EXPECT_TRUE(file.Samples(0).empty());
}

TEST_P(Layout, SixteenInputsGoThroughTheSpillFileUnharmed) {
  Recording recording(GetParam(), {}, /*memoryLimit=*/20'000);
  std::vector<TestStream> streams;
  for (int i = 0; i < 16; ++i) {
    // Each stream has its own number of samples, 20 to 95, and its own sample size, 1,000 to 1,015
    // bytes, so mixed-up tracks cannot go unnoticed. Together they hold 928,600 bytes against a
    // memory limit of 20,000.
    streams.push_back(NoiseStream(PlainVideo(0).type, 20 + 5 * i, 40 * kMillisecond, 1'000 + i));
    recording.AddInput(streams.back());
  }
  // Sixteen inputs are the most the filter takes: no free input pin is left after them.
  EXPECT_FALSE(FreePin(recording.mux.Get(), PINDIR_INPUT));
  const RecordedFile file = recording.Record();
  for (int i = 0; i < 16; ++i) ExpectHolds(file, i, streams[i]);
}

TEST_P(Layout, ASampleThatCannotBeConvertedAbortsButWhatCameBeforeIsKept) {
  TestStream video = NoiseStream(MakeVideoType({.code = FourCC("MJPG")}), 10, kSecond, 100);
  // Follows the ten good pictures, which cover seconds 0 to 9. It is taken out of the stream again
  // below, so that the rest is what the file should hold.
  video.samples.push_back({Hex("FFD8 FFE0 0010 'AVI1' 0100 7FFFFFFF 00000000"), 10 * kSecond, {}});
  Recording recording(GetParam(), {.takesSamplesWhenStopped = true});
  TestSource& source = recording.AddInput(video);
  ASSERT_EQ(recording.Run(), S_OK);
  EXPECT_EQ(recording.SendUntil(), QXMM_E_INVALID_DATA);
  // After the abort the next sample is refused with a different code, and the graph still gets one
  // event only, with the first error.
  EXPECT_EQ(source.Send(Bytes(100)), VFW_E_RUNTIME_ERROR);
  EXPECT_EQ(recording.graph.Stop(), S_OK);
  EXPECT_EQ(recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, QXMM_E_INVALID_DATA}}));
  video.samples.pop_back();
  ExpectHolds(recording.File(), 0, video);
}

TEST(DirectLayouts, CutOffWhatTheFileHeldBeforeAndCommit) {
  for (const FileLayout layout : {FileLayout::HeadersFirst, FileLayout::FastSave}) {
    // The old contents are far longer than the new file. Had their end stayed, the size would be
    // at least 100,000 bytes.
    Recording recording(layout, {.initialContents = Bytes(100'000, 0xEE)});
    recording.AddInput(PlainVideo(kSecond));
    EXPECT_LT(recording.Record().bytes.size(), 10'000u);
    EXPECT_EQ(recording.sink->Calls().back().kind, SinkCall::Kind::Commit);
  }
}

TEST(DirectLayouts, GoOnThroughTheStreamWhenTheWriterStopsFirst) {
  const TestStream video = LargePictures();
  for (const FileLayout layout : {FileLayout::HeadersFirst, FileLayout::FastSave}) {
    Recording recording(layout);
    recording.AddInput(video);
    ASSERT_EQ(recording.Run(), S_OK);
    ASSERT_EQ(recording.SendUntil(500 * kMillisecond), S_OK);
    // Stops the writer alone, with five of the twelve pictures sent. It takes no more samples, so
    // the other seven have to reach the file through its stream, without an error or an event.
    ASSERT_EQ(recording.sink->Stop(), S_OK);
    EXPECT_EQ(recording.SendUntil(), S_OK);
    EXPECT_EQ(recording.mux->Stop(), S_OK);
    EXPECT_EQ(recording.graph.DrainEvents(), GraphEventList());
    ExpectHolds(recording.File(), 0, video);
  }
}

TEST(DirectLayouts, KeepAllOtherSamplesInPlaceAfterARefusedDelivery) {
  const TestStream video = LargePictures();
  for (const FileLayout layout : {FileLayout::HeadersFirst, FileLayout::FastSave}) {
    Recording recording(layout);
    recording.AddInput(video);
    ASSERT_EQ(recording.Run(), S_OK);
    // S_FALSE is a success code, yet the delivery counts as refused and turns into
    // VFW_E_SAMPLE_REJECTED.
    recording.sink->FailOperation(2, S_FALSE);
    EXPECT_EQ(recording.SendUntil(), VFW_E_SAMPLE_REJECTED);
    EXPECT_EQ(recording.graph.Stop(), S_OK);
    EXPECT_EQ(recording.graph.DrainEvents(),
              (GraphEventList{{EC_ERRORABORT, VFW_E_SAMPLE_REJECTED}}));
    const std::vector<Bytes> samples = recording.File().Samples(0);
    EXPECT_TRUE(samples.at(0) == video.samples[0].data);
    // The data after the refused delivery must not move up into its place, or this picture would
    // be read from the wrong bytes.
    EXPECT_TRUE(samples.at(2) == video.samples[2].data);
  }
}

TEST(DirectLayouts, FinishWritingThePicturesLeftAfterOneFailsAndLeaveLowMemoryMode) {
  const TestStream video = LargePictures();
  for (const FileLayout layout : {FileLayout::HeadersFirst, FileLayout::FastSave}) {
    // One picture alone is five times the memory limit, so the waiting pictures go to the spill
    // file.
    Recording recording(layout, {}, /*memoryLimit=*/20'000);
    recording.AddInput(video);
    recording.AddInput(PlainVideo(0));  // silent, so that every picture waits for the end
    ASSERT_EQ(recording.Run(), S_OK);
    ASSERT_EQ(recording.SendUntil(), S_OK);
    ASSERT_TRUE(TemporaryFiles().at(0).starts_with("QBu"));
    // Set only now, so that the fault hits while the waiting pictures are written out at the end
    // of the streams.
    recording.sink->FailOperation(1);
    recording.EndStreams();
    // The spill file goes with low-memory mode, while the graph still runs.
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
    EXPECT_EQ(recording.graph.Stop(), S_OK);
    // The abort comes first because the fault strikes before the writing is done. The completion
    // behind it shows that the writing went on.
    EXPECT_EQ(recording.graph.DrainEvents(),
              (GraphEventList{{EC_ERRORABORT, STG_E_MEDIUMFULL}, {EC_COMPLETE}}));
    const std::vector<Bytes> samples = recording.File().Samples(0);
    ASSERT_EQ(samples.size(), video.samples.size());
    EXPECT_TRUE(samples.back() == video.samples.back().data);
  }
}

// A file of `size` bytes, as long as the one without the fault, that holds every picture of
// `video`: the first `intact` whole, and the last hit by the fault.
void ExpectHitOnlyBehind(const RecordedFile& file, size_t size, const TestStream& video,
                         size_t intact) {
  EXPECT_EQ(file.bytes.size(), size);
  const std::vector<Bytes> samples = file.Samples(0);
  ASSERT_EQ(samples.size(), video.samples.size());
  for (size_t i = 0; i < intact; ++i) EXPECT_TRUE(samples[i] == video.samples[i].data) << i;
  // The last picture has to be damaged, or the fault struck somewhere else. Those between `intact`
  // and the last are not compared.
  EXPECT_FALSE(samples.back() == video.samples.back().data);
}

// Records again with operation `index` of the sink failing, and answers the graph's events.
GraphEventList RecordFailing(Recording& recording, size_t index) {
  recording.sink->FailOperation(index);
  EXPECT_EQ(recording.Run(), S_OK);
  EXPECT_EQ(recording.SendUntil(), S_OK);
  recording.EndStreams();
  EXPECT_EQ(recording.graph.Stop(), S_OK);
  return recording.graph.DrainEvents();
}

TEST(HeadersFirstLayout, MovesThePiecesOfTheDataBeforeOneThatFailsAndWritesTheHeaders) {
  const TestStream video = LargePictures();
  Recording recording(FileLayout::HeadersFirst);
  recording.AddInput(video);
  const size_t size = recording.Record().bytes.size();
  // The first piece to move is the end of the data, 524,288 of its 1,228,800 bytes: the first six
  // of the twelve pictures lie before it.
  const std::vector<SinkCall> calls = recording.sink->Operations();
  // The shift reads a piece and then writes it to its new place, so the first write after the
  // first read is the one that moves the first piece.
  const auto read = std::ranges::find(calls, SinkCall::Kind::Read, &SinkCall::kind);
  const auto write = std::find_if(
      read, calls.end(), [](const SinkCall& call) { return call.kind == SinkCall::Kind::Write; });
  EXPECT_EQ(RecordFailing(recording, write - calls.begin()),
            (GraphEventList{{EC_COMPLETE}, {EC_ERRORABORT, STG_E_MEDIUMFULL}}));
  // The piece that fails starts at 1,228,800 - 524,288 = 704,512. Six pictures end before it, at
  // 614,400, while the seventh runs to 716,800 and so reaches into it.
  ExpectHitOnlyBehind(recording.File(), size, video, 6);
}

TEST(HeadersFirstLayout, KeepsTheMovieWhenTheLastDeliveryOfTheDataFails) {
  const TestStream video = LargePictures();
  Recording recording(FileLayout::HeadersFirst);
  recording.AddInput(video);
  const size_t size = recording.Record().bytes.size();
  // The last sample delivered before the shift reads the data back.
  const std::vector<SinkCall> calls = recording.sink->Operations();
  const auto read = std::ranges::find(calls, SinkCall::Kind::Read, &SinkCall::kind);
  // Searches backwards from the call just before that read. The limit on the position passes over
  // samples that start behind the picture data.
  const auto last = std::find_if(std::make_reverse_iterator(read), calls.rend(), [](auto& call) {
    return call.kind == SinkCall::Kind::Sample && call.position < 12 * 102'400;
  });
  // With nothing found, the index below would be 0 - 1 and wrap around.
  ASSERT_NE(last, calls.rend());
  // The distance to rend() is one more than the index from the front: it is 1 for the very first
  // call, which has index 0.
  EXPECT_EQ(RecordFailing(recording, calls.rend() - last - 1),
            (GraphEventList{{EC_COMPLETE}, {EC_ERRORABORT, STG_E_MEDIUMFULL}}));
  ExpectHitOnlyBehind(recording.File(), size, video, video.samples.size() - 1);
}

TEST(FastSaveLayout, WritesItsFileTypeAgainWhenTheFlushOfAStopLostIt) {
  Recording recording(FileLayout::FastSave);
  recording.AddInput(PlainVideo(kSecond));
  ASSERT_EQ(recording.Run(), S_OK);
  ASSERT_EQ(recording.SendUntil(), S_OK);
  // The stop flushes what is still held back, the file type included, and that delivery fails. The
  // boxes found below show that the file type was written once more.
  recording.sink->FailOperation(0);
  EXPECT_EQ(recording.graph.Stop(), S_OK);
  EXPECT_EQ(recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, STG_E_MEDIUMFULL}}));
  EXPECT_EQ(ChildTypes(recording.File().bytes), "ftyp mdat moov");
}

TEST(TemporaryFileLayout, DeliversTheWholeFileBeforeEndOfStreamAlsoOnStop) {
  const TestStream video = LargePictures();
  // On a stop this layout delivers the file when the writer may have stopped already, so the sink
  // has to go on taking samples. The last test shows what happens when it does not.
  Recording recording(FileLayout::TemporaryFile, {.takesSamplesWhenStopped = true});
  recording.AddInput(video);
  ASSERT_EQ(recording.Run(), S_OK);
  ASSERT_EQ(recording.SendUntil(500 * kMillisecond), S_OK);
  EXPECT_EQ(recording.graph.Stop(), S_OK);
  EXPECT_EQ(recording.graph.DrainEvents(), GraphEventList());
  const RecordedFile file = recording.File();
  // The pictures at 0 to 400 ms lie before the 500 ms limit, and they make a whole file although
  // the streams never ended.
  EXPECT_EQ(file.Samples(0).size(), 5u);
  ExpectDeliveredEndToEnd(*recording.sink, file);
}

TEST(TemporaryFileLayout, KeepsTheLengthOfTheFileWhenItsLastDeliveryFails) {
  const TestStream video = LargePictures();
  Recording recording(FileLayout::TemporaryFile);
  recording.AddInput(video);
  const size_t size = recording.Record().bytes.size();
  // Uses a count of samples as an operation index, which needs the samples to be the first
  // operations of the sink.
  const size_t last = recording.sink->Calls(SinkCall::Kind::Sample).size() - 1;
  EXPECT_EQ(RecordFailing(recording, last),
            (GraphEventList{{EC_COMPLETE}, {EC_ERRORABORT, STG_E_MEDIUMFULL}}));
  // The file is as long as without the fault, so the headers still point inside it and only the
  // last picture is hit.
  ExpectHitOnlyBehind(recording.File(), size, video, video.samples.size() - 1);
}

TEST(TemporaryFileLayout, IgnoresFastSaveAndReportsAWriterThatHasStoppedFirst) {
  Recording recording(FileLayout::TemporaryFile);
  recording.mux->put_OutputFlags(IsoMux_OutputFlags_FastSave);
  recording.AddInput(PlainVideo(kSecond));
  EXPECT_EQ(ChildTypes(recording.Record().bytes), "ftyp moov mdat");

  // The same recording runs again and is stopped without an end of its streams, so the file is
  // still in its temporary place when the writer stops.
  ASSERT_EQ(recording.Run(), S_OK);
  ASSERT_EQ(recording.SendUntil(), S_OK);
  EXPECT_TRUE(TemporaryFiles().at(0).starts_with("iso"));
  EXPECT_EQ(recording.graph.Stop(), S_OK);
  // This sink takes no samples once stopped. The error reaches the graph as an event while Stop
  // itself succeeds, and the temporary file is removed all the same.
  EXPECT_EQ(recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, E_NOTIMPL}}));
  EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
