// The DirectShow interfaces through which a graph and its filters are steered. Those of the graph
// have only the methods that the graph here serves.
#pragma once

#include "platform/posix/dshow_interfaces.h"

using REFTIME = double;  // seconds
using OAFilterState = LONG;

// Adds a Connect that names no media type. FilterGraph passes it on as ConnectDirect with a null
// type, which leaves the choice to the pins.
struct IGraphBuilder : IFilterGraph {
  virtual HRESULT Connect(IPin* output, IPin* input) = 0;
};
DEFINE_INTERFACE_ID(IGraphBuilder, "56A868A9-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaControl : IDispatch {
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetState(LONG timeout, OAFilterState* state) = 0;
};
DEFINE_INTERFACE_ID(IMediaControl, "56A868B1-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaEvent : IDispatch {
  // The timeout limits the wait for an event. When none comes, the graph here clears all three
  // results and returns E_ABORT.
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG timeout) = 0;
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR first, LONG_PTR second) = 0;
};
DEFINE_INTERFACE_ID(IMediaEvent, "56A868B6-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaSeeking : IUnknown {
  virtual HRESULT GetCapabilities(DWORD* capabilities) = 0;
  // Reads the wanted flags from its argument and writes back those that are available, so the
  // variable must be set before the call.
  virtual HRESULT CheckCapabilities(DWORD* capabilities) = 0;
  virtual HRESULT IsFormatSupported(const GUID* format) = 0;
  virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
  virtual HRESULT GetTimeFormat(GUID* format) = 0;
  virtual HRESULT IsUsingTimeFormat(const GUID* format) = 0;
  // Sets the unit of the positions and durations in this interface, so values obtained before and
  // after a change must not be mixed.
  virtual HRESULT SetTimeFormat(const GUID* format) = 0;
  virtual HRESULT GetDuration(LONGLONG* duration) = 0;
  virtual HRESULT GetStopPosition(LONGLONG* stop) = 0;
  virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
  virtual HRESULT ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                    const GUID* sourceFormat) = 0;
  // Each position is used or left alone according to its own flags, so a seek can move the start
  // and keep the stop.
  virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                               DWORD stopFlags) = 0;
  virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
  virtual HRESULT GetAvailable(LONGLONG* earliest, LONGLONG* latest) = 0;
  virtual HRESULT SetRate(double rate) = 0;
  virtual HRESULT GetRate(double* rate) = 0;
  virtual HRESULT GetPreroll(LONGLONG* preroll) = 0;
};
DEFINE_INTERFACE_ID(IMediaSeeking, "36B73880-C2C8-11CF-8B46-00805F6CEF60")

struct IMediaPosition : IDispatch {
  // Counts seconds, unlike the 64-bit positions of IMediaSeeking. In TIME_FORMAT_MEDIA_TIME, whose
  // unit is 100 ns, 1.5 here equals 15,000,000 there.
  virtual HRESULT get_Duration(REFTIME* duration) = 0;
  virtual HRESULT put_CurrentPosition(REFTIME position) = 0;
  virtual HRESULT get_CurrentPosition(REFTIME* position) = 0;
  virtual HRESULT get_StopTime(REFTIME* stop) = 0;
  virtual HRESULT put_StopTime(REFTIME stop) = 0;
  virtual HRESULT get_PrerollTime(REFTIME* preroll) = 0;
  virtual HRESULT put_PrerollTime(REFTIME preroll) = 0;
  virtual HRESULT put_Rate(double rate) = 0;
  virtual HRESULT get_Rate(double* rate) = 0;
  virtual HRESULT CanSeekForward(LONG* can) = 0;
  virtual HRESULT CanSeekBackward(LONG* can) = 0;
};
DEFINE_INTERFACE_ID(IMediaPosition, "56A868B2-0AD4-11CE-B03A-0020AF0BA770")

enum QualityMessageType { Famine, Flood };

struct Quality {
  QualityMessageType Type;
  // In thousandths of the current rate, so 1000 asks for no change and 500 for half the data.
  LONG Proportion;
  REFERENCE_TIME Late;
  REFERENCE_TIME TimeStamp;
};

struct IQualityControl : IUnknown {
  virtual HRESULT Notify(IBaseFilter* sender, Quality quality) = 0;
  virtual HRESULT SetSink(IQualityControl* sink) = 0;
};
DEFINE_INTERFACE_ID(IQualityControl, "56A868A5-0AD4-11CE-B03A-0020AF0BA770")

inline constexpr ULONG AM_FILTER_MISC_FLAGS_IS_RENDERER = 1;

struct IAMFilterMiscFlags : IUnknown {
  // Returns the flags themselves and no HRESULT, so 0 means that no flag is set and is not a
  // success code.
  virtual ULONG GetMiscFlags() = 0;
};
DEFINE_INTERFACE_ID(IAMFilterMiscFlags, "2DD74950-A890-11D1-ABE8-00A0C905F375")
