// The whole filter. The input sets it up, connects its pins and then is a script of what sources,
// the subtitle control and the application do. Unless a failure is reported, the file must hold
// together and have the samples that were sent.

#include "common/media_guids.h"
#include "common/saturating.h"
#include "fuzz/file_check.h"
#include "fuzz/fuzz_input.h"
#include "isomux/mux.h"
#include "isomux/stream_types.h"
#include "support/scratch.h"
#include "support/test_filters.h"
#include "support/test_subtitle_control.h"

namespace {

constexpr size_t kLargestSample = 70'000;  // more than a text can hold
// Checked before a step and not within one, so the last payload may go beyond it. The sum runs
// over both files: if the first uses it up, the second gets no steps.
constexpr size_t kMostBytes = 2'000'000;
constexpr DWORD kControlStreams = 2;

// The times of one stream, each told by its distance from the one before or by itself.
class Clock {
 public:
  // The remainder of form by 4 picks the kind: milliseconds, single units or seconds from the last
  // time, or a time of its own. Numbers are signed, so time can also run backwards. Form 7 with
  // number 5 is the last kind, shifted by 7 / 4 = 1, which gives 10.
  REFERENCE_TIME Next(FuzzInput& input) {
    const uint8_t form = input.ReadU8();
    const auto number = static_cast<int16_t>(input.ReadU16());
    const REFERENCE_TIME times[] = {
        SaturatingAdd(m_now, number * kMillisecond), SaturatingAdd(m_now, number),
        SaturatingAdd(m_now, number * kSecond), static_cast<int64_t>(uint64_t(number) << form / 4)};
    constexpr uint8_t kNearTheLimit = 255;
    // Added as unsigned so that passing the limit wraps instead of being undefined: -1 gives
    // INT64_MAX - 1, and 1 gives INT64_MIN.
    m_now = form == kNearTheLimit ? static_cast<int64_t>(uint64_t{INT64_MAX} + number)
                                  : times[form % std::size(times)];
    return m_now;
  }

 private:
  REFERENCE_TIME m_now = 0;
};

// A text track bridges a gap with two samples an hour, so a gap of years is rightly slow. Shorter
// ones, and those that are refused as too long, take the same paths.
class GapGuard {
 public:
  // Refuses gaps of more than one day and less than 2,000. The first start has nothing before it,
  // so its gap is 0.
  bool Admits(REFERENCE_TIME start) {
    constexpr REFERENCE_TIME kDay = 86'400 * kSecond;
    const REFERENCE_TIME gap = SaturatingSubtract(start, m_last.value_or(start));
    if (gap > kDay && gap < 2'000 * kDay) return false;
    // A start after a huge gap is let through but not remembered, as it is expected to be refused.
    // After 0 and day 3,000, a start at one hour is still measured from 0. Steps backwards are
    // remembered.
    if (gap <= kDay) m_last = start;
    return true;
  }

 private:
  std::optional<REFERENCE_TIME> m_last;
};

// One connected input of the mux. The list of accepted payloads is what its track is compared
// with, and it starts afresh with each file; the clock runs on from one file to the next.
struct Source {
  ComPtr<TestSource> filter;
  CMediaType type;
  Clock clock = {};
  GapGuard gaps = {};
  bool ended = false;
  std::vector<Bytes> accepted = {};
};

// Members are destroyed from the last to the first, so the pointers to the filters go before the
// graph, and the graph before the subtitle control. The constructor needs the same order, since it
// adds to the graph and then uses the control.
class Script {
 public:
  explicit Script(FuzzInput& input);
  void Play();

 private:
  void ConnectSource();
  void AddControlStream(DWORD id);
  bool Start();
  void Step();
  void SendSample(Source& source);
  void SendControlText(DWORD id);
  void AddMarker();
  Bytes ReadPayload();
  void StopAndCheck();

