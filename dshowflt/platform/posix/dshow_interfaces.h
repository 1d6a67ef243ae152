// The DirectShow interfaces between filters, pins, allocators and the graph.
#pragma once

#include "platform/posix/automation.h"
#include "platform/posix/formats.h"

// Declares the contracts by which filters pass media to each other under the control of a graph. A
// graph takes filters in, joins output pins to input pins and then moves the filters through
// paused to running. While they stream, an upstream pin gets an IMediaSample from the agreed
// IMemAllocator, fills it and hands it to the IMemInputPin downstream; a parser may instead pull
// bytes through IAsyncReader. End of stream and flushes travel through IPin, and notices reach the
// graph through IMediaEventSink. Some names are declared ahead because pins, filters and graphs
// refer to each other.
struct IBaseFilter;
struct IFilterGraph;
struct IPin;

enum PIN_DIRECTION { PINDIR_INPUT, PINDIR_OUTPUT };
// FilterGraph starts in the first state and passes through State_Paused on the way between the
// other two.
enum FILTER_STATE { State_Stopped, State_Paused, State_Running };

// Includes the terminator, so a name has at most 127 characters.
inline constexpr int MAX_PIN_NAME = 128;
inline constexpr int MAX_FILTER_NAME = 128;

inline constexpr LONG EC_COMPLETE = 1;
inline constexpr LONG EC_USERABORT = 2;
inline constexpr LONG EC_ERRORABORT = 3;

struct PIN_INFO {
  // Carries a reference, which whoever asked for the information has to release.
  IBaseFilter* pFilter;
  PIN_DIRECTION dir;
  WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
  WCHAR achName[MAX_FILTER_NAME];
  // Carries a reference when it is not null. HasName wraps it in a Reference for this reason, or
  // each lookup by name would leak one on the graph.
  IFilterGraph* pGraph;
};

struct ALLOCATOR_PROPERTIES {
  // cbBuffer does not include the cbPrefix bytes that lie ahead of each buffer.
  LONG cBuffers, cbBuffer, cbAlign, cbPrefix;
};

struct IEnumMediaTypes : IUnknown {
  // Returns S_FALSE when fewer than count items were left, with the number delivered in fetched.
  // Each media type is a copy that the caller frees.
  virtual HRESULT Next(ULONG count, AM_MEDIA_TYPE** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMediaTypes** copy) = 0;
};
DEFINE_INTERFACE_ID(IEnumMediaTypes, "89C31040-846B-11CE-97D3-00AA0055595A")

struct IEnumPins : IUnknown {
  virtual HRESULT Next(ULONG count, IPin** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumPins** copy) = 0;
};
DEFINE_INTERFACE_ID(IEnumPins, "56A86892-0AD4-11CE-B03A-0020AF0BA770")

struct IEnumFilters : IUnknown {
  virtual HRESULT Next(ULONG count, IBaseFilter** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFilters** copy) = 0;
};
DEFINE_INTERFACE_ID(IEnumFilters, "56A86893-0AD4-11CE-B03A-0020AF0BA770")

struct IPin : IUnknown {
  // Called on the output pin, which settles the type and then calls ReceiveConnection on the
  // receiver. A null type leaves the choice to the two pins.
  virtual HRESULT Connect(IPin* receiver, const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
  // Clears this end only. The peer needs a call of its own, which Separate makes for the graph.
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT ConnectedTo(IPin** peer) = 0;
  virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
  virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
  virtual HRESULT QueryId(LPWSTR* id) = 0;
  virtual HRESULT QueryAccept(const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT EnumMediaTypes(IEnumMediaTypes** types) = 0;
  virtual HRESULT QueryInternalConnections(IPin** pins, ULONG* count) = 0;
  virtual HRESULT EndOfStream() = 0;
  // Between BeginFlush and EndFlush a pin refuses samples, which frees a streaming thread that is
  // blocked in delivery.
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};
DEFINE_INTERFACE_ID(IPin, "56A86891-0AD4-11CE-B03A-0020AF0BA770")

using HEVENT = DWORD_PTR;
using HSEMAPHORE = DWORD_PTR;

struct IReferenceClock : IUnknown {
  virtual HRESULT GetTime(REFERENCE_TIME* time) = 0;
  virtual HRESULT AdviseTime(REFERENCE_TIME base, REFERENCE_TIME offset, HEVENT event,
                             DWORD_PTR* cookie) = 0;
  virtual HRESULT AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE semaphore,
                                 DWORD_PTR* cookie) = 0;
  virtual HRESULT Unadvise(DWORD_PTR cookie) = 0;
};
DEFINE_INTERFACE_ID(IReferenceClock, "56A86897-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaFilter : IPersist {
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  // The start is the clock time at which stream time zero falls. The graph here passes 0, as it
  // sets no clock.
  virtual HRESULT Run(REFERENCE_TIME start) = 0;
  virtual HRESULT GetState(DWORD timeout, FILTER_STATE* state) = 0;
  virtual HRESULT SetSyncSource(IReferenceClock* clock) = 0;
  virtual HRESULT GetSyncSource(IReferenceClock** clock) = 0;
};
DEFINE_INTERFACE_ID(IMediaFilter, "56A86899-0AD4-11CE-B03A-0020AF0BA770")

struct IBaseFilter : IMediaFilter {
  virtual HRESULT EnumPins(IEnumPins** pins) = 0;
  virtual HRESULT FindPin(LPCWSTR id, IPin** pin) = 0;
  virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
  // A null graph tells the filter that it has left. A filter keeps the graph pointer without a
  // reference, since the graph holds one on the filter and the two would otherwise keep each other
  // alive.
  virtual HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) = 0;
  virtual HRESULT QueryVendorInfo(LPWSTR* vendor) = 0;
};
DEFINE_INTERFACE_ID(IBaseFilter, "56A86895-0AD4-11CE-B03A-0020AF0BA770")

