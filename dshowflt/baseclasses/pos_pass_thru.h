// Seeking for a filter that cannot seek by itself: every call goes to the pin upstream of one of
// its inputs. Where that pin is missing or does not seek, the answer is E_NOTIMPL.
#pragma once

#include "baseclasses/unknown.h"

class CPosPassThru : public CUnknown, public IMediaSeeking, public IMediaPosition {
 public:
  // `outer` aggregates the object and owns `input`, which is therefore not counted.
  CPosPassThru(IUnknown* outer, IPin* input) : CUnknown(outer), m_input(input) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // How far the filter itself has come, in the current time format; `stop` may be null. While this
  // fails, as it does here, the current position is upstream's.
  virtual HRESULT GetMediaTime(LONGLONG* /*start*/, LONGLONG* /*stop*/) { return E_FAIL; }

  // IMediaSeeking
  STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
  STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
  STDMETHODIMP IsFormatSupported(const GUID* format) override;
  STDMETHODIMP QueryPreferredFormat(GUID* format) override;
  STDMETHODIMP GetTimeFormat(GUID* format) override;
  STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
  STDMETHODIMP SetTimeFormat(const GUID* format) override;
  STDMETHODIMP GetDuration(LONGLONG* duration) override;
  STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
  STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
  STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                 const GUID* sourceFormat) override;
  STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                            DWORD stopFlags) override;
  STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
  STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
  STDMETHODIMP SetRate(double rate) override;
  STDMETHODIMP GetRate(double* rate) override;
  STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

  // IMediaPosition
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                      VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;
  STDMETHODIMP get_Duration(REFTIME* duration) override;
  STDMETHODIMP put_CurrentPosition(REFTIME position) override;
  STDMETHODIMP get_CurrentPosition(REFTIME* position) override;
  STDMETHODIMP get_StopTime(REFTIME* stop) override;
  STDMETHODIMP put_StopTime(REFTIME stop) override;
  STDMETHODIMP get_PrerollTime(REFTIME* preroll) override;
  STDMETHODIMP put_PrerollTime(REFTIME preroll) override;
  STDMETHODIMP put_Rate(double rate) override;
  STDMETHODIMP get_Rate(double* rate) override;
  STDMETHODIMP CanSeekForward(LONG* can) override;
  STDMETHODIMP CanSeekBackward(LONG* can) override;

 private:
  template <class Interface, class Method, class... Arguments>
  HRESULT Forward(Method method, const Arguments&... arguments);

  IPin* const m_input;
};
