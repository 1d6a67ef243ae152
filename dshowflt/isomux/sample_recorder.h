// Turns the samples of one track into the rows of its sample tables.
//
// A sample lasts until the next one starts, so its time row is written when that one arrives, and
// the rows of a chunk when the next chunk opens. Finish writes the last of both.
#pragma once

#include <optional>

#include "common/media/picture_type.h"
#include "isomux/boxes/offset_converter.h"
#include "isomux/boxes/sample_tables.h"

struct TrackSample {
  REFERENCE_TIME start = 0;
  // Counts only when no later start follows.
  REFERENCE_TIME duration = 0;
  uint32_t size = 0;
  bool isSyncPoint = true;
  PictureType pictureType = PictureType::Unknown;
};

// Which tables a track has beyond those that all have, and what they count.
struct TableOptions {
  uint32_t timescale = 0;
  bool compositionOffsets = false;
  // Without the table, every sample is a sync point.
  bool syncSamples = false;
  // Not 0 for PCM, where the tables count each frame as a sample of one tick.
  uint32_t pcmFrameSize = 0;
  // Whether a last sample without a duration gets that of the one before it. Readers leave out a
  // picture or sound that lasts no time.
  bool prolongLastSample = false;
  // A sample that the next one does not start after keeps its own duration, which makes the track
  // run late. Whether later samples are shortened to make up for that: a text takes seconds.
  bool catchUp = false;
};

class CSampleRecorder {
 public:
  // Adds the tables to the box; throws std::bad_alloc.
  CSampleRecorder(CSampleTableBox* tables, const TableOptions& options);

  // `offset` is where the sample lies within the media data. A failure leaves the sample out, and
  // the track can still go on or be finished with tables that agree.
  HRESULT Record(const TrackSample& sample, uint64_t offset, bool startsChunk);
  // Needs no memory.
  HRESULT Finish();
  // Where the media data lies within the file.
  void SetDataOffset(uint64_t offset) { m_chunkOffsets->SetBaseOffset(offset); }

  // None until a sample has been recorded.
  std::optional<REFERENCE_TIME> FirstStart() const { return m_firstStart; }

  // These hold after Finish. Ticks are those of the media's timescale.
  uint64_t DurationInTicks() const { return m_ticks; }
  uint64_t Duration() const;
  uint32_t FirstPresentationTick() const { return m_offsetConverter.GetSmallestCompositionTime(); }
  uint32_t MaxBitRate() const { return m_maxBitRate; }
  uint32_t AverageBitRate() const;

 private:
  bool IsPcm() const { return m_options.pcmFrameSize != 0; }
  bool MakeRoom();
  uint64_t LastDurationUntil(REFERENCE_TIME nextStart) const;
  HRESULT SettleLastSample(uint64_t duration);
  HRESULT CloseChunk();

  const TableOptions m_options;

  // The boxes belong to the tree, and are declared in the order they have there.
  CTimeToSampleBox* const m_times;
  CCompositionTimeToSampleBox* const m_compositionOffsets;
  CSyncSampleBox* const m_syncSamples;
  CSampleToChunkBox* const m_chunks;
  CSampleSizeBox* const m_sizes;
  CChunkOffsetBox* const m_chunkOffsets;
  CPictureTypeToOffsetConverter m_offsetConverter;

  std::optional<REFERENCE_TIME> m_firstStart;
  std::optional<TrackSample> m_last;  // the sample whose duration is still open
  uint64_t m_lastDuration = 0;        // of the sample before that
  uint64_t m_duration = 0;
  uint64_t m_ticks = 0;
  uint64_t m_bytes = 0;
  uint32_t m_maxBitRate = 0;

  uint32_t m_closedChunks = 0;
  uint32_t m_samplesInChunk = 0;
  uint64_t m_chunkStart = 0;
  uint64_t m_chunkEnd = 0;
};
