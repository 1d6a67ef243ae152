/*
 * Takes text streams from the subtitle control and feeds them to the mux as inputs. Streams move
 * between three lists: active ones have a place in the current file or the next, waiting ones came
 * while a file was open, and removed ones still have samples to be written. BeginFile, EndText and
 * EndFile set the phase that decides where a stream goes and whether text is taken. Calls from the
 * control are matched to a stream by its id and address together.
 */
#include "isomux/subtitle_callback.h"

#include <algorithm>

#include "basemux/base_mux.h"
#include "common/media_guids.h"
#include "isomux/mux_track.h"

namespace {

LONGLONG StreamValue(const CBaseMuxAltInput* input) { return reinterpret_cast<intptr_t>(input); }

}  // namespace

void CMuxSubtitleCallback::AttachControl() {
  if (SUCCEEDED(m_control.CreateInstance(CLSID_VKMuxSubtitleControl))) m_control->SetCallback(this);
}

void CMuxSubtitleCallback::DetachControl() {
  // The control holds a pointer that no reference count protects, and may outlive our reference to
  // it, so the pointer is withdrawn first.
  if (m_control) m_control->SetCallback(nullptr);
  m_control.Reset();
}

void CMuxSubtitleCallback::BeginFile() {
  // The caller's streaming lock is not enough, since ReceiveSubtitleSample reads the phase under
  // this lock alone.
  const CAutoLock lock(&m_lock);
  m_phase = Phase::TakingText;
}

void CMuxSubtitleCallback::EndText() {
  const CAutoLock lock(&m_lock);
  // Once this lock is obtained, no text is halfway into a queue, and later ones are refused.
  m_phase = Phase::Finishing;
}

void CMuxSubtitleCallback::EndFile() {
  const CAutoLock lock(&m_lock);
  m_phase = Phase::NoFile;
  m_removed.clear();
  // Streams that waited during this file get their track in the next one.
  m_active.splice(m_active.end(), m_waiting);
}

STDMETHODIMP CMuxSubtitleCallback::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  const bool offered = riid == IID_IVKMuxSubtitleControlCallback || riid == IID_IUnknown;
  *object = offered ? this : nullptr;
  return offered ? S_OK : E_NOINTERFACE;
}

bool CMuxSubtitleCallback::StreamKey::operator()(
    const std::unique_ptr<CBaseMuxAltInput>& input) const {
  // An address can be used again after a stream is freed. If stream 7 is gone and stream 8 now
  // lies at its address, an old key for 7 still fails on the id.
  return StreamValue(input.get()) == value && input->GetValue() == id;
}

CMuxSubtitleCallback::StreamKey CMuxSubtitleCallback::KeyOf(DWORD streamId) const {
  // The value starts as 0, which is no stream's address, so an id for which the control supplies
  // nothing matches no stream.
  StreamKey key{streamId, 0};
  m_control->GetStreamValue(streamId, &key.value);
  return key;
}

STDMETHODIMP CMuxSubtitleCallback::OnSample(DWORD streamId, REFERENCE_TIME start,
                                            REFERENCE_TIME stop, const BYTE* text, DWORD length) {
  if (!text && length > 0) return E_POINTER;
  const HRESULT hr = ReceiveSubtitleSample(KeyOf(streamId), start, stop, {text, length});
  // A text that belongs in the file is missing from it, and the control has nobody to tell.
  const bool isRefusal = hr == E_POINTER || hr == VFW_E_WRONG_STATE || hr == E_INVALIDARG;
  // Refusals concern the caller alone and go straight back. For other failures the caller gets
  // what NotifyGraphOfError answers.
  return FAILED(hr) && !isRefusal ? m_mux->NotifyGraphOfError(hr) : hr;
}

STDMETHODIMP CMuxSubtitleCallback::OnEndOfStream(DWORD streamId) {
  return EndSubtitleStream(KeyOf(streamId));
}

STDMETHODIMP CMuxSubtitleCallback::OnAddStream(const AM_MEDIA_TYPE* type, DWORD streamId) {
  return type ? AddSubtitleStream(*type, streamId) : E_POINTER;
}

STDMETHODIMP CMuxSubtitleCallback::OnRemoveAllStreams() {
  RemoveAllSubtitleStreams();
  return S_OK;
}

STDMETHODIMP CMuxSubtitleCallback::OnRemoveStream(DWORD streamId) {
  return RemoveSubtitleStream(KeyOf(streamId));
}

