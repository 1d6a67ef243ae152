#pragma once

#include <optional>

#include "common/media/utf8_converter.h"

class CBaseMuxSampleQueue;

// Keeps the samples of one subtitle track end to end. A timed-text sample stays on the screen until
// the next one starts, so the time between two texts needs an empty sample of its own.
class CSubtitleTimeline {
 public:
  // Queues what has to come before a text, and answers the text's own sample for the caller to
  // queue; it lasts until the next call. A text without a start follows the last one at once, and
  // one without a stop stays until the next. E_INVALIDARG for a start that lies years ahead.
  HRESULT LeadUpTo(CBaseMuxSampleQueue& queue, std::optional<REFERENCE_TIME> start,
                   std::optional<REFERENCE_TIME> stop, ByteView text, ByteView* sample);
  // Once no text is to follow: queues what keeps the last one up until its stop. One without a
  // stop, or with one further off than any gap may be, ends with its own sample.
  HRESULT Finish(CBaseMuxSampleQueue& queue);
  // The text's sample alone, with no place on the timeline; it lasts until the next call.
  HRESULT ConvertText(ByteView text, ByteView* sample) { return m_textAlone.Convert(text, sample); }

 private:
  HRESULT FillUntil(CBaseMuxSampleQueue& queue, REFERENCE_TIME start);

  CUTF8Converter m_converter;
  // Apart from the timeline's own, whose last text may still have to be repeated.
  CUTF8Converter m_textAlone;
  // The text before, or at first the empty screen.
  ByteView m_lastSample;
  std::optional<REFERENCE_TIME> m_lastStart = 0;
  REFERENCE_TIME m_lastStop = 0;
};
