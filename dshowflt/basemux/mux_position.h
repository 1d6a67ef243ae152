// Seeking for a multiplexer: it goes upstream through one input pin, and the current position is
// that of the last sample which arrived there.
#pragma once

#include <optional>

#include "baseclasses/pos_pass_thru.h"
#include "common/crit_sec.h"

class CMuxPosPassThru final : public CPosPassThru {
 public:
  using CPosPassThru::CPosPassThru;

  // In the current time format if upstream can convert to it. E_FAIL while no time is known.
  HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop) override;

  // A sample without times changes nothing.
  void RegisterSample(IMediaSample* sample);
  // Moves a known position to where upstream stops.
  void RegisterEndOfStream();
  void ResetMediaTime() { SetTimes(std::nullopt); }

 private:
  struct Times {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
  };

  std::optional<Times> GetTimes();
  void SetTimes(std::optional<Times> times);

  CCritSec m_timesLock;  // never held while calling upstream
  std::optional<Times> m_times;
};
