// What every filter shares: its state, its place in a graph, its pins and its error reports.
//
// The filter lock serialises state changes and connections. Nothing that only asks a filter or a
// pin about itself takes it, so a streaming thread may ask while Stop waits for that thread.
#pragma once

#include <atomic>

#include "baseclasses/pending_error.h"
#include "baseclasses/unknown.h"
#include "common/crit_sec.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter {
 public:
  CBaseFilter(IUnknown* outer, REFCLSID clsid) : CUnknown(outer), m_clsid(clsid) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

  STDMETHODIMP GetClassID(CLSID* clsid) override;

  // Enters Stopped, then makes every connected pin inactive; answers the first failure among them.
  STDMETHODIMP Stop() override;
  // From Stopped, makes every connected pin active first. If one fails, none stays active.
  STDMETHODIMP Pause() override;
  // From Stopped, goes through Pause.
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* /*vendor*/) override { return E_NOTIMPL; }

  virtual int GetPinCount() = 0;
  // Not counted. Null for an index out of range, or when the pin cannot be created.
  virtual CBasePin* GetPin(int index) = 0;

  // A new version tells enumerators that the set of pins has changed.
  LONG GetPinVersion() const { return m_pinVersion; }
  void IncrementPinVersion() { ++m_pinVersion; }

  CCritSec* FilterLock() { return &m_filterLock; }
  FILTER_STATE State() const { return m_state; }
  bool IsStopped() const { return m_state == State_Stopped; }

  // Not counted; null outside a graph.
  IFilterGraph* GetFilterGraph() const { return Membership().graph; }
  // E_NOTIMPL when no graph listens.
  HRESULT NotifyEvent(LONG code, LONG_PTR first, LONG_PTR second);

  // A streaming call that fails with hr answers OnError(SetError(hr)) to pass it back, or
  // OnError(SetAbortError(hr)) to also tell the graph, once. Either way the answer is hr.
  virtual HRESULT SetError(HRESULT hr) { return m_pendingError.RecordForReturn(hr); }
  virtual HRESULT SetAbortError(HRESULT hr) { return m_pendingError.RecordForReport(hr); }
  virtual HRESULT OnError(HRESULT hr);
  // Sends EC_ERRORABORT unless notification is switched off, and answers hr.
  virtual HRESULT NotifyGraphOfError(HRESULT hr);
  void ClearErrors() { m_pendingError = {}; }
  BOOL EnableErrorNotification(BOOL enable) { return m_notifiesErrors = enable; }

 protected:
  // Under the filter lock. Touches no pin.
  void SetState(FILTER_STATE state) { m_state = state; }

 private:
  // The graph owns its filters, so they hold no reference to it.
  struct GraphMembership {
    IFilterGraph* graph = nullptr;
    IMediaEventSink* events = nullptr;
    WCHAR name[MAX_FILTER_NAME] = {};
  };

  GraphMembership Membership() const;
  HRESULT ActivatePins();
  HRESULT DeactivatePins(int count);

  const CLSID m_clsid;
  CCritSec m_filterLock;
  std::atomic<FILTER_STATE> m_state = State_Stopped;
  std::atomic<LONG> m_pinVersion = 0;

  mutable CCritSec m_graphLock;  // guards the next two; no other lock is taken inside it
  GraphMembership m_membership;
  ComPtr<IReferenceClock> m_clock;

  PendingError m_pendingError;
  std::atomic<BOOL> m_notifiesErrors = TRUE;
};
