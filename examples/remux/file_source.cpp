#include "remux/file_source.h"

#include <algorithm>

#include "remux/failure.h"
#include "remux/utf8.h"

IPin* FileSource::AddTrack(const ComPtr<InputFile>& file, trakBox* track, PinFormat format) {
  const WideString name = FromUtf8("Track " + std::to_string(m_pins.size() + 1));
  m_pins.push_back(std::make_unique<TrackPin>(*this, name, file, track, std::move(format)));
  m_playing.push_back(m_pins.back().get());
  IncrementPinVersion();
  return m_pins.back().get();
}

CBasePin* FileSource::GetPin(int index) {
  return index >= 0 && index < GetPinCount() ? m_pins[index].get() : nullptr;
}

// Nothing downstream needs a sample before it runs, so streaming starts here and not at Pause.
STDMETHODIMP FileSource::Run(REFERENCE_TIME start) try {
  CAutoLock lock(FilterLock());
  RETURN_IF_FAILED(CBaseFilter::Run(start));
  if (m_thread.joinable()) return S_OK;
  MoveTracksTogether();
  m_thread = std::thread([this] {
    m_result = Stream();
    if (FAILED(m_result)) NotifyGraphOfError(m_result);
  });
  return S_OK;
} catch (const std::exception&) {
  return E_OUTOFMEMORY;
}

STDMETHODIMP FileSource::Stop() {
  CAutoLock lock(FilterLock());
  const HRESULT hr = CBaseFilter::Stop();  // which makes the next delivery fail
  if (m_thread.joinable()) m_thread.join();
  return hr;
}

REFERENCE_TIME FileSource::Duration() const {
  REFERENCE_TIME longest = 0;
  for (const auto& pin : m_pins) longest = std::max(longest, pin->Duration());
  return longest;
}

void FileSource::CheckInputs() const {
  for (const auto& pin : m_pins) Check(pin->ReadResult(), "cannot read " + pin->File().Name());
}

// Before the streaming thread starts, so that the application's thread may ask for the duration.
void FileSource::MoveTracksTogether() {
  // The earliest of the tracks starts at 0.
  std::optional<REFERENCE_TIME> origin;
  for (const auto& pin : m_pins) {
    if (const auto start = pin->EarliestStart()) origin = std::min(origin.value_or(*start), *start);
  }
  for (const auto& pin : m_pins) pin->SetOrigin(origin.value_or(0));
}

HRESULT FileSource::Stream() {
  for (const auto& pin : m_pins) RETURN_IF_FAILED(AdvanceOrEnd(pin.get()));
  while (!m_playing.empty()) {
    TrackPin* pin = std::ranges::min(m_playing, {}, &TrackPin::DueTime);
    // Every track gets its first sample, however early the end comes.
    m_endedEarly = pin->DueTime() > 0 && m_endEarly->load(std::memory_order_relaxed);
    if (m_endedEarly) break;
    // Pictures may be decoded before the movie starts.
    m_position.store(std::max<REFERENCE_TIME>(pin->DueTime(), 0), std::memory_order_relaxed);
    RETURN_IF_FAILED(pin->Send());
    RETURN_IF_FAILED(AdvanceOrEnd(pin));
  }
  if (!m_endedEarly) m_position = Duration();
  for (TrackPin* pin : m_playing) RETURN_IF_FAILED(pin->DeliverEndOfStream());
  return S_OK;
}

HRESULT FileSource::AdvanceOrEnd(TrackPin* pin) {
  const HRESULT hr = pin->Advance();
  if (hr != S_FALSE) return hr;
  std::erase(m_playing, pin);
  return pin->DeliverEndOfStream();
}
