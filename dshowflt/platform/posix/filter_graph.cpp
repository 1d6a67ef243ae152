/*
 * Implements the filter graph, which holds filters, connects their pins and takes them together
 * from stopped through paused to running and back. Starting sorts the filters into
 * m_streamingOrder, and EnterState then drives them in that order. Filters can be added or removed
 * only while the graph is stopped, which keeps the plain pointers in that order valid while they
 * are used. Filters report through Notify to m_events, and the application collects with GetEvent;
 * neither takes the control lock, so events can be posted while Stop holds it.
 */
#include "platform/posix/filter_graph.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/format_text.h"
#include "platform/posix/graph_events.h"
#include "platform/posix/graph_topology.h"

namespace {

using FilterList = std::vector<std::shared_ptr<IBaseFilter>>;

// Lists the filters that the graph had when it was asked.
class FilterEnumerator final : public ComObject<IEnumFilters> {
 public:
  FilterEnumerator(FilterList filters, size_t position)
      : m_filters(std::move(filters)), m_position(position) {}

  HRESULT Next(ULONG count, IBaseFilter** items, ULONG* fetched) override {
    if (!items) return E_POINTER;
    ULONG taken = 0;
    while (taken < count && m_position < m_filters.size()) {
      items[taken++] = NewReference(m_filters[m_position++].get()).release();
    }
    if (fetched) *fetched = taken;
    return taken == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    // May go past the end; Next then delivers nothing, and Reset brings the position back.
    m_position += count;
    return m_position <= m_filters.size() ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumFilters** copy) override try {
    if (!copy) return E_POINTER;
    *copy = new FilterEnumerator(m_filters, m_position);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }

 private:
  const FilterList m_filters;
  size_t m_position;
};

bool HasName(IBaseFilter& filter, WideStringView name) {
  FILTER_INFO info{};
  if (FAILED(filter.QueryFilterInfo(&info))) return false;
  // QueryFilterInfo returned a reference on the graph, which this releases.
  const Reference<IFilterGraph> graph(info.pGraph);
  return name == info.achName;
}

// Undoes a connection at both of its ends.
HRESULT Separate(IPin& pin) {
  const Reference<IPin> peer = PeerOf(pin);
  if (!peer) return S_OK;
  // The peer goes first, so if it refuses, pin has not been touched yet.
  const HRESULT hr = peer->Disconnect();
  return FAILED(hr) ? hr : pin.Disconnect();
}

class FilterGraph final
    : public ComObject<IGraphBuilder, IMediaControl, IMediaEvent, IMediaEventSink> {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    // ComObject knows just the listed interfaces. IFilterGraph is a base of IGraphBuilder, so a
    // request for it is answered with the derived one.
    return ComObject::QueryInterface(riid == IID_IFilterGraph ? IID_IGraphBuilder : riid, object);
  }

  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) override;
  HRESULT RemoveFilter(IBaseFilter* filter) override;
  HRESULT EnumFilters(IEnumFilters** filters) override;
  HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
  HRESULT ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) override;
  HRESULT Connect(IPin* output, IPin* input) override {
    return ConnectDirect(output, input, nullptr);
  }
  HRESULT Reconnect(IPin* pin) override;
  // Ends the connection on this pin only; RemoveFilter and Reconnect use Separate to undo both
  // ends.
  HRESULT Disconnect(IPin* pin) override { return pin ? pin->Disconnect() : E_POINTER; }
  HRESULT SetDefaultSyncSource() override { return VFW_E_NO_CLOCK; }

  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;
  HRESULT GetState(LONG timeout, OAFilterState* state) override;

  HRESULT Notify(LONG code, LONG_PTR first, LONG_PTR second) override {
    return m_events.Post({code, first, second});
  }
  HRESULT GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG timeout) override;
  // No event here owns its parameters.
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }

  // Late binding needs a type library.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return TYPE_E_CANTLOADLIBRARY; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return TYPE_E_CANTLOADLIBRARY;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return TYPE_E_CANTLOADLIBRARY;
  }

 private:
  void OnLastRelease() override;

  FilterList Filters();
  FilterList::iterator Find(IBaseFilter* filter);
  WideString UnusedName(WideStringView wanted);
  void Remove(FilterList::iterator entry);
  HRESULT PrepareToStream();
  HRESULT EnterState(FILTER_STATE state);

  // Serialises the calls that change the graph, and is held while they call filters.
  std::recursive_mutex m_controlLock;
  // Changes to the list take both locks, so that a streaming thread, for which Stop may be waiting,
  // can read it under this one alone.
  std::mutex m_listLock;
  FilterList m_filters;
  std::vector<IBaseFilter*> m_streamingOrder;  // kept, so that stopping needs no memory
  std::atomic<FILTER_STATE> m_state = State_Stopped;
  GraphEvents m_events;
};

