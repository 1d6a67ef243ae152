/*
 * Answers questions about DirectShow filters: which class or name stands behind a pin, whether a
 * graph contains a class, and what to call a filter in text. Pin queries go from the pin to its
 * filter, and graph queries walk the filters and compare class identifiers. Display names come
 * from several sources tried in turn, and the simple queries turn a COM failure into an empty
 * name, false or RendererKind::None.
 */
#include "common/graph/filter_queries.h"

#include <algorithm>

#include "common/graph/class_names.h"
#include "common/graph/graph_walk.h"
#include "common/result.h"
#include "platform/format_text.h"

namespace {

constexpr CLSID kFamilyFilters[] = {
    GuidLiteral("E2B7DF52-38C5-11D5-91F6-00104BDB8FF9"),
    GuidLiteral("E2B7DE97-38C5-11D5-91F6-00104BDB8FF9"),
};

constexpr struct {
  CLSID clsid;
  RendererKind kind;
} kRenderers[] = {
    {GuidLiteral("B87BEB7B-8D29-423F-AE4D-6582C10175AC"), RendererKind::VideoMixing7},
    {GuidLiteral("FA10746C-9B63-4B6C-BC49-FC300EA5F256"), RendererKind::Enhanced},
    {GuidLiteral("CD8743A1-3736-11D0-9E69-00C04FD7C15B"), RendererKind::OverlayMixer},
    {GuidLiteral("70E102B0-5556-11CE-97C0-00AA0055595A"), RendererKind::Plain},
};

// A filter without IVKComponentInfo, or one that gives a null name, answers false, and
// GetFilterDisplayName moves on to the next source.
bool GetOwnName(IBaseFilter* filter, std::span<char> out) {
  const auto component = ComQuery<IVKComponentInfo>(filter);
  Bstr name;
  return component && SUCCEEDED(component->GetName(name.Put())) && name &&
         CopyAsAnsi(name.View(), out);
}

bool GetNameOfClass(IBaseFilter* filter, std::span<char> out) {
  CLSID clsid;
  return SUCCEEDED(filter->GetClassID(&clsid)) && GetClsidFriendlyName(clsid, out);
}

bool GetNameInGraph(IBaseFilter* filter, std::span<char> out) {
  FilterInfo info;
  // A filter may be in a graph without a name, and an empty one must not hide the fallback text.
  return SUCCEEDED(filter->QueryFilterInfo(&info)) && info.achName[0] &&
         CopyAsAnsi(info.achName, out);
}

}  // namespace

HRESULT GetPinFilterClsid(IPin* pin, CLSID* clsid) {
  if (!pin || !clsid) return E_POINTER;
  PinInfo info;
  RETURN_IF_FAILED(pin->QueryPinInfo(&info));
  // E_POINTER also stands for a pin that reports no filter. In that case the output is left
  // unwritten.
  return info.pFilter ? info.pFilter->GetClassID(clsid) : E_POINTER;
}

Bstr GetPinFilterName(IPin* pin) {
  const ComPtr<IBaseFilter> filter = FilterOf(pin);
  FilterInfo info;
  return filter && SUCCEEDED(filter->QueryFilterInfo(&info)) ? Bstr(info.achName) : Bstr();
}

// The whole name must match, including case. A null name or a pin without a filter matches
// nothing.
bool IsPinOfFilterNamed(IPin* pin, const WCHAR* name) {
  const Bstr actual = GetPinFilterName(pin);
  return actual && name && actual.View() == name;
}

bool GraphHasFilterClass(IFilterGraph* graph, const CLSID& clsid) {
  ComPtr<IEnumFilters> filters;
  if (!graph || FAILED(graph->EnumFilters(filters.Put()))) return false;
  filters->Reset();
  while (const ComPtr<IBaseFilter> filter = NextFilter(filters.Get())) {
    CLSID actual;
    // A filter that cannot tell its class is passed over, and the walk goes on to the next.
    if (SUCCEEDED(filter->GetClassID(&actual)) && actual == clsid) return true;
  }
  return false;
}

bool GraphHasFamilyFilter(IFilterGraph* graph) {
  // Each class identifier starts a walk of its own, and the first match ends the search. A null
  // graph gives false.
  return std::ranges::any_of(
      kFamilyFilters, [graph](const CLSID& clsid) { return GraphHasFilterClass(graph, clsid); });
}

// The pin has to belong to the renderer itself, because the class of its own filter is compared.
// None covers a null pin, a failed query and a class that is not in the table.
RendererKind VideoRendererKind(IPin* pin) {
  CLSID clsid;
  if (FAILED(GetPinFilterClsid(pin, &clsid))) return RendererKind::None;
  for (const auto& renderer : kRenderers) {
    if (renderer.clsid == clsid) return renderer.kind;
  }
  return RendererKind::None;
}

void GetFilterDisplayName(IBaseFilter* filter, std::span<char> out) {
  // The order is one of preference: the filter's own name, the registered name of its class, then
  // its name in the graph. Evaluation stops at the first that succeeds, so a later source cannot
  // overwrite it.
  const bool named = filter && (GetOwnName(filter, out) || GetNameOfClass(filter, out) ||
                                GetNameInGraph(filter, out));
  if (!named) FormatText(out, "VORN Multimedia Component");
}

HRESULT GetObjectDisplayName(IUnknown* object, std::span<char> out) {
  ComPtr<IBaseFilter> filter;
  // An object that is not a filter fails here, with the output untouched.
  RETURN_IF_FAILED(filter.QueryFrom(object));
  GetFilterDisplayName(filter.Get(), out);
  return S_OK;
}

HRESULT MediaTimeToFrame(IUnknown* object, REFERENCE_TIME time, LONG* frame) {
  if (!object) return E_UNEXPECTED;
  if (!frame) return E_POINTER;
  ComPtr<IMediaSeeking> seeking;
  RETURN_IF_FAILED(seeking.QueryFrom(object));
  LONGLONG converted = 0;
  const HRESULT hr =
      seeking->ConvertTimeFormat(&converted, &TIME_FORMAT_FRAME, time, &TIME_FORMAT_MEDIA_TIME);
  // The caller's frame number changes on success alone, and is narrowed from 64 bits to 32.
  if (SUCCEEDED(hr)) *frame = static_cast<LONG>(converted);
  return hr;
}
