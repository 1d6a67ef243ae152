#include "common/graph/graph_text.h"

#include "common/graph/class_names.h"
#include "common/graph/graph_walk.h"
#include "common/text_ring.h"
#include "common/trace.h"
#include "common/trace_text.h"

const char* PinText(IPin* pin) {
  thread_local TextRing<4, 500> ring;
  if (!pin) return "(NULL)";
  PinInfo info;
  const HRESULT hr = pin->QueryPinInfo(&info);
  if (FAILED(hr)) return ring.Format("Error %s calling QueryPinInfo", TraceHr(hr));
  if (!info.pFilter) return ring.Format("Filter = NULL, PinName=%S", info.achName);
  return ring.Format("%s PinName=%S", FilterText(info.pFilter), info.achName);
}

const char* FilterText(IBaseFilter* filter) {
  thread_local TextRing<4, 500> ring;
  if (!filter) return "(NULL)";
  WCHAR clsidText[39] = OLESTR("Unknown CLSID");
  CLSID clsid;
  if (SUCCEEDED(filter->GetClassID(&clsid)))
    StringFromGUID2(clsid, clsidText, std::size(clsidText));

  FilterInfo info;
  const HRESULT hr = filter->QueryFilterInfo(&info);
  if (FAILED(hr))
    return ring.Format("Error %s calling QueryFilterInfo. FilterCLSID=%S", TraceHr(hr), clsidText);
  if (const WCHAR* className = ClsidRegistryName(clsidText)) {
    return ring.Format("Filter=(Name=%S, CLSID=%S, Name2=%S)", info.achName, clsidText, className);
  }
  return ring.Format("Filter=(Name=%S, CLSID=%S)", info.achName, clsidText);
}

const char* ObjectText(IUnknown* object) {
  if (const auto pin = ComQuery<IPin>(object)) return PinText(pin.Get());
  if (const auto filter = ComQuery<IBaseFilter>(object)) return FilterText(filter.Get());
  return "Unknown";
}

void TracePinInfo(const char* label, IPin* pin) { TRACE("\n%s: %s", label, PinText(pin)); }

void TraceFilterInfo(const char* label, IBaseFilter* filter) {
  TRACE("\nTraceFilterInfo: %s - %s", label, FilterText(filter));
}

void TraceGraph(const char* label, IFilterGraph* graph) {
  if (!IsTracing()) return;
  ComPtr<IEnumFilters> filters;
  const HRESULT hr = graph ? graph->EnumFilters(filters.Put()) : E_POINTER;
  if (FAILED(hr))
    return TracePrintf("\nTraceGraph: %s - EnumFilters failed %s", label, TraceHr(hr));
  TracePrintf("\nTraceGraph: %s - Filters:", label);
  while (const auto filter = NextFilter(filters.Get())) TraceFilterInfo(label, filter.Get());
}

void TraceContainingGraph(const char* label, IPin* pin) {
  if (!IsTracing()) return;
  PinInfo pinInfo;
  HRESULT hr = pin ? pin->QueryPinInfo(&pinInfo) : E_POINTER;
  if (FAILED(hr))
    return TracePrintf("\nTraceContainingGraph: %s. Error %s calling QueryPinInfo", label,
                       TraceHr(hr));
  if (!pinInfo.pFilter)
    return TracePrintf("\nTraceContainingGraph: %s: Pin Name=%S. pFilter=NULL", label,
                       pinInfo.achName);

  FilterInfo filterInfo;
  hr = pinInfo.pFilter->QueryFilterInfo(&filterInfo);
  if (FAILED(hr)) {
    return TracePrintf(
        "\nTraceContainingGraph: %s. PinName=%S, Error %s calling pFilter->QueryFilterInfo", label,
        pinInfo.achName, TraceHr(hr));
  }
  TracePrintf("\nTraceContainingGraph: %s. PinName=%S, FilterName=%S%s", label, pinInfo.achName,
              filterInfo.achName, filterInfo.pGraph ? "" : ", pGraph=NULL");
  if (filterInfo.pGraph) TraceGraph("TraceContainingGraph", filterInfo.pGraph);
}
