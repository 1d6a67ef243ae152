// One track of the file being written: its 'trak' box, and the state that its samples pass through.
#pragma once

#include "basemux/mux_input.h"
#include "isomux/boxes/header_boxes.h"
#include "isomux/boxes/psp_boxes.h"
#include "isomux/boxes/track_boxes.h"
#include "isomux/sample_processors.h"
#include "isomux/subtitle_timeline.h"
#include "isomux/track_format.h"

// What a track needs to know of its movie.
struct TrackContext {
  CBox* movie;
  CProfBox* profile;  // null unless the flavour is PSP
  bool hasVideo;
  uint64_t creationTime;  // seconds since 1904
};

// The boxes belong to the movie, which must outlive every use of the track.
class CMuxTrack final : public CBaseMuxUserObject {
 public:
  // Both add a 'trak' to the movie. After a failure the movie holds a part of one, and is no use.
  static HRESULT CreateTrack(const TrackContext& context, const CBaseMuxSampleQueueParent& input,
                             std::unique_ptr<CMuxTrack>* track);
  static HRESULT CreateChapterTrack(const TrackContext& context, uint32_t trackId,
                                    std::unique_ptr<CMuxTrack>* track);
  // Throws std::bad_alloc.
  CMuxTrack(const TrackContext& context, uint32_t trackId, TrackFormat format);

  // Null for an input that has none.
  static CMuxTrack* Of(const CBaseMuxSampleQueueParent& input) {
    return static_cast<CMuxTrack*>(input.GetUserObject());
  }

  TrackKind Kind() const { return m_kind; }
  uint32_t Id() const { return m_trackHeader->GetTrackId(); }
  CSampleProcessors& Processors() { return m_processors; }
  CSubtitleTimeline& Subtitles() { return m_subtitles; }
  void SetRotation(uint32_t degrees) { m_trackHeader->SetRotation(degrees); }

  // See CSampleRecorder.
  HRESULT Record(const TrackSample& sample, uint64_t offset, bool startsChunk);
  std::optional<REFERENCE_TIME> FirstStart() const { return m_recorder->FirstStart(); }
  void SetDataOffset(uint64_t offset) { m_recorder->SetDataOffset(offset); }

  // Completes the boxes. The movie's timeline begins at `movieStart`, a sample time; the track
  // refers to `chapters` unless that is null. Without memory, the track still plays but lacks that
  // reference or its field order.
  HRESULT Finish(REFERENCE_TIME movieStart, const CMuxTrack* chapters);
  // After Finish: where the track ends, counted from the start of the movie.
  uint64_t EndTime() const { return m_delay + m_recorder->Duration(); }
  // The same in the movie's timescale, as the sum of its edits.
  uint64_t EndInMovieTicks() const { return m_trackHeader->GetDuration(); }

 private:
  void AddMediaBoxes(const TrackContext& context, TrackFormat format);
  void DescribeInProfile(const TrackFormat& format);
  void SetBitRates();
  HRESULT SetDurations();
  void MarkInterlacedJpeg();

  const TrackKind m_kind;
  CProfBox* const m_profile;
  CTrackBox* const m_box;
  CTrackHeaderBox* m_trackHeader = nullptr;
  CEditListBox* m_editList = nullptr;  // chapters have none
  CMediaHeaderBox* m_mediaHeader = nullptr;
  CSampleEntry* m_entry = nullptr;

  std::optional<CSampleRecorder> m_recorder;  // made with its boxes
  CSampleProcessors m_processors;
  CSubtitleTimeline m_subtitles;
  uint64_t m_delay = 0;
};