  FuzzInput& m_input;
  InstalledSubtitleControl m_control;
  Clock m_controlClock;
  GapGuard m_controlGaps[kControlStreams];
  TestGraph m_graph;
  ComPtr<CMux> m_mux;
  ComPtr<TestSink> m_sink;
  std::vector<Source> m_sources;
  size_t m_bytesSent = 0;
};

Script::Script(FuzzInput& input) : m_input(input) {
  HRESULT hr = S_OK;
  m_mux = m_graph.Add<CMux>(nullptr, &hr, input.Pick<int64_t>({kSampleMemoryLimit, 300}));
  REQUIRE(hr == S_OK);
  // Bits 0 and 2 take an ability away while bit 1 adds one. An output of 5 gives a sink with
  // neither a stream nor the size and commit calls.
  const uint8_t output = input.ReadU8();
  m_sink = m_graph.Add<TestSink>(SinkOptions{.offersStream = !(output & 1),
                                             .takesSamplesWhenStopped = bool(output & 2),
                                             .hasSetSizeAndCommit = !(output & 4)});
  REQUIRE(m_graph.Connect(m_mux.Get(), m_sink.Get()) == S_OK);
  // As stored settings come: unchecked.
  m_mux->SetSettingsBlock({sizeof(SettingsRecord), input.ReadU8(), input.ReadU8()});
  m_mux->put_Title(input.ReadText().Get());

  for (int count = 1 + input.ReadU8() % 4; count > 0; --count) ConnectSource();
  // Counts down, so 2 adds stream 1 and then stream 0, and 0 adds none.
  for (DWORD id = input.ReadU8() % (kControlStreams + 1); id > 0; --id) AddControlStream(id - 1);
  if (input.ReadBool()) AddMarker();
}

void Script::ConnectSource() {
  CMediaType type = m_input.ReadMediaType();
  const auto filter = m_graph.Add<TestSource>(type, kLargestSample);
  filter->SetRotation(static_cast<LONG>(m_input.ReadU32()));
  // A refused type is no error; that source just takes no part. The order of m_sources is the
  // order of connection, which StopAndCheck relies on to match sources with tracks.
  if (m_graph.Connect(filter.Get(), m_mux.Get()) == S_OK) {
    m_sources.push_back({filter, std::move(type)});
  }
}

void Script::AddControlStream(DWORD id) {
  const CMediaType type = m_input.ReadMediaType();
  if (m_control->callback->OnAddStream(&type, id) == S_OK) m_controlGaps[id] = {};
}

void Script::Play() {
  // Step takes a remainder by the number of sources, which must not be zero.
  if (m_sources.empty()) return;
  // A second file shows what the first has left behind.
  for (int file = 0; file < 2 && !m_input.AtEnd() && Start(); ++file) {
    constexpr uint8_t kStop = 255;
    while (!m_input.AtEnd() && m_input.Rest()[0] != kStop && m_bytesSent < kMostBytes) Step();
    // The loop only looked at the stop byte, so it is taken here. Without this, the second file
    // would find it at once and end empty.
    m_input.Skip(1);
    StopAndCheck();
  }
}

// Forgets what belongs to one file. Leftover payloads would be expected in the second file too,
// and an old gap history would hold back its first texts.
bool Script::Start() {
  for (Source& source : m_sources) {
    source.gaps = {};
    source.ended = false;
    source.accepted.clear();
  }
  std::ranges::fill(m_controlGaps, GapGuard());
  return m_graph.Run() == S_OK;
}

// The low half of the byte is the action, the high half its target. 0x25 is action 5, adding a
// control stream, with id 2 % 2 = 0. The values 9 to 15 all send a sample, which makes that the
// most frequent action.
void Script::Step() {
  const uint8_t step = m_input.ReadU8();
  Source& source = m_sources[step / 16 % m_sources.size()];
  const DWORD id = step / 16 % kControlStreams;
  switch (step % 16) {
    case 0:
      source.filter->EndOfStream();
      // Samples sent after the end are still delivered but no longer expected in the file,
      // whatever the answer to them.
      source.ended = true;
      break;
    case 1:
      // The accepted payloads stay listed: a flush must not take samples out of the file that were
      // already taken in.
      source.filter->Flush();
      break;
    case 2:
      // An even high half pauses and an odd one runs. Both may come in any order and repeatedly,
      // and must succeed.
      REQUIRE((id == 0 ? m_graph.Pause() : m_graph.Run()) == S_OK);
      break;
    case 3:
      return AddMarker();
    case 4:
      m_mux->RemoveMarkers();
      break;
    case 5:
      return AddControlStream(id);
    case 6:
      return SendControlText(id);
    case 7:
      m_control->callback->OnEndOfStream(id);
      break;
    case 8:
      m_control->callback->OnRemoveStream(id);
      break;
    default:
      return SendSample(source);
  }
}

Bytes Script::ReadPayload() {
  Bytes bytes = m_input.ReadBlock();
  constexpr uint8_t kPadded = 255;
  // Three bytes of input give a payload of 4,465 to 70,000 bytes, so large samples need no large
  // input. A longer block would be cut to that size.
  if (m_input.ReadU8() == kPadded) bytes.resize(kLargestSample - m_input.ReadU16(), 0x80);
  m_bytesSent += bytes.size();
  return bytes;
}

// Bit 1 leaves out both times and bit 2 only the stop, so a stop never comes without a start. Both
// are told by one clock: a relative stop counts from the start, and the next start from that stop.
void Script::SendSample(Source& source) {
  const uint8_t flags = m_input.ReadU8();
  TestSource::Time start, stop;
  if (!(flags & 2)) start = source.clock.Next(m_input);
  if (!(flags & 6)) stop = source.clock.Next(m_input);
  Bytes bytes = ReadPayload();
  // Comes after the payload is read, so a sample held back takes as much of the script as one that
  // is sent up to here.
  if (source.type.majortype == MEDIATYPE_Subtitle && start && !source.gaps.Admits(*start)) return;

  ComPtr<IMediaSample> sample;
  REQUIRE(source.filter->MakeSample(bytes, start, stop, flags & 1, sample.Put()) == S_OK);
  sample->SetDiscontinuity(bool(flags & 8));
  sample->SetPreroll(bool(flags & 16));
  if (flags & 32) {
    CMediaType changed = m_input.ReadMediaType();
    sample->SetMediaType(&changed);
  }
  const HRESULT hr = source.filter->Output()->Deliver(sample.Get());
  // Only a plain S_OK counts as a promise that the sample will be in the file. Empty samples are
  // not expected there.
  if (hr == S_OK && !source.ended && !bytes.empty()) source.accepted.push_back(std::move(bytes));
}

// Both control streams share a clock, but each has its own gap history, as each fills a track of
// its own.
void Script::SendControlText(DWORD id) {
  const REFERENCE_TIME start = m_controlClock.Next(m_input);
  const REFERENCE_TIME stop = m_controlClock.Next(m_input);
  Bytes text = ReadPayload();
  if (m_controlGaps[id].Admits(start)) m_control->Send(id, {std::move(text), start, stop});
}

void Script::AddMarker() {
  const double seconds = m_input.ReadBool() ? m_input.ReadObject<double>()
                                            : static_cast<int16_t>(m_input.ReadU16()) / 100.0;
  m_mux->AddMarker(m_input.ReadText().Get(), seconds, 0);
}

// Texts and JPEG pictures are rewritten, and PCM is cut into frames; all else stays as it is.
void CheckSamples(const Source& source, const TrackSamples& recorded, bool besideVideo) {
  const CMediaType& type = source.type;
  if (type.majortype == MEDIATYPE_Subtitle || AudioCodeOf(type.subtype) == kPcmCode) return;
  std::span<const Bytes> sent = source.accepted;
  // Sound from before the first picture is dropped.
  if (type.majortype == MEDIATYPE_Audio && besideVideo) {
    // What was dropped is missing at the front, so the end is compared: with 10 sent and 7
    // recorded, the last 7. If more were recorded than sent, nothing is cut and the count below
    // fails.
    sent = sent.last(std::min(sent.size(), recorded.size()));
  }
  REQUIRE(recorded.size() == sent.size());
  if (VideoCodeOf(type.subtype) == FourCC("jpeg")) return;
  REQUIRE(std::ranges::equal(recorded, sent, std::ranges::equal));
}

void Script::StopAndCheck() {
  REQUIRE(m_graph.Stop() == S_OK);
  // Any event besides completion counts as a reported failure, after which nothing is asked of the
  // file. The graph is stopped first, so that the file is finished and the events are in.
  for (const GraphEvent& event : m_graph.DrainEvents()) {
    if (event.code != EC_COMPLETE) return;
  }
  const Bytes file = m_sink->Contents();
  const std::vector<TrackSamples> tracks = CheckFile(file);
  // The control's streams can add tracks, so there may be more than sources. The sources' tracks
  // come first, and the loop below indexes by that.
  REQUIRE(tracks.size() >= m_sources.size());
  const bool hasVideo = std::ranges::any_of(
      m_sources, [](const Source& source) { return source.type.majortype == MEDIATYPE_Video; });
  for (size_t i = 0; i < m_sources.size(); ++i) CheckSamples(m_sources[i], tracks[i], hasVideo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchRoot scratch;
  FuzzInput input(data, size);
  // The temporary Script is gone at the end of this statement, and the mux and graph with it. Only
  // then can the next line ask that no temporary file is left.
  Script(input).Play();
  REQUIRE(TemporaryFiles().empty());
  return 0;
}
