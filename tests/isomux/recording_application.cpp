#include "isomux/recording_application.h"

#include <map>

namespace {

constexpr REFERENCE_TIME kLength = 640 * kMillisecond;  // into the second group of pictures
constexpr DWORD kControlStream = 7;
constexpr const WCHAR* kInputPins[] = {OLESTR("Input 01"), OLESTR("Input 02"), OLESTR("Input 03")};
constexpr size_t kControlInput = std::size(kInputPins);

struct Step {
  size_t input;
  TestSample sample;
};

std::vector<Step> MakeScript(size_t padding) {
  std::multimap<REFERENCE_TIME, Step> steps;
  for (const size_t input : {0, 1}) {
    REFERENCE_TIME due = 0;  // pictures keep their order, whatever their times
    for (const TestSample& sample : EncodedStream(input ? Codec::Aac : Codec::H264).samples) {
      due = std::max(due, *sample.start);
      if (due < kLength) steps.insert({due, {input, sample}});
    }
  }
  // Often enough for the file to grow while streaming, which waits for every input.
  for (REFERENCE_TIME start = 50 * kMillisecond; start < kLength; start += 250 * kMillisecond) {
    const std::string words = std::to_string(start);
    steps.insert({start, {2, Text("pin " + words, start, start + 200 * kMillisecond)}});
    steps.insert({start, {kControlInput, Text(words, start, start + 150 * kMillisecond)}});
  }

  std::vector<Step> script;
  for (const auto& [due, step] : steps) script.push_back(step);
  Bytes& picture = script.front().sample.data;
  picture = Join({picture, BigEndian<4>(padding + 1), Hex("0C"), Noise(padding, 1)});
  return script;
}

const std::vector<Step>& Script(size_t padding) {
  const AllocationFaultPause pause;
  static std::map<size_t, std::vector<Step>> scripts;
  if (!scripts.contains(padding)) scripts[padding] = MakeScript(padding);
  return scripts[padding];
}

}  // namespace

bool Outcome::Aborted() const {
  const auto isAbort = [](const GraphEvent& event) {
    return event.code == EC_ERRORABORT && FAILED(event.result);
  };
  return std::ranges::any_of(whileStreaming, isAbort) || std::ranges::any_of(whileEnding, isAbort);
}

RecordingApplication::RecordingApplication(const Scenario& scenario)
    : m_scenario(scenario),
      // Without a stream, only a writer that outlasts Stop can get the file.
      m_sink(m_graph.Add<TestSink>(
          SinkOptions{.offersStream = scenario.layout != FileLayout::TemporaryFile,
                      .takesSamplesWhenStopped = scenario.layout == FileLayout::TemporaryFile})) {
  const LONG largest = Script(scenario.padding).front().sample.data.size();
  m_sources = {m_graph.Add<TestSource>(EncodedStream(Codec::H264).type, largest),
               m_graph.Add<TestSource>(EncodedStream(Codec::Aac).type, 4'096),
               m_graph.Add<TestSource>(SubtitleType("deu"), 4'096)};
  m_sources[0]->SetRotation(90);
}

HRESULT RecordingApplication::Build() {
  HRESULT hr = S_OK;
  m_mux = MakeComObject<CMux>(nullptr, &hr, m_scenario.memoryLimit);
  RETURN_IF_FAILED(m_mux ? hr : E_OUTOFMEMORY);
  RETURN_IF_FAILED(m_graph.Get()->AddFilter(m_mux.Get(), OLESTR("Multiplexer")));
  RETURN_IF_FAILED(Connect());
  return Configure();
}

HRESULT RecordingApplication::Connect() {
  ComPtr<IPin> pin;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    RETURN_IF_FAILED(m_mux->FindPin(kInputPins[i], pin.Put()));
    RETURN_IF_FAILED(m_graph.Connect(m_sources[i]->Output(), pin.Get()));
  }
  RETURN_IF_FAILED(m_mux->FindPin(OLESTR("Output 01"), pin.Put()));
  return m_graph.Connect(pin.Get(), m_sink->Input());
}

HRESULT RecordingApplication::Configure() {
  RETURN_IF_FAILED(m_mux->put_OutputType(IsoMux_OutputType_PSP));
  RETURN_IF_FAILED(m_mux->put_OutputFlags(m_scenario.layout == FileLayout::FastSave));
  RETURN_IF_FAILED(m_mux->put_Title(m_title.Get()));
  for (const double time : {0.5, 0.25}) {
    RETURN_IF_FAILED(m_mux->AddMarker(m_chapter.Get(), time, 0));
  }
  ComPtr<IMediaSeeking> position;
  RETURN_IF_FAILED(m_mux->QueryInterface(IID_IMediaSeeking, position.PutVoid()));
  ComPtr<IUnknown> control;
  RETURN_IF_FAILED(
      m_mux->QueryService(CLSID_VKMuxSubtitleControl, IID_IUnknown, control.PutVoid()));
  return m_control->AddStream(kControlStream, "fra");
}

Outcome RecordingApplication::Record() {
  Outcome outcome{m_graph.Run()};
  if (FAILED(outcome.started)) return outcome;
  outcome.refusal = Stream();
  outcome.whileStreaming = m_graph.DrainEvents();
  if (m_scenario.ending == Ending::EndOfStream) EndStreams();
  m_graph.Stop();
  outcome.whileEnding = m_graph.DrainEvents();
  return outcome;
}

HRESULT RecordingApplication::Stream() {
  for (const auto& [input, sample] : Script(m_scenario.padding)) {
    const HRESULT hr = input == kControlInput ? m_control->Send(kControlStream, sample)
                                              : m_sources[input]->Send(sample.data, sample.start,
                                                                       sample.stop, sample.sync);
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

void RecordingApplication::EndStreams() {
  m_control->callback->OnEndOfStream(kControlStream);
  for (const auto& source : m_sources) source->EndOfStream();
}

ULONG RecordingApplication::Release() {
  if (!m_mux) return 0;
  if (m_graph.Get()->RemoveFilter(m_mux.Get()) == E_OUTOFMEMORY) {
    const AllocationFaultPause pause;  // the graph's failure, not the filter's
    m_graph.Get()->RemoveFilter(m_mux.Get());
  }
  return m_mux.Detach()->Release();
}