struct IFilterGraph : IUnknown {
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
  virtual HRESULT EnumFilters(IEnumFilters** filters) = 0;
  virtual HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) = 0;
  virtual HRESULT ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT Reconnect(IPin* pin) = 0;
  virtual HRESULT Disconnect(IPin* pin) = 0;
  virtual HRESULT SetDefaultSyncSource() = 0;
};
DEFINE_INTERFACE_ID(IFilterGraph, "56A8689F-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaEventSink : IUnknown {
  virtual HRESULT Notify(LONG code, LONG_PTR first, LONG_PTR second) = 0;
};
DEFINE_INTERFACE_ID(IMediaEventSink, "56A868A2-0AD4-11CE-B03A-0020AF0BA770")

struct IMediaSample : IUnknown {
  virtual HRESULT GetPointer(BYTE** buffer) = 0;
  virtual LONG GetSize() = 0;
  virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
  virtual HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
  virtual HRESULT IsSyncPoint() = 0;
  virtual HRESULT SetSyncPoint(BOOL syncPoint) = 0;
  virtual HRESULT IsPreroll() = 0;
  virtual HRESULT SetPreroll(BOOL preroll) = 0;
  virtual LONG GetActualDataLength() = 0;
  virtual HRESULT SetActualDataLength(LONG length) = 0;
  virtual HRESULT GetMediaType(AM_MEDIA_TYPE** type) = 0;
  virtual HRESULT SetMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT IsDiscontinuity() = 0;
  virtual HRESULT SetDiscontinuity(BOOL discontinuity) = 0;
  virtual HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop) = 0;
  virtual HRESULT SetMediaTime(LONGLONG* start, LONGLONG* stop) = 0;
};
DEFINE_INTERFACE_ID(IMediaSample, "56A8689A-0AD4-11CE-B03A-0020AF0BA770")

struct IMemAllocator : IUnknown {
  // Has to come before Commit, because buffers in use cannot be resized.
  virtual HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
  virtual HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) = 0;
  virtual HRESULT Commit() = 0;
  virtual HRESULT Decommit() = 0;
  // May block until a sample is released, so Decommit has to wake it, or stopping would hang.
  virtual HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                            DWORD flags) = 0;
  virtual HRESULT ReleaseBuffer(IMediaSample* sample) = 0;
};
DEFINE_INTERFACE_ID(IMemAllocator, "56A8689C-0AD4-11CE-B03A-0020AF0BA770")

struct IMemInputPin : IUnknown {
  virtual HRESULT GetAllocator(IMemAllocator** allocator) = 0;
  virtual HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) = 0;
  virtual HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) = 0;
  // A receiver that keeps the sample after returning has to take its own reference.
  virtual HRESULT Receive(IMediaSample* sample) = 0;
  virtual HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) = 0;
  virtual HRESULT ReceiveCanBlock() = 0;
};
DEFINE_INTERFACE_ID(IMemInputPin, "56A8689D-0AD4-11CE-B03A-0020AF0BA770")

struct IAsyncReader : IUnknown {
  virtual HRESULT RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                                   IMemAllocator** actual) = 0;
  virtual HRESULT Request(IMediaSample* sample, DWORD_PTR user) = 0;
  virtual HRESULT WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) = 0;
  virtual HRESULT SyncReadAligned(IMediaSample* sample) = 0;
  virtual HRESULT SyncRead(LONGLONG position, LONG length, BYTE* buffer) = 0;
  virtual HRESULT Length(LONGLONG* total, LONGLONG* available) = 0;
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
};
DEFINE_INTERFACE_ID(IAsyncReader, "56A868AA-0AD4-11CE-B03A-0020AF0BA770")

struct IFileSourceFilter : IUnknown {
  virtual HRESULT Load(LPCWSTR fileName, const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) = 0;
};
DEFINE_INTERFACE_ID(IFileSourceFilter, "56A868A6-0AD4-11CE-B03A-0020AF0BA770")
