#include "baseclasses/filter_description.h"

#include "common/com_ptr.h"

namespace {

HRESULT Append(std::span<WCHAR> out, WideStringView text) {
  const std::span<WCHAR> room = out.subspan(WideStringView(out.data()).size());
  const size_t copied = text.copy(room.data(), room.size() - 1);
  room[copied] = 0;
  return copied == text.size() ? S_OK : HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
}

HRESULT AppendName(std::span<WCHAR> out, IBaseFilter* filter) {
  FILTER_INFO info{};
  if (!filter || FAILED(filter->QueryFilterInfo(&info))) return Append(out, OLESTR("Bad Filter"));
  const auto graph = ComPtr<IFilterGraph>::Adopt(info.pGraph);
  info.achName[MAX_FILTER_NAME - 1] = 0;
  return Append(out, info.achName);
}

}  // namespace

HRESULT GetFilterDescription(IBaseFilter* filter, std::span<WCHAR> out) {
  if (out.empty() || out.size() > INT32_MAX) return E_INVALIDARG;
  out[0] = 0;
  const HRESULT named = AppendName(out, filter);
  if (!filter) return named;

  CLSID clsid;
  if (const HRESULT hr = filter->GetClassID(&clsid); hr != S_OK) return FAILED(hr) ? hr : named;
  WCHAR suffix[40] = {' '};
  StringFromGUID2(clsid, suffix + 1, std::size(suffix) - 1);
  return Append(out, suffix);
}
