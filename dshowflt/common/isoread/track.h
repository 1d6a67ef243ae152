// One track of an ISO base media file: what it is, and where and when its samples are.
//
// Samples count from 0. Media times are in the track's timescale and in decoding order; composition
// offsets are asked for apart, and the edit list is handed on as the file has it. Once its boxes
// are read, any thread may ask a track.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "common/crit_sec.h"
#include "common/isoread/composition_offsets.h"
#include "common/isoread/fragment_boxes.h"
#include "common/isoread/sample_allowance.h"
#include "common/isoread/sample_entry.h"
#include "common/isoread/sample_layout.h"
#include "common/isoread/sample_time_table.h"

// The sample table: that of 'stbl', continued by the runs of the fragments read so far.
struct trakFragment {
  SampleTimeTable times;
  CompositionOffsets offsets;
  SampleLayout layout;
  std::vector<uint32_t> syncSamples;  // from 1
  bool listsSyncSamples = false;      // in an 'stss' or in runs, which may name none
  bool holdsRuns = false;
  std::optional<int64_t> firstDecodeTime;  // the first sample's, as the fragments count
  SampleAllowance::Share spelledOut;       // the samples that runs and their table hold one by one

  // An 'stbl' without an 'stss' holds sync samples alone, and one with an empty 'stss' none.
  bool AllSync() const { return !listsSyncSamples; }
};

struct SampleInfo : SamplePlace {
  int64_t start = 0;  // in media units
  int64_t end = 0;
};

enum class MediaKind { None, Video, Audio, Hint, Null };

// An entry of a track's edit list.
struct Edit {
  static constexpr int64_t kEmpty = -1;
  static constexpr int32_t kNormalRate = 0x10000;

  uint64_t duration;  // in the movie's timescale
  int64_t mediaTime;  // where the edit begins in the media, or kEmpty
  int32_t rate;       // 16.16 fixed point
};

using TransformMatrix = std::array<uint32_t, 9>;

class trakBox {
 public:
  static constexpr uint32_t kPcmReadByChunk = 1;
  static constexpr uint32_t kPcmBigEndian16 = 2;

  // The source is not owned.
  explicit trakBox(IAsyncReader* source) : m_source(source) {}

  // Reads the payload of a 'trak' box. Failures are those of box.h.
  HRESULT ReadTrak(SourceCursor payload);

  uint32_t TrackId() const { return m_trackId; }
  MediaKind Kind() const { return m_kind; }
  uint32_t HandlerType() const { return m_handlerType; }
  uint32_t Timescale() const { return m_timescale; }
  uint64_t MediaDuration() const { return m_mediaDuration; }
  const char* Language() const { return m_language.data(); }
  const TransformMatrix& Matrix() const { return m_matrix; }
  // The tracks that hold this one's chapter titles.
  std::span<const uint32_t> ChapterTracks() const { return m_chapterTracks; }
  // Empty without one.
  std::span<const Edit> EditList() const { return m_editList; }
  uint32_t PcmFlags() const { return m_pcmFlags; }
  // Null unless the track has exactly one.
  SampleEntry* Entry() const { return m_entry.get(); }

  // From index 0 until VFW_S_NO_MORE_ITEMS; E_UNEXPECTED without an entry or without samples.
  HRESULT GetMediaType(int index, CMediaType* type);
  bool HasKnownVideoCodec() const;

  // Time conversions round to the nearest unit. The forms for a pair convert the start and the
  // duration, so that samples of equal length stay so.
  int64_t ToMediaUnits(REFERENCE_TIME time) const;
  void ToMediaUnits(int64_t* start, int64_t* stop) const;
  REFERENCE_TIME ToReferenceTime(int64_t mediaTime) const;
  void ToReferenceTime(int64_t* start, int64_t* stop) const;

  // Lookups answer E_UNEXPECTED when the table that they need is missing or empty. Times go on
  // beyond the last sample; places answer S_FALSE there.
  HRESULT TimeToSampleNumber(int64_t mediaTime, int64_t* sample);
  HRESULT SampleMediaTimes(int64_t sample, uint32_t count, int64_t* start, int64_t* end);
  HRESULT TableSampleTimes(int64_t sample, REFERENCE_TIME* start, REFERENCE_TIME* stop);
  // How long after its decoding a sample is presented, in media units; 0 where the table has no
  // offset for it.
  int64_t CompositionOffset(int64_t sample);
  // The media time at which the first of the table's samples is presented.
  HRESULT EarliestPresentationTime(int64_t* mediaTime);
  // In a fragmented track these two go by the fixed sample duration, not by the table.
  HRESULT SampleAtTime(REFERENCE_TIME time, int64_t* sample);
  HRESULT SampleTimes(int64_t sample, REFERENCE_TIME* start, REFERENCE_TIME* stop);

  HRESULT SampleToChunk(int64_t sample, ChunkPlace* place);
  HRESULT SamplePosition(int64_t sample, SamplePlace* place);
  HRESULT GetSampleInfo(int64_t sample, SampleInfo* info);
  // Reads as much of the first sample as fits, and narrows `bytes` to that.
  HRESULT ReadFirstSample(MutableByteView* bytes);
  // Reads a whole sample onto the end of a buffer.
  HRESULT AppendSample(int64_t sample, CBuffer* buffer);