void FilterGraph::OnLastRelease() {
  // Leaves the graph stopped even when a filter fails, which RemoveFilter needs. Filters may take
  // and return references to the graph meanwhile, as the count stands at 1 again.
  Stop();
  while (!m_filters.empty()) {
    // A filter whose pins will not disconnect is dropped all the same, or the loop would not end.
    if (FAILED(RemoveFilter(m_filters.back().get()))) Remove(m_filters.end() - 1);
  }
  delete this;
}

FilterList FilterGraph::Filters() {
  // Callers walk the copy without this lock, so they may call filters, and the shared pointers
  // keep those alive.
  const std::lock_guard lock(m_listLock);
  return m_filters;
}

FilterList::iterator FilterGraph::Find(IBaseFilter* filter) {
  return std::ranges::find(m_filters, filter, [](const auto& entry) { return entry.get(); });
}

WideString FilterGraph::UnusedName(WideStringView wanted) {
  const auto isTaken = [this](WideStringView name) {
    return std::ranges::any_of(m_filters, [&](const auto& entry) { return HasName(*entry, name); });
  };
  WideString name(wanted);
  // If "Decoder" is taken, the next names tried are "Decoder 0001" and "Decoder 0002"; an empty
  // wish starts at "0001".
  for (int number = 1; name.empty() || isTaken(name); ++number) {
    char suffix[16];
    const size_t length = FormatText(suffix, wanted.empty() ? "%04d" : " %04d", number);
    // Cuts the wish to make room: a suffix of 5 characters leaves 128 - 1 - 5 = 122, so that name
    // and terminator fit achName.
    name.assign(wanted.substr(0, MAX_FILTER_NAME - 1 - length)).append(suffix, suffix + length);
  }
  return name;
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) try {
  if (!filter) return E_POINTER;
  const std::lock_guard control(m_controlLock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  const WideString given = UnusedName(name ? name : OLESTR(""));
  {
    // The shared pointer takes over the deleter, so the last copy calls Release and not delete. It
    // is made before m_listLock is taken, which keeps that allocation out of the lock.
    std::shared_ptr<IBaseFilter> entry = NewReference(filter);
    const std::lock_guard list(m_listLock);
    m_filters.push_back(std::move(entry));
  }
  if (const HRESULT hr = filter->JoinFilterGraph(this, given.c_str()); FAILED(hr)) {
    Remove(m_filters.end() - 1);
    return hr;
  }
  // Only a caller who gave a name learns that it was changed; a number made up for an empty one is
  // plain success.
  return name && *name && given != name ? VFW_S_DUPLICATE_NAME : S_OK;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) try {
  if (!filter) return E_POINTER;
  const std::lock_guard control(m_controlLock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  if (Find(filter) == m_filters.end()) return VFW_E_NOT_IN_GRAPH;
  for (const Reference<IPin>& pin : PinsOf(*filter)) {
    // A failure here leaves the filter in the graph, with the pins before this one already
    // disconnected.
    if (const HRESULT hr = Separate(*pin); FAILED(hr)) return hr;
  }
  Remove(Find(filter));
  return S_OK;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

void FilterGraph::Remove(FilterList::iterator entry) {
  // Keeps the filter alive past the erase for the call below, and puts off a last Release until
  // m_listLock is free.
  const std::shared_ptr<IBaseFilter> filter = *entry;
  {
    const std::lock_guard list(m_listLock);
    m_filters.erase(entry);
  }
  filter->JoinFilterGraph(nullptr, nullptr);
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** filters) try {
  if (!filters) return E_POINTER;
  *filters = new FilterEnumerator(Filters(), 0);
  return S_OK;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

HRESULT FilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) try {
  if (!name || !filter) return E_POINTER;
  *filter = nullptr;
  for (const auto& entry : Filters()) {
    if (!HasName(*entry, name)) continue;
    *filter = NewReference(entry.get()).release();
    return S_OK;
  }
  return VFW_E_NOT_FOUND;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

HRESULT FilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
  if (!output || !input) return E_POINTER;
  const std::lock_guard control(m_controlLock);
  for (IPin* pin : {output, input}) {
    if (Find(FilterOf(*pin).get()) == m_filters.end()) return VFW_E_NOT_IN_GRAPH;
  }
  // Accepts the pins in either order, which Reconnect relies on, since its pin may be at either
  // end.
  return IsOutput(*output) ? output->Connect(input, type) : input->Connect(output, type);
}

HRESULT FilterGraph::Reconnect(IPin* pin) {
  if (!pin) return E_POINTER;
  const std::lock_guard control(m_controlLock);
  // Has to be fetched, with a reference, before Separate clears the connection.
  const Reference<IPin> peer = PeerOf(*pin);
  if (!peer) return VFW_E_NOT_CONNECTED;
  const HRESULT hr = Separate(*pin);
  // If the new connection fails, both pins stay unconnected.
  return FAILED(hr) ? hr : Connect(pin, peer.get());
}

HRESULT FilterGraph::PrepareToStream() try {
  std::vector<IBaseFilter*> filters;
  for (const auto& entry : m_filters) filters.push_back(entry.get());
  m_streamingOrder = DownstreamFirst(filters);
  // The count of renderers is set anew at each start from stopped, before the filters are asked to
  // pause.
  m_events.ExpectCompletions(
      std::ranges::count_if(filters, [](IBaseFilter* filter) { return IsRenderer(*filter); }));
  return S_OK;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

// Every filter is asked to stop, whatever the others answer. When one cannot pause or run, the
// whole graph stops.
HRESULT FilterGraph::EnterState(FILTER_STATE state) {
  HRESULT result = S_OK;
  for (IBaseFilter* filter : m_streamingOrder) {
    const HRESULT hr = state == State_Stopped  ? filter->Stop()
                       : state == State_Paused ? filter->Pause()
                                               : filter->Run(0);
    if (FAILED(hr) && state != State_Stopped) {
      // This also reaches the filters that had not changed state yet, and sets m_state; the caller
      // still gets the failure that caused it.
      EnterState(State_Stopped);
      return hr;
    }
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  m_state = state;
  return result;
}

HRESULT FilterGraph::Pause() {
  const std::lock_guard control(m_controlLock);
  if (m_state == State_Paused) return S_OK;
  // The filters cannot change between paused and running, so the order is worked out only on
  // leaving stopped.
  const HRESULT hr = m_state == State_Stopped ? PrepareToStream() : S_OK;
  return FAILED(hr) ? hr : EnterState(State_Paused);
}

HRESULT FilterGraph::Run() {
  const std::lock_guard control(m_controlLock);
  if (m_state == State_Running) return S_OK;
  const HRESULT hr = Pause();
  return FAILED(hr) ? hr : EnterState(State_Running);
}

HRESULT FilterGraph::Stop() {
  const std::lock_guard control(m_controlLock);
  if (m_state == State_Stopped) return S_OK;
  // A running graph is paused before it stops. If pausing fails, EnterState has already stopped
  // it, and the failure is returned.
  const HRESULT hr = Pause();
  return FAILED(hr) ? hr : EnterState(State_Stopped);
}

// Reads the atomic without the control lock, so it answers during a state change too, with the
// last state that was reached.
HRESULT FilterGraph::GetState(LONG /*timeout*/, OAFilterState* state) {
  if (!state) return E_POINTER;
  *state = m_state;
  return S_OK;
}

HRESULT FilterGraph::GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG timeout) {
  if (!code || !first || !second) return E_POINTER;
  const std::optional<GraphEvents::Event> taken = m_events.Take(timeout);
  // Without an event the results are set to an empty one, not left as they were.
  const GraphEvents::Event event = taken.value_or(GraphEvents::Event{});
  *code = event.code;
  *first = event.first;
  *second = event.second;
  return taken ? S_OK : E_ABORT;
}

}  // namespace

HRESULT CreateFilterGraph(REFIID riid, void** object) {
  // CreateObject drops the initial reference after the query, so a riid that the graph does not
  // offer also destroys the new graph.
  return CreateObject<FilterGraph>(riid, object);
}
