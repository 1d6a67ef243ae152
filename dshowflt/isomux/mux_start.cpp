// CMux: a file begins and is let go.

#include "isomux/file_writer.h"
#include "isomux/movie.h"
#include "isomux/mux.h"

HRESULT CMux::StartStreaming() {
  const HRESULT hr = BeginFile();
  if (FAILED(hr)) ReleaseWriter();
  return hr;
}

HRESULT CMux::BeginFile() {
  CBaseMuxOutputPin* output = GetOutputPin(0);
  if (!output) return E_OUTOFMEMORY;
  m_writer = TryMakeUnique<CFileWriter>(output, m_outputFlags & IsoMux_OutputFlags_FastSave);
  if (!m_writer) return E_OUTOFMEMORY;
  RETURN_IF_FAILED(m_writer->Open());
  RETURN_IF_FAILED(CatchOutOfMemory([this] { return BuildMovie(); }));

  // The control may send text before its Start has returned.
  m_subtitles.BeginFile();
  if (m_subtitles.Control()) RETURN_IF_FAILED(m_subtitles.Control()->Start());
  return S_OK;
}

HRESULT CMux::BuildMovie() {
  InputCodes codes;
  for (const CBaseMuxInputPin* pin : ConnectedInputPins()) codes.Include(pin->GetMediaType());
  m_movie = std::make_unique<CMovie>(ChooseFileStyle(m_outputType, codes), codes,
                                     m_writer->Layout() == FileLayout::FastSave);

  for (CBaseMuxInputPin* pin : ConnectedInputPins()) {
    RETURN_IF_FAILED(m_movie->AddTrack(*pin));
    CMuxTrack::Of(*pin)->SetRotation(pin->Rotation());
  }
  for (const auto& input : m_altInputs) RETURN_IF_FAILED(m_movie->AddTrack(*input));
  if (m_markers.GetCount() > 0) RETURN_IF_FAILED(m_movie->AddChapterTrack());
  return m_movie->WantsPspMetadata() ? m_movie->AddPspMetadata(GetDefaultTitle()) : S_OK;
}

HRESULT CMux::StopStreaming() {
  // Outside the streaming lock: the control may wait for a thread of its own that needs it.
  const HRESULT stopped = m_subtitles.Control() ? m_subtitles.Control()->Stop() : S_OK;
  const HRESULT released = ReleaseWriter();
  if (FAILED(released)) Abort(released);
  // A file that failed has left its spill file behind, perhaps on the very disk that is full.
  SampleStore().SetMemoryMode(/*lowMemory=*/false);
  return FAILED(stopped) ? stopped : S_OK;
}

// Answers the failure to commit the file.
HRESULT CMux::ReleaseWriter() {
  const CAutoLock lock(StreamingLock());
  m_subtitles.EndFile();
  ForEachActiveInput([](CBaseMuxSampleQueueParent& input) { input.SetUserObject(nullptr); });
  m_movie.reset();
  const std::unique_ptr<CFileWriter> writer = std::move(m_writer);
  return writer ? writer->Close() : S_OK;
}
