// The tables that describe the samples of a track. They grow throughout a recording: adding a row
// and asking for the size take constant time. An adder that fails leaves its table as it was, and
// after MakeRoom has answered true, that many rows need no more memory.
#pragma once

#include "isomux/boxes/box.h"
#include "isomux/boxes/segmented_array.h"

// The track holds as many samples as a file can count (the Win32 arithmetic overflow).
inline constexpr HRESULT kTooManySamples = 0x80070216;

class CSampleTableBox : public CBox {
 public:
  CSampleTableBox() : CBox(FourCC("stbl")) {}
};

// Consecutive samples that share a value.
struct SampleRun {
  uint32_t count;
  uint32_t value;
};

// 'stts': the duration of each sample.
class CTimeToSampleBox : public CFullBox {
 public:
  CTimeToSampleBox() : CFullBox(FourCC("stts")) {}

  // For PCM, before the first add: every frame is a sample of duration 1.
  void SetConstantDelta() { m_constantDelta = true; }
  // One sample of this duration; for PCM, this many frames.
  HRESULT AddDelta(uint32_t value);
  bool MakeRoom(int32_t rows) { return m_runs.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CSegmentedArray<SampleRun> m_runs;
  bool m_constantDelta = false;
};

// 'ctts': how long after its decode time each sample is shown. Left out of the file until in use.
class CCompositionTimeToSampleBox : public CFullBox {
 public:
  CCompositionTimeToSampleBox() : CFullBox(FourCC("ctts")) {}

  bool IsInUse() const { return m_inUse; }
  void SetInUse() { m_inUse = true; }

  // A new entry of one sample, also when the last one has the same offset.
  HRESULT AddEntry(uint32_t offset);
  // These two change nothing when there is no such entry.
  HRESULT IncrementLastCount();
  HRESULT SetOffset(int32_t index, uint32_t offset);
  int32_t GetLastEntryIndex() const { return m_runs.GetCount() - 1; }
  // Added, modulo 2^32, to every offset as it is written.
  void SetBaseOffset(uint32_t base) { m_base = base; }
  bool MakeRoom(int32_t rows) { return m_runs.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CSegmentedArray<SampleRun> m_runs;
  uint32_t m_base = 0;
  bool m_inUse = false;
};

// 'stss': the samples, numbered from 1, at which decoding can start.
class CSyncSampleBox : public CFullBox {
 public:
  CSyncSampleBox() : CFullBox(FourCC("stss")) {}

  HRESULT AddSyncSample(uint32_t sampleNumber);
  bool MakeRoom(int32_t rows) { return m_sampleNumbers.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CSegmentedArray<uint32_t> m_sampleNumbers;
};

// 'stsz': the size of each sample.
class CSampleSizeBox : public CFullBox {
 public:
  CSampleSizeBox() : CFullBox(FourCC("stsz")) {}

  // For PCM, before the first add: every frame is a sample. A size below 1 changes nothing.
  void SetConstantSize(int32_t frameBytes);
  // One sample of this size; for PCM, the whole frames in this many bytes. The box cannot count
  // beyond 2^32 - 1 of them: kTooManySamples.
  HRESULT AddSampleSize(uint32_t bytes);
  uint32_t GetSampleCount() const { return m_frameCount + m_sizes.GetCount(); }
  bool MakeRoom(int32_t rows) { return m_sizes.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CSegmentedArray<uint32_t> m_sizes;
  uint32_t m_frameBytes = 0;
  uint32_t m_frameCount = 0;
  bool m_hasFrames = false;
};

// 'stsc': how many samples each chunk holds.
class CSampleToChunkBox : public CFullBox {
 public:
  CSampleToChunkBox() : CFullBox(FourCC("stsc")) {}

  // Chunks are numbered from 1. Only a change of `samplesPerChunk` starts a new entry.
  HRESULT AddChunk(uint32_t firstChunk, uint32_t samplesPerChunk, uint32_t descriptionIndex);
  bool MakeRoom(int32_t rows) { return m_runs.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  struct ChunkRun {
    uint32_t firstChunk;
    uint32_t samplesPerChunk;
    uint32_t descriptionIndex;
  };

  CSegmentedArray<ChunkRun> m_runs;
};

// 'stco', or 'co64' while an offset needs it: where each chunk lies in the file.
class CChunkOffsetBox : public CFullBox {
 public:
  CChunkOffsetBox() : CFullBox(FourCC("stco")) {}

  HRESULT AddChunkOffset(uint64_t offset);
  // Added to every offset as it is written, and so may change the size of the box.
  void SetBaseOffset(uint64_t base) { m_base = base; }
  bool NeedsLargeOffsets() const;
  bool MakeRoom(int32_t rows) { return m_offsets.MakeRoom(rows); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CSegmentedArray<uint64_t> m_offsets;
  uint64_t m_largestOffset = 0;
  uint64_t m_base = 0;
};
