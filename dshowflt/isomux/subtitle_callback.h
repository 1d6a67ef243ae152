// The filter's side of the subtitle control: its streams as inputs that are not pins.
//
// The tracks of a file are fixed when it is started. A stream that is added later waits for the
// next file, and one that is removed stays out of sight until its track is finished.
//
// Changes to the streams take the streaming lock and then this object's own. A text takes only the
// latter, and so never waits for a sample being written; in low-memory mode, though, its bytes go
// to the spill file like any other's. The control is never called with that lock held.
#pragma once

#include <list>
#include <memory>

#include "basemux/mux_input.h"
#include "common/com_ptr.h"
#include "common/crit_sec.h"
#include "isomux/subtitle_control.h"

class CMuxSubtitleTrack final : public CBaseMuxAltInput {
 public:
  using CBaseMuxAltInput::CBaseMuxAltInput;
};

// Lives as long as its filter, and so counts no references.
class CMuxSubtitleCallback final : public IVKMuxSubtitleControlCallback {
 public:
  using InputList = std::list<std::unique_ptr<CBaseMuxAltInput>>;

  // `inputs` is the filter's list of inputs that are not pins.
  CMuxSubtitleCallback(CBaseMux* mux, InputList* inputs) : m_mux(mux), m_active(*inputs) {}

  // Creates the control, if it is installed, and gives it this callback.
  void AttachControl();
  void DetachControl();
  // Null when it is not installed.
  IVKMuxSubtitleControl* Control() const { return m_control.Get(); }

  // The course of a file, under the streaming lock. Text is taken between the first two, during
  // which every stream of the filter's list has a track.
  void BeginFile();
  void EndText();
  // The streams that were removed since BeginFile, with what they still have queued.
  const InputList& RemovedStreams() const { return m_removed; }
  void EndFile();

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 0; }

  // E_POINTER for an unknown stream. Text for a stream that has no track is VFW_E_WRONG_STATE.
  // A text that is lost for want of memory or disk is also reported to the graph.
  STDMETHODIMP OnSample(DWORD streamId, REFERENCE_TIME start, REFERENCE_TIME stop, const BYTE* text,
                        DWORD length) override;
  STDMETHODIMP OnEndOfStream(DWORD streamId) override;
  STDMETHODIMP OnAddStream(const AM_MEDIA_TYPE* type, DWORD streamId) override;
  STDMETHODIMP OnRemoveAllStreams() override;
  STDMETHODIMP OnRemoveStream(DWORD streamId) override;

 private:
  // A stream as the control remembers it. The value may be stale, so it is compared, never
  // followed.
  struct StreamKey {
    DWORD id;
    LONGLONG value;
    bool operator()(const std::unique_ptr<CBaseMuxAltInput>& input) const;
  };

  StreamKey KeyOf(DWORD streamId) const;

  // The work behind the callback's methods, once their arguments are checked.
  HRESULT AddSubtitleStream(const AM_MEDIA_TYPE& type, DWORD streamId);
  HRESULT ReceiveSubtitleSample(StreamKey key, REFERENCE_TIME start, REFERENCE_TIME stop,
                                ByteView text);
  HRESULT EndSubtitleStream(StreamKey key);
  HRESULT RemoveSubtitleStream(StreamKey key);
  void RemoveAllSubtitleStreams();
  template <class Predicate>
  size_t RemoveStreams(Predicate matches);

  CBaseMux* const m_mux;
  ComPtr<IVKMuxSubtitleControl> m_control;

  CCritSec m_lock;
  InputList& m_active;
  InputList m_waiting;
  InputList m_removed;
  enum class Phase { NoFile, TakingText, Finishing } m_phase = Phase::NoFile;
};