  // The nearest sync sample at or after, or at or before; S_FALSE, with the last sync sample or
  // with sample 0, when there is none on that side, and with sample 0 when there is none at all.
  HRESULT NextSyncSample(int64_t sample, int64_t* syncSample);
  HRESULT PrevSyncSample(int64_t sample, int64_t* syncSample);
  HRESULT NextSyncSampleAtTime(int64_t mediaTime, int64_t* syncSample);
  HRESULT PrevSyncSampleAtTime(int64_t mediaTime, int64_t* syncSample);
  bool IsSyncSample(int64_t sample);

  // Of the samples in the table.
  int64_t TotalDuration();
  uint32_t SampleCount();
  uint64_t TotalBytes();
  uint32_t AverageSampleSize();
  uint32_t AverageBytesPerSecond();
  REFERENCE_TIME AverageSampleDuration();
  uint32_t MaxSampleSize();

  // Makes this a fragmented track, whose fragments lie among the top-level boxes of `scan`. The
  // defaults and the allowance are those of all tracks, and must outlive this one. A run that the
  // allowance has no room for is VFW_E_INVALID_FILE_FORMAT.
  void StartFragments(SourceCursor scan, const FragmentDefaultsByTrack* defaults,
                      SampleAllowance* allowance);
  bool IsFragmented() const { return m_fragmentDefaults != nullptr; }
  void SetFragmentIndex(std::vector<FragmentIndexEntry> index);
  // It starts as the default duration of the track's fragments.
  void SetFixedSampleDuration(REFERENCE_TIME duration);
  // The next run starts a fresh table, whose samples count from 0 again while its times go on.
  void DropTableAtNextRun();

  // Each adds fragments to the table: up to the next 'mdat', or until it holds a sample or a time.
  // S_FALSE is the end of the source. That or a failure is answered again until a seek.
  HRESULT ReadNextFragment();
  HRESULT ReadFragmentsUntilSample(int64_t sample);
  HRESULT ReadFragmentsUntilTime(int64_t mediaTime);
  // Starts a fresh table at the indexed fragment before a time, unless that time lies in the table
  // or less than five seconds behind it.
  HRESULT SeekFragment(int64_t mediaTime);

 private:
  // The place of the data of a 'moof' box's track fragments, as far as they have been read.
  struct MoofData {
    uint64_t start;
    std::optional<uint64_t> end;  // unknown behind a track fragment that could not be read
  };

  // track_boxes.cpp
  HRESULT ReadTkhd(SourceCursor payload);
  HRESULT ReadTref(SourceCursor payload);
  HRESULT ReadEdts(SourceCursor payload);
  HRESULT ReadMdia(SourceCursor payload);
  HRESULT ReadHdlr(SourceCursor payload);
  HRESULT ReadMdhd(SourceCursor payload);
  HRESULT ReadMinf(SourceCursor payload);
  HRESULT CreateSampleEntry();
  void FixPcmSizes();

  // track_tables.cpp
  HRESULT ReadStbl(SourceCursor payload);
  HRESULT ReadStsd(SourceCursor payload);
  HRESULT ReadStts(SourceCursor payload);
  HRESULT ReadCtts(SourceCursor payload);
  HRESULT ReadStss(SourceCursor payload);
  HRESULT ReadStsc(SourceCursor payload);
  HRESULT ReadStsz(SourceCursor payload);
  HRESULT ReadStz2(SourceCursor payload);
  HRESULT ReadStco(SourceCursor payload);
  HRESULT ReadCo64(SourceCursor payload);

  // track_fragments.cpp
  HRESULT ScanToNextMediaData();
  HRESULT ReadMoof(SourceCursor payload, uint64_t start);
  HRESULT ReadTraf(SourceCursor payload, MoofData* data);
  HRESULT ReadTfdt(SourceCursor payload);
  HRESULT ReadTrun(SourceCursor payload, const TrackFragmentHeader& header, MoofData* data);
  HRESULT PrepareTableForRuns();
  HRESULT AppendRun(const TrackRun& run, uint64_t offset);
  uint32_t CountSamplesBeforeSeekTarget(uint32_t runLength, bool* holdsTarget);
  int64_t TableEndTime();

  IAsyncReader* const m_source;
  CCritSec m_lock;

  uint32_t m_trackId = 0;
  MediaKind m_kind = MediaKind::None;
  uint32_t m_handlerType = 0;
  uint32_t m_timescale = 0;
  uint64_t m_mediaDuration = 0;
  std::array<char, 4> m_language{};
  TransformMatrix m_matrix{};
  std::vector<uint32_t> m_chapterTracks;
  std::vector<Edit> m_editList;

  uint32_t m_entryType = 0;
  std::optional<SourceCursor> m_entryPayload;
  std::unique_ptr<SampleEntry> m_entry;

  std::optional<trakFragment> m_table;
  int64_t m_tableStartTime = 0;
  uint32_t m_dominantDelta = 0;
  uint32_t m_pcmFlags = 0;

  const FragmentDefaultsByTrack* m_fragmentDefaults = nullptr;
  SampleAllowance* m_sampleAllowance = nullptr;
  SourceCursor m_scan;
  uint64_t m_sourceLength = 0;
  std::vector<FragmentIndexEntry> m_fragmentIndex;
  FragmentIndexEntry m_seekTarget;  // its numbers count down as the scan nears it
  bool m_timedByIndex = false;      // the table starts at the seek target's indexed time
  REFERENCE_TIME m_fixedSampleDuration = 0;
  bool m_dropTable = false;
};
