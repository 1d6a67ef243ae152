// What input and output pins share: a name, a connection and its media type.
//
// A pin belongs to its filter, which creates and deletes it; a reference to the pin is a reference
// to the filter. Connections change only under the filter lock while the filter is stopped.
#pragma once

#include <atomic>

#include "baseclasses/base_filter.h"
#include "common/media/media_type.h"

class CBasePin : public CUnknown, public IPin, public IQualityControl {
 public:
  struct Segment {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = INT64_MAX;
    double rate = 1;
  };

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) NonDelegatingAddRef() override { return m_filter.AddRef(); }
  STDMETHODIMP_(ULONG) NonDelegatingRelease() override { return m_filter.Release(); }

  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** peer) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  // E_NOTIMPL, which says that every input feeds every output.
  STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
  // Keeps the segment and clears the run-time error. Nothing is passed on.
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // Quality messages go to the sink that a quality manager has set; without one, E_NOTIMPL.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
  STDMETHODIMP SetSink(IQualityControl* sink) override;

  // An attempt to connect calls the next four in order, and BreakConnect when any step fails.
  virtual HRESULT CheckConnect(IPin* peer);
  // Only S_OK accepts. Also called without the filter lock, for a change of type while streaming.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE& type);
  // The pin already counts as connected.
  virtual HRESULT CompleteConnect(IPin* /*peer*/) { return S_OK; }
  // Undoes those steps, however far they got. Also called by Disconnect.
  virtual HRESULT BreakConnect() { return S_OK; }

  // The types that the pin proposes, best first, from position 0 to VFW_S_NO_MORE_ITEMS.
  virtual HRESULT GetMediaType(int position, CMediaType* type);

  // Called on connected pins, under the filter lock, as the filter leaves and enters Stopped.
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive();

  CBaseFilter& Filter() const { return m_filter; }
  WideStringView Name() const { return m_name; }
  bool IsConnected() const { return m_peer != nullptr; }
  // Not counted.
  IPin* GetConnected() const { return m_peer; }
  // For the streaming threads and for holders of the filter lock.
  const CMediaType& CurrentMediaType() const { return m_mediaType; }
  Segment CurrentSegment() const;

  // While set, an input pin refuses samples. A flush, a stop or a new segment clears it.
  void SetRunTimeError(bool failed) { m_runTimeError = failed; }
  bool HasRunTimeError() const { return m_runTimeError; }

 protected:
  // The name is also the pin's identifier.
  CBasePin(CBaseFilter& filter, WideStringView name, PIN_DIRECTION direction);

  // The stages of connecting, under the filter lock.
  HRESULT CheckFreeToConnect() const;
  HRESULT BeginConnection(IPin* peer, const AM_MEDIA_TYPE& type);
  void AbandonConnection();

 private:
  CBaseFilter& m_filter;
  const PIN_DIRECTION m_direction;
  WCHAR m_name[MAX_PIN_NAME] = {};
  std::atomic<bool> m_runTimeError = false;
  std::atomic<IQualityControl*> m_qualitySink = nullptr;  // not counted, by that interface's rule

  mutable CCritSec m_connectionLock;  // guards changes to the rest; no lock is taken inside it
  ComPtr<IPin> m_peerReference;
  std::atomic<IPin*> m_peer = nullptr;  // the same, for readers that take no lock
  CMediaType m_mediaType;
  Segment m_segment;
};
