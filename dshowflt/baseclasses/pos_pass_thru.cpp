#include "baseclasses/pos_pass_thru.h"

#include "common/reference_time.h"

template <class Interface, class Method, class... Arguments>
HRESULT CPosPassThru::Forward(Method method, const Arguments&... arguments) {
  ComPtr<IPin> peer;
  if (!m_input || FAILED(m_input->ConnectedTo(peer.Put()))) return E_NOTIMPL;
  const auto upstream = ComQuery<Interface>(peer.Get());
  return upstream ? (upstream.Get()->*method)(arguments...) : E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IMediaSeeking) return GetInterface<IMediaSeeking>(this, object);
  if (riid == IID_IMediaPosition) return GetInterface<IMediaPosition>(this, object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* capabilities) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetCapabilities, capabilities);
}

STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* capabilities) {
  return Forward<IMediaSeeking>(&IMediaSeeking::CheckCapabilities, capabilities);
}

STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* format) {
  return Forward<IMediaSeeking>(&IMediaSeeking::IsFormatSupported, format);
}

STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* format) {
  return Forward<IMediaSeeking>(&IMediaSeeking::QueryPreferredFormat, format);
}

STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* format) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetTimeFormat, format);
}

STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* format) {
  return Forward<IMediaSeeking>(&IMediaSeeking::IsUsingTimeFormat, format);
}

STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* format) {
  return Forward<IMediaSeeking>(&IMediaSeeking::SetTimeFormat, format);
}

STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* duration) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetDuration, duration);
}

STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* stop) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetStopPosition, stop);
}

STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* current) {
  if (!current) return E_POINTER;
  if (SUCCEEDED(GetMediaTime(current, nullptr))) return S_OK;
  return Forward<IMediaSeeking>(&IMediaSeeking::GetCurrentPosition, current);
}

STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                             LONGLONG source, const GUID* sourceFormat) {
  return Forward<IMediaSeeking>(&IMediaSeeking::ConvertTimeFormat, target, targetFormat, source,
                                sourceFormat);
}

STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                        DWORD stopFlags) {
  return Forward<IMediaSeeking>(&IMediaSeeking::SetPositions, current, currentFlags, stop,
                                stopFlags);
}

STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop) {
  RETURN_IF_FAILED(Forward<IMediaSeeking>(&IMediaSeeking::GetPositions, current, stop));
  if (LONGLONG own = 0; current && SUCCEEDED(GetMediaTime(&own, nullptr))) *current = own;
  return S_OK;
}

STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetAvailable, earliest, latest);
}

STDMETHODIMP CPosPassThru::SetRate(double rate) {
  return Forward<IMediaSeeking>(&IMediaSeeking::SetRate, rate);
}

STDMETHODIMP CPosPassThru::GetRate(double* rate) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetRate, rate);
}

STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* preroll) {
  return Forward<IMediaSeeking>(&IMediaSeeking::GetPreroll, preroll);
}

STDMETHODIMP CPosPassThru::GetTypeInfoCount(UINT* count) {
  return Forward<IMediaPosition>(&IMediaPosition::GetTypeInfoCount, count);
}

STDMETHODIMP CPosPassThru::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  return Forward<IMediaPosition>(&IMediaPosition::GetTypeInfo, index, locale, info);
}

STDMETHODIMP CPosPassThru::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                         DISPID* ids) {
  return Forward<IMediaPosition>(&IMediaPosition::GetIDsOfNames, riid, names, count, locale, ids);
}

STDMETHODIMP CPosPassThru::Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                  DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                  UINT* badArgument) {
  return Forward<IMediaPosition>(&IMediaPosition::Invoke, id, riid, locale, flags, parameters,
                                 result, exception, badArgument);
}

STDMETHODIMP CPosPassThru::get_Duration(REFTIME* duration) {
  return Forward<IMediaPosition>(&IMediaPosition::get_Duration, duration);
}

STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME position) {
  return Forward<IMediaPosition>(&IMediaPosition::put_CurrentPosition, position);
}

STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* position) {
  if (!position) return E_POINTER;
  LONGLONG own = 0;
  if (FAILED(GetMediaTime(&own, nullptr))) {
    return Forward<IMediaPosition>(&IMediaPosition::get_CurrentPosition, position);
  }
  // Where upstream converts nothing, no other format than media time can be in use.
  LONGLONG time = 0;
  if (FAILED(ConvertTimeFormat(&time, &TIME_FORMAT_MEDIA_TIME, own, nullptr))) time = own;
  *position = static_cast<double>(time) / kUnitsPerSecond;
  return S_OK;
}

STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* stop) {
  return Forward<IMediaPosition>(&IMediaPosition::get_StopTime, stop);
}

STDMETHODIMP CPosPassThru::put_StopTime(REFTIME stop) {
  return Forward<IMediaPosition>(&IMediaPosition::put_StopTime, stop);
}

STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* preroll) {
  return Forward<IMediaPosition>(&IMediaPosition::get_PrerollTime, preroll);
}

STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME preroll) {
  return Forward<IMediaPosition>(&IMediaPosition::put_PrerollTime, preroll);
}

STDMETHODIMP CPosPassThru::put_Rate(double rate) {
  return Forward<IMediaPosition>(&IMediaPosition::put_Rate, rate);
}

STDMETHODIMP CPosPassThru::get_Rate(double* rate) {
  return Forward<IMediaPosition>(&IMediaPosition::get_Rate, rate);
}

STDMETHODIMP CPosPassThru::CanSeekForward(LONG* can) {
  return Forward<IMediaPosition>(&IMediaPosition::CanSeekForward, can);
}

STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* can) {
  return Forward<IMediaPosition>(&IMediaPosition::CanSeekBackward, can);
}
