/*
 * Derives a title from the filter graph. A published title wins; failing that, the path of the
 * first file source found is reduced to its bare name.
 */
#include "isomux/source_title.h"

#include "common/result.h"

HRESULT FindGraphInterface(IFilterGraph* graph, REFIID riid, void** object) {
  if (!graph) return E_UNEXPECTED;
  ComPtr<IEnumFilters> filters;
  RETURN_IF_FAILED(graph->EnumFilters(filters.Put()));
  // Starting from a failure lets the loop begin, and is the answer for a graph without filters.
  HRESULT hr = E_NOINTERFACE;
  ComPtr<IBaseFilter> filter;
  while (FAILED(hr) && filters->Next(1, filter.Put(), nullptr) == S_OK) {
    hr = filter->QueryInterface(riid, object);
  }
  return hr;
}

WideStringView GetFileNamePart(WideStringView path) {
  const size_t separator = path.find_last_of(OLESTR("\\/:"));
  return separator == WideStringView::npos ? path : path.substr(separator + 1);
}

WideStringView GetFileTitle(WideStringView path) {
  const WideStringView name = GetFileNamePart(path);
  // Directories are already gone, so a dot in one does no harm: "D:\v1.2\clip" gives "clip". Only
  // the last extension goes: "a.b.mp4" gives "a.b". Without a dot, rfind answers npos and the
  // whole name stays.
  return name.substr(0, name.rfind('.'));
}

WideString FindSourceTitle(IFilterGraph* graph) {
  if (WideString title = FindPublishedTitle(graph); !title.empty()) return title;

  const auto source = FindInGraph<IFileSourceFilter>(graph);
  LPOLESTR path = nullptr;
  if (!source || FAILED(source->GetCurFile(&path, nullptr)) || !path) return {};
  // The caller has to free this path. The owner does so even if building the title throws.
  const CoTaskMemPtr<WCHAR[]> owner(path);
  return WideString(GetFileTitle(path));
}
