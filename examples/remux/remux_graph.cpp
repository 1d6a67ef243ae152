/*
 * Builds a graph of three filters, runs it and turns what goes wrong into exceptions. The
 * constructor sets up the multiplexer and connects it to the writer; AddTrack then adds a source
 * pin for a track and connects it to a free multiplexer pin. Run comes after that: it starts the
 * graph, takes events until one says that streaming has ended, stops the graph and checks the
 * results. TakeEvent records the end and the first abort in m_ended and m_abortResult.
 */
#include "remux/remux_graph.h"

#include "common/graph/graph_walk.h"
#include "remux/failure.h"
#include "remux/utf8.h"

namespace {

constexpr char kBuilding[] = "cannot build the filter graph";
constexpr char kMultiplexing[] = "cannot multiplex";
constexpr LONG kProgressMilliseconds = 200;

Bstr BstrOf(const std::string& text) {
  Bstr copy(FromUtf8(text));
  if (!copy) throw std::bad_alloc();
  return copy;
}

}  // namespace

RemuxGraph::RemuxGraph(const Options& options, const OutputFile& output,
                       const std::atomic<bool>* endEarly)
    : m_output(output), m_source(new FileSource(endEarly)), m_writer(new FileWriter(output)) {
  Check(m_mux.CreateInstance(CLSID_VKIsoMux), "cannot create the multiplexer");
  ApplySettings(options);

  Check(m_graph.CreateInstance(CLSID_FilterGraph), kBuilding);
  Check(m_control.QueryFrom(m_graph.Get()), kBuilding);
  Check(m_events.QueryFrom(m_graph.Get()), kBuilding);
  Check(m_graph->AddFilter(m_source.Get(), OLESTR("Source")), kBuilding);
  Check(m_graph->AddFilter(m_mux.Get(), OLESTR("Multiplexer")), kBuilding);
  Check(m_graph->AddFilter(m_writer.Get(), OLESTR("Writer")), kBuilding);
  Check(m_graph->ConnectDirect(FindFreeMuxPin(PINDIR_OUTPUT).Get(), m_writer->GetPin(0), nullptr),
        kBuilding);
}

// Needed when Run has thrown midway. m_control is set here, for the destructor does not run after
// a constructor that throws.
RemuxGraph::~RemuxGraph() { m_control->Stop(); }

// The type and the flags are always set: a new filter has those that the user last stored.
void RemuxGraph::ApplySettings(const Options& options) {
  ComPtr<IVKIsoMux> settings;
  Check(settings.QueryFrom(m_mux.Get()), kBuilding);
  Check(settings->put_OutputType(options.type), kBuilding);
  Check(settings->put_OutputFlags(options.flags), kBuilding);
  Check(settings->put_Title(BstrOf(options.title).Get()), kBuilding);
  for (const Chapter& chapter : options.chapters) {
    const HRESULT hr = settings->AddMarker(BstrOf(chapter.text).Get(), chapter.seconds, 0);
    // ParseChapter lets through only finite times from zero up, so a refused argument is taken for
    // a time that is too late.
    if (hr == E_INVALIDARG) throw UsageError("the chapter '" + chapter.text + "' starts too late");
    Check(hr, kBuilding);
  }
}

// The multiplexer grows a new input pin whenever its last free one is taken, up to its limit.
ComPtr<IPin> RemuxGraph::FindFreeMuxPin(PIN_DIRECTION direction) {
  ComPtr<IEnumPins> pins;
  Check(m_mux->EnumPins(pins.Put()), kBuilding);
  while (ComPtr<IPin> pin = NextPin(pins.Get())) {
    if (HasDirection(pin.Get(), direction) && !PeerOf(pin.Get())) return pin;
  }
  return nullptr;
}

void RemuxGraph::AddTrack(const ComPtr<InputFile>& file, trakBox* track) {
  PinFormat format = ChoosePinFormat(track, "cannot read " + file->Name());
  // This search and ChoosePinFormat can both refuse the track, so they come before the source gets
  // a pin. A failure to connect, further down, goes through Check instead and is not a reason to
  // skip.
  const ComPtr<IPin> input = FindFreeMuxPin(PINDIR_INPUT);
  if (!input) throw UnsupportedTrack("the multiplexer has no input left");
  IPin* output = m_source->AddTrack(file, track, std::move(format));
  Check(m_graph->ConnectDirect(output, input.Get(), nullptr), kBuilding);
}

void RemuxGraph::Run(const std::function<void()>& onProgress) {
  Check(m_control->Run(), kMultiplexing);
  while (!m_ended) {
    // Progress is shown only when no event came within the 200 ms, so about five times a second at
    // most.
    if (!TakeEvent(kProgressMilliseconds)) onProgress();
  }
  // Stop waits while the multiplexer puts the headers in place, and a failure of that comes as one
  // more event.
  Check(m_control->Stop(), kMultiplexing);
  while (TakeEvent(0)) continue;

  // The first check that fails gives the message, so trouble with the files is named ahead of a
  // general abort.
  m_source->CheckInputs();
  Check(m_writer->Stream().Result(), "cannot write " + m_output.Name());
  Check(m_abortResult, kMultiplexing);
  Check(m_source->Result(), kMultiplexing);
}

bool RemuxGraph::TakeEvent(LONG timeout) {
  LONG code = 0;
  LONG_PTR first = 0;
  LONG_PTR second = 0;
  if (m_events->GetEvent(&code, &first, &second, timeout) != S_OK) return false;
  // The first parameter of EC_ERRORABORT is the result. Only the first failure is kept, since
  // later ones may follow from it.
  if (code == EC_ERRORABORT && SUCCEEDED(m_abortResult))
    m_abortResult = static_cast<HRESULT>(first);
  m_ended |= code == EC_COMPLETE || code == EC_ERRORABORT;
  m_events->FreeEventParams(code, first, second);
  return true;
}
