// The VORN ISO Multiplexer: the filter that applications create.
//
// A sample goes from its pin through ReceiveSample into a queue. The scheduler hands it back to
// OnDeq in the order of the file, where the movie records it and the writer sends its bytes on.
// When every input has ended, DeliverEndOfStream completes the movie and lays out the file.
#pragma once

#include <atomic>
#include <memory>

#include "baseclasses/persist_stream.h"
#include "basemux/base_mux.h"
#include "common/media/picture_type.h"
#include "isomux/automation/common_control.h"
#include "isomux/marker_list.h"
#include "isomux/service_provider2.h"
#include "isomux/subtitle_callback.h"

class CFileWriter;
class CMovie;
class CMuxTrack;

// Below HKEY_CURRENT_USER.
inline constexpr char kSettingsKey[] =
    "SOFTWARE\\VORN Technologies, Inc.\\DShow\\Filters\\VKIsoMux";

// The stored settings as one block. A smaller size means an older block that ends sooner.
struct SettingsRecord {
  uint32_t size;
  uint32_t outputType;
  uint32_t outputFlags;
};

class CMux final : public CBaseMux,
                   public ISpecifyPropertyPages,
                   public CPersistStream,
                   public CFilterDispatchImpl<IVKIsoMux>,
                   public CKWAVCmnImp,
                   public IServiceProvider,
                   public IServiceProvider2 {
 public:
  // mux.cpp: the object and its smaller faces.

  // Answers an object without references, or null and a failure.
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);
  CMux(IUnknown* outer, HRESULT* result, int64_t memoryLimit = kSampleMemoryLimit);
  ~CMux() override;

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP GetClassID(CLSID* clsid) override { return CBaseMux::GetClassID(clsid); }
  STDMETHODIMP GetPages(CAUUID* pages) override;

  // The only service is the subtitle control.
  STDMETHODIMP QueryService(REFGUID service, REFIID riid, void** object) override;
  STDMETHODIMP GetService(IServiceRequest* request, VARIANT* service) override;
  STDMETHODIMP Slot3(void*) override { return E_NOTIMPL; }
  STDMETHODIMP Slot4(void*, void*, void*) override { return E_NOTIMPL; }
  STDMETHODIMP Slot5(void*, void*, void*, void*, void*) override { return E_NOTIMPL; }
  STDMETHODIMP Slot6(void*, void*, void*, void*, void*, void*, void*, void*) override {
    return E_NOTIMPL;
  }

  // Callers of IVKMCommon know this filter by these answers.
  STDMETHODIMP get_InputPinsCount(LONG*) override { return E_POINTER; }
  STDMETHODIMP get_OutputPinsCount(LONG*) override { return E_POINTER; }
  STDMETHODIMP get_InputPinName(LONG, BSTR*) override { return E_POINTER; }
  STDMETHODIMP get_OutputPinName(LONG, BSTR*) override { return E_POINTER; }
  STDMETHODIMP get_IsVORNInputPinConnected(LONG, VARIANT_BOOL*) override { return E_POINTER; }
  STDMETHODIMP get_IsVORNOutputPinConnected(LONG, VARIANT_BOOL*) override { return E_POINTER; }
  STDMETHODIMP get_InputPinStreamType(LONG, LONG*) override { return E_POINTER; }
  STDMETHODIMP get_OutputPinStreamType(LONG, LONG*) override { return E_POINTER; }

  HRESULT CheckMediaType(int index, const AM_MEDIA_TYPE& type) override;
  HRESULT GetMediaType(int index, int position, CMediaType* type) override;

  // mux_settings.cpp: what applications set, and its storage. Any thread, any time.

  STDMETHODIMP get_Title(BSTR* title) override;
  STDMETHODIMP put_Title(BSTR title) override;
  STDMETHODIMP get_OutputType(LONG* type) override;
  STDMETHODIMP put_OutputType(LONG type) override;
  STDMETHODIMP get_OutputFlags(LONG* flags) override;
  STDMETHODIMP put_OutputFlags(LONG flags) override;
  STDMETHODIMP ResetToDefaultsEx(IsoMux_APILEVEL level) override;
  STDMETHODIMP AddMarker(BSTR marker, double time, LONG flags) override;
  STDMETHODIMP RemoveMarkers() override;

  // Loaded values are not checked: a type out of range counts as MP4, and only bit 0 of the flags.
  HRESULT Serialize(CQXArchive* archive) override;
  SettingsRecord GetSettingsRecord() const;
  HRESULT SetSettingsBlock(const SettingsRecord& block);
  DWORD GetSoftwareVersion() override { return 530; }
  HRESULT WriteToStream(IStream* stream) override;
  HRESULT ReadFromStream(IStream* stream) override;

  // mux_start.cpp: a file begins and is let go.

  HRESULT StartStreaming() override;
  HRESULT StopStreaming() override;

  // mux_intake.cpp: the road of a sample.

  HRESULT ReceiveSample(int index, IMediaSample* sample) override;
  // Keeps audio from starting the file before there is a picture.
  bool HoldQueue(CBaseMuxSampleQueue* queue) override;
  HRESULT BeginChunk() override;
  HRESULT OnDeq(CBaseMuxSampleQueueParent* input, CBaseMuxSampleQueueNode* node) override;
  // What intake finds and makes of one sample of an input pin, on its own: Unknown, and the
  // sample's own bytes, where the input has no track that needs them. A subtitle keeps no place on
  // its track's timeline. `out` lasts until the next call for the same input.
  PictureType GetSamplePictureType(int index, IMediaSample* sample);
  HRESULT ConvertSample(int index, IMediaSample* sample, ByteView* out);

  // mux_finish.cpp: the end of the stream.

  HRESULT DeliverEndOfStream() override;

 private:
  // Tells the graph of a failure, and answers it.
  HRESULT Abort(HRESULT failure) { return OnError(SetAbortError(failure)); }

  // The title set by the application, or else the source's. Throws std::bad_alloc.
  WideString GetDefaultTitle() const;

  HRESULT BeginFile();
  HRESULT BuildMovie();
  HRESULT ReleaseWriter();

  HRESULT TakeSample(CBaseMuxInputPin& pin, IMediaSample* sample);
  // Null unless the input pin of that index is connected and has a track.
  CMuxTrack* ConnectedTrack(int index) const;
  const CBaseMuxInputPin* FirstVideoPin() const;

  HRESULT QueueLastTexts();
  HRESULT WriteRemainingSamples();
  HRESULT WriteMarkers(REFERENCE_TIME end);
  HRESULT WriteMarkerNode(REFERENCE_TIME time, REFERENCE_TIME end, ByteView sample);

  mutable CCritSec m_titleLock;
  Bstr m_title;
  std::atomic<LONG> m_outputType = IsoMux_OutputType_Default;
  std::atomic<LONG> m_outputFlags = IsoMux_OutputFlags_Default;
  CMarkerList m_markers;
  CMuxSubtitleCallback m_subtitles{this, &m_altInputs};

  // From the start of streaming to its stop, under the streaming lock.
  std::unique_ptr<CFileWriter> m_writer;
  std::unique_ptr<CMovie> m_movie;
};
