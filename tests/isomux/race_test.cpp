// Everything that may happen at any time, happening at once. Judged by the thread sanitizer, and by
// the files.

#include <gtest/gtest.h>

#include <thread>

#include "support/box_finder.h"
#include "support/recording.h"
#include "support/scratch.h"
#include "support/test_subtitle_control.h"

namespace {

constexpr int kRuns = 25;
constexpr DWORD kLastingStream = 1;
constexpr int64_t kLowMemoryLimit = 20'000;

// Calls `step` with 0, 1, 2, ... on a thread of its own for as long as it lives.
std::jthread Repeat(std::function<void(int)> step) {
  return std::jthread([step](const std::stop_token& stop) {
    for (int turn = 0; !stop.stop_requested(); ++turn) {
      step(turn);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
}

// Offers each sample until it is taken, and ends the stream when all are or the graph has stopped.
class Feeder {
 public:
  explicit Feeder(std::function<HRESULT(const TestSample&)> send, std::function<void()> end,
                  const TestStream& stream)
      : m_thread([=, this, &stream] {
          while (m_taken < stream.samples.size()) {
            const HRESULT hr = send(stream.samples[m_taken]);
            if (FAILED(hr)) break;
            if (hr == S_OK) ++m_taken;  // else turned away by a flush
            std::this_thread::yield();
          }
          end();
          m_done = true;
        }) {}

  size_t Taken() const { return m_taken; }
  void AwaitTaken(size_t count) const {
    while (m_taken < count && !m_done) std::this_thread::yield();
  }

 private:
  std::atomic<size_t> m_taken = 0;
  std::atomic<bool> m_done = false;
  std::jthread m_thread;
};

// End to end, so that the track needs no sample but these.
TestStream Texts() {
  TestStream stream{SubtitleType()};
  for (int i = 0; i < 20; ++i) {
    stream.samples.push_back(Text(std::to_string(i), i * kSecond / 10, (i + 1) * kSecond / 10));
  }
  return stream;
}

class Races : public testing::TestWithParam<FileLayout> {
 protected:
  static constexpr size_t kPins = 3;

  Races() {
    for (size_t i = 0; i < kPins; ++i) m_sources.push_back(&m_recording.AddInput(*m_streams[i]));
    EXPECT_EQ(m_control->AddStream(kLastingStream), S_OK);
  }

  void UseTheFilter(int turn) {
    CMux& mux = *m_recording.mux;
    const Bstr text(WideString(1 + turn % 9, 'a'));
    EXPECT_EQ(turn % 16 ? mux.AddMarker(text.Get(), turn % 5 * 0.3, 0) : mux.RemoveMarkers(), S_OK);
    EXPECT_EQ(turn % 7 ? mux.put_Title(text.Get()) : mux.put_Title(nullptr), S_OK);
    EXPECT_EQ(mux.put_OutputType(turn % 5), S_OK);
    Bstr title;
    EXPECT_EQ(mux.get_Title(title.Put()), S_OK);
    LONGLONG position = 0;
    ComQuery<IMediaSeeking>(mux.GetOwner())->GetCurrentPosition(&position);
  }

  // Further streams come, speak, end and go, with no regard for the state of the filter.
  void ChangeStreams(int turn) {
    const DWORD stream = kLastingStream + 1 + turn % 3;
    if (turn >= 3) {
      EXPECT_EQ(m_control->callback->OnRemoveStream(stream), S_OK);
    }
    EXPECT_EQ(m_control->AddStream(stream), S_OK);
    const DWORD other = kLastingStream + 1 + (turn + 1) % 3;
    m_control->Send(other, Text("passing", kSecond, 2 * kSecond));
    if (turn % 2) m_control->callback->OnEndOfStream(other);
  }

  std::unique_ptr<Feeder> Feed(size_t input) {
    if (input == kPins) {
      return std::make_unique<Feeder>(
          [this](const TestSample& text) { return m_control->Send(kLastingStream, text); },
          [this] { m_control->callback->OnEndOfStream(kLastingStream); }, *m_streams[input]);
    }
    TestSource* source = m_sources[input];
    return std::make_unique<Feeder>(
        [source](const TestSample& s) { return source->Send(s.data, s.start, s.stop, s.sync); },
        [source] { source->EndOfStream(); }, *m_streams[input]);
  }

  // Stops once that many pictures are taken. Answers what each input had delivered by then.
  std::vector<size_t> RunUntil(size_t pictures) {
    EXPECT_EQ(m_recording.Run(), S_OK);
    std::vector<std::unique_ptr<Feeder>> feeders;
    for (size_t input = 0; input < m_streams.size(); ++input) feeders.push_back(Feed(input));
    const std::jthread flusher = Repeat([this](int turn) { m_sources[turn % kPins]->Flush(); });

    feeders[0]->AwaitTaken(pictures);
    std::vector<size_t> taken;
    for (const auto& feeder : feeders) taken.push_back(feeder->Taken());
    EXPECT_EQ(m_recording.graph.Stop(), S_OK);
    return taken;
  }

  void ExpectFileHolds(const std::vector<size_t>& taken) {
    const RecordedFile file{m_recording.sink->Contents(), ""};
    for (size_t track = 0; track < m_streams.size(); ++track) {
      const std::vector<TestSample>& sent = m_streams[track]->samples;
      const size_t prefix = m_streams[track] == &m_texts ? 2 : 0;  // the length of a text
      const std::vector<Bytes> samples = file.Samples(track);
      EXPECT_GE(samples.size(), taken[track]) << "track " << track;
      for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(std::ranges::equal(ByteView(samples[i]).subspan(prefix), sent.at(i).data))
            << "track " << track << ", sample " << i;
      }
    }
    const std::string boxes = ChildTypes(file.bytes, "moov");
    int track = 0;
    for (size_t at = 0; (at = boxes.find("trak", at + 1)) != boxes.npos;) file.Samples(track++);
  }

  const TestStream m_texts = Texts();
  const std::vector<const TestStream*> m_streams = {&EncodedStream(Codec::H264),
                                                    &EncodedStream(Codec::Aac), &m_texts, &m_texts};
  InstalledSubtitleControl m_control;
  Recording m_recording{GetParam(),
                        {.takesSamplesWhenStopped = GetParam() == FileLayout::TemporaryFile},
                        kLowMemoryLimit};
  std::vector<TestSource*> m_sources;
};
INSTANTIATE_TEST_SUITE_P(, Races, testing::ValuesIn(kLayouts), testing::PrintToStringParamName());

TEST_P(Races, LoseNoSampleThatWasTakenBeforeStop) {
  const std::jthread application = Repeat([this](int turn) { UseTheFilter(turn); });
  const std::jthread control = Repeat([this](int turn) { ChangeStreams(turn); });
  for (int run = 0; run < kRuns && !HasFailure(); ++run) {
    SCOPED_TRACE(run);
    // From at once to after the last picture, where Stop meets the end of the stream.
    ExpectFileHolds(RunUntil(run * 3));
    for (const GraphEvent& event : m_recording.graph.DrainEvents()) {
      EXPECT_EQ(event, GraphEvent{EC_COMPLETE});
    }
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
  }
}

}  // namespace