HRESULT CMuxSubtitleCallback::ReceiveSubtitleSample(StreamKey key, REFERENCE_TIME start,
                                                    REFERENCE_TIME stop, ByteView text) {
  const CAutoLock lock(&m_lock);
  const auto found = std::ranges::find_if(m_active, key);
  if (found == m_active.end()) {
    // A waiting stream is known but has no track yet. A removed one is not searched for and counts
    // as unknown.
    return std::ranges::any_of(m_waiting, key) ? VFW_E_WRONG_STATE : E_POINTER;
  }
  if (m_phase != Phase::TakingText) return VFW_E_WRONG_STATE;

  CBaseMuxSampleQueue& queue = (*found)->Queue();
  ByteView sample;
  // Fills the time before this text first. If the last text ended at 4 s and this one runs from 5
  // s to 7 s, an empty sample for 4 to 5 s is queued here and the text follows below. The view
  // lasts until the next call, so the lock must cover both steps.
  RETURN_IF_FAILED(CMuxTrack::Of(**found)->Subtitles().LeadUpTo(queue, start, stop, text, &sample));
  const auto size = static_cast<uint32_t>(sample.size());
  RETURN_IF_FAILED(
      queue.AddSampleData(sample, start, stop, kNodeSyncPoint | kNodeTimeValid, size, size, 0));
  return S_OK;
}

HRESULT CMuxSubtitleCallback::EndSubtitleStream(StreamKey key) {
  // The lists change under both locks, so holding this one is enough to search them.
  const CAutoLock streaming(m_mux->StreamingLock());
  const auto found = std::ranges::find_if(m_active, key);
  if (found != m_active.end()) return (*found)->EndOfStream();
  // A waiting stream has no track to end in the current file, so there is nothing to do.
  return std::ranges::any_of(m_waiting, key) ? S_OK : E_POINTER;
}

HRESULT CMuxSubtitleCallback::AddSubtitleStream(const AM_MEDIA_TYPE& type, DWORD streamId) {
  if (type.majortype != MEDIATYPE_Subtitle || type.subtype != MEDIASUBTYPE_UTF8 ||
      type.formattype != FORMAT_SubtitleInfo) {
    return VFW_E_INVALIDMEDIATYPE;
  }
  InputList added;
  // The list node is allocated here, before any lock. Splicing it in later allocates nothing and
  // so cannot fail.
  RETURN_IF_FAILED(
      CatchOutOfMemory([&] { added.push_back(std::make_unique<CMuxSubtitleTrack>(m_mux)); }));
  RETURN_IF_FAILED(added.front()->SetMediaType(type));
  added.front()->SetValue(streamId);
  // Told before our own lock is taken, and only after the type was accepted, so the control never
  // receives the address of a rejected stream.
  m_control->SetStreamValue(streamId, StreamValue(added.front().get()));

  const CAutoLock streaming(m_mux->StreamingLock());
  const CAutoLock lock(&m_lock);
  // An open file has its tracks fixed, even while it is finishing, so the stream waits until
  // EndFile.
  InputList& list = m_phase == Phase::NoFile ? m_active : m_waiting;
  list.splice(list.end(), added);
  return S_OK;
}

// Answers how many there were.
template <class Predicate>
size_t CMuxSubtitleCallback::RemoveStreams(Predicate matches) {
  const CAutoLock lock(&m_lock);
  // Waiting streams have no track and can be destroyed at once.
  size_t count = m_waiting.remove_if(matches);
  for (auto next = m_active.begin(); next != m_active.end();) {
    // The iterator moves on before the splice, after which the old position belongs to the other
    // list.
    const auto stream = next++;
    if (!matches(*stream)) continue;
    m_removed.splice(m_removed.end(), m_active, stream);
    ++count;
  }
  // Without an open file, nobody needs the queued samples any more.
  if (m_phase == Phase::NoFile) m_removed.clear();
  return count;
}

void CMuxSubtitleCallback::RemoveAllSubtitleStreams() {
  const CAutoLock streaming(m_mux->StreamingLock());
  // The file may have been waiting for nothing else. Its failure goes to the graph.
  if (RemoveStreams([](const auto&) { return true; }) > 0) m_mux->CheckEndOfStream();
}

HRESULT CMuxSubtitleCallback::RemoveSubtitleStream(StreamKey key) {
  const CAutoLock streaming(m_mux->StreamingLock());
  if (RemoveStreams(key) == 0) return E_POINTER;
  // The removed stream may have been the last one still running. RemoveStreams has released the
  // inner lock by now, while the streaming lock is still held.
  m_mux->CheckEndOfStream();
  return S_OK;
}
