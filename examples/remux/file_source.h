#pragma once

#include <thread>
#include <vector>

#include "remux/track_pin.h"

// A source filter with a pin for each track that it is given. One thread serves them all in the
// order of time, so that the multiplexer has little to queue. It plays its tracks once.
class FileSource final : public CBaseFilter {
 public:
  // Once `endEarly` is set the streams end, just as they do behind their last samples.
  explicit FileSource(const std::atomic<bool>* endEarly)
      : CBaseFilter(nullptr, GUID_NULL), m_endEarly(endEarly) {}

  IPin* AddTrack(const ComPtr<InputFile>& file, trakBox* track, PinFormat format);

  const std::vector<std::unique_ptr<TrackPin>>& Pins() const { return m_pins; }
  int GetPinCount() override { return static_cast<int>(m_pins.size()); }
  CBasePin* GetPin(int index) override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP Stop() override;

  // Of the longest track, and how much of that has been sent.
  REFERENCE_TIME Duration() const;
  REFERENCE_TIME Position() const { return m_position.load(std::memory_order_relaxed); }

  // These are for after Stop. The last throws Failure if an input could not be read.
  bool EndedEarly() const { return m_endedEarly; }
  HRESULT Result() const { return m_result; }
  void CheckInputs() const;

 private:
  void MoveTracksTogether();
  HRESULT Stream();
  HRESULT AdvanceOrEnd(TrackPin* pin);

  const std::atomic<bool>* const m_endEarly;
  std::vector<std::unique_ptr<TrackPin>> m_pins;
  std::vector<TrackPin*> m_playing;
  std::atomic<REFERENCE_TIME> m_position = 0;
  bool m_endedEarly = false;
  HRESULT m_result = S_OK;
  std::thread m_thread;
};
