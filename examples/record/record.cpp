// Records the streams of an AVI file into an MP4 file with two chapters:
//
//   regsvr32 VKIsoMux.dll
//   record input.avi output.mp4
//
// A capture application builds the same graph with its devices and encoders in front.

#include <dshow.h>
#include <vkisomux.h>
#include <wrl/client.h>

#include <cstdio>
#include <memory>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

void Check(HRESULT hr) {
  if (FAILED(hr)) throw hr;
}

auto Text(const wchar_t* text) {
  return std::unique_ptr<OLECHAR, decltype(&SysFreeString)>(SysAllocString(text), SysFreeString);
}

template <class Interface>
ComPtr<Interface> Create(REFCLSID clsid, REFIID iid) {
  ComPtr<Interface> object;
  Check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object));
  return object;
}

template <class Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID iid) {
  ComPtr<Interface> face;
  Check(object->QueryInterface(iid, &face));
  return face;
}

// The filter's first pin of that direction that is not connected, or null.
ComPtr<IPin> FreePin(IBaseFilter* filter, PIN_DIRECTION wanted) {
  ComPtr<IEnumPins> pins;
  Check(filter->EnumPins(&pins));
  for (ComPtr<IPin> pin, peer; pins->Next(1, &pin, nullptr) == S_OK;) {
    PIN_DIRECTION direction;
    Check(pin->QueryDirection(&direction));
    if (direction == wanted && FAILED(pin->ConnectedTo(&peer))) return pin;
  }
  return nullptr;
}

class Graph {
 public:
  ~Graph() {
    m_control->Stop();
    for (const auto& filter : m_filters) m_graph->RemoveFilter(filter.Get());
  }

  IBaseFilter* Add(REFCLSID clsid) {
    m_filters.push_back(Create<IBaseFilter>(clsid, IID_IBaseFilter));
    Check(m_graph->AddFilter(m_filters.back().Get(), nullptr));
    return m_filters.back().Get();
  }

  // Connects every output of `from`. The multiplexer grows a new input each time one is taken.
  void Connect(IBaseFilter* from, IBaseFilter* to) {
    while (const ComPtr<IPin> output = FreePin(from, PINDIR_OUTPUT)) {
      Check(m_graph->ConnectDirect(output.Get(), FreePin(to, PINDIR_INPUT).Get(), nullptr));
    }
  }

  void RunToTheEnd() {
    Check(m_control->Run());
    while (NextEvent(INFINITE) != EC_COMPLETE) continue;
    // Stop commits and closes the file, and a failure of that comes as one more event.
    Check(m_control->Stop());
    while (NextEvent(0) != 0) continue;
  }

 private:
  // 0 when there is none. EC_ERRORABORT, such as for a full disk, throws its reason.
  long NextEvent(long milliseconds) {
    long code = 0;
    LONG_PTR first = 0, second = 0;
    if (FAILED(m_events->GetEvent(&code, &first, &second, milliseconds))) return 0;
    m_events->FreeEventParams(code, first, second);
    if (code == EC_ERRORABORT) throw static_cast<HRESULT>(first);
    return code;
  }

  ComPtr<IFilterGraph> m_graph = Create<IFilterGraph>(CLSID_FilterGraph, IID_IFilterGraph);
  ComPtr<IMediaControl> m_control = Query<IMediaControl>(m_graph.Get(), IID_IMediaControl);
  ComPtr<IMediaEvent> m_events = Query<IMediaEvent>(m_graph.Get(), IID_IMediaEvent);
  std::vector<ComPtr<IBaseFilter>> m_filters;
};

void Record(const wchar_t* input, const wchar_t* output) {
  Graph graph;
  IBaseFilter* source = graph.Add(CLSID_AsyncReader);
  IBaseFilter* splitter = graph.Add(CLSID_AviSplitter);
  IBaseFilter* mux = graph.Add(CLSID_VKIsoMux);
  IBaseFilter* writer = graph.Add(CLSID_FileWriter);
  Check(Query<IFileSourceFilter>(source, IID_IFileSourceFilter)->Load(input, nullptr));
  Check(Query<IFileSinkFilter>(writer, IID_IFileSinkFilter)->SetFileName(output, nullptr));

  // A new filter starts with the user's stored settings, so set all that matter.
  const auto settings = Query<IVKIsoMux>(mux, IID_IVKIsoMux);
  Check(settings->put_OutputType(IsoMux_OutputType_MP4));
  Check(settings->put_OutputFlags(IsoMux_OutputFlags_Default));
  Check(settings->put_Title(Text(L"My recording").get()));  // only a PSP file has a place for it
  Check(settings->AddMarker(Text(L"Opening").get(), 0.0, 0));
  Check(settings->AddMarker(Text(L"Main part").get(), 1.0, 0));

  graph.Connect(source, splitter);
  graph.Connect(splitter, mux);
  graph.Connect(mux, writer);
  graph.RunToTheEnd();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("Usage: record INPUT.avi OUTPUT.mp4\n", stderr);
    return 2;
  }
  int status = 0;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  try {
    Record(argv[1], argv[2]);
  } catch (HRESULT hr) {
    std::fprintf(stderr, "record: failed with 0x%08lX\n", hr);
    status = 1;
  }
  CoUninitialize();
  return status;
}
