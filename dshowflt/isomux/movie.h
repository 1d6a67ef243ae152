// The description of the file being written: its boxes, its tracks and how far its data has grown.
// It writes no media data itself.
#pragma once

#include <memory>
#include <vector>

#include "isomux/boxes/file_boxes.h"
#include "isomux/file_style.h"
#include "isomux/mux_track.h"

class CMovie {
 public:
  // With `dataFirst` the description goes behind the media data. Throws std::bad_alloc.
  CMovie(const FileStyle& style, const InputCodes& codes, bool dataFirst);

  // Building, in this order.

  // Gives the input the next track ID and a track. The input owns it, and must keep it for as long
  // as the movie is used.
  HRESULT AddTrack(CBaseMuxSampleQueueParent& input);
  HRESULT AddChapterTrack();
  bool WantsPspMetadata() const { return m_profile != nullptr; }
  HRESULT AddPspMetadata(WideStringView title);

  // Recording.

  void BeginChunk() { m_chunkBreak = true; }
  // The caller appends the sample's bytes to the media data.
  HRESULT Record(CMuxTrack& track, const TrackSample& sample);
  uint64_t DataSize() const { return m_sample_offset; }
  // Null when the movie has none.
  CMuxTrack* ChapterTrack() const { return m_chapterTrack.get(); }

  // Finishing, in this order. The chapters are recorded after the first step. A step that fails
  // leaves the movie fit for the next.

  HRESULT FinishInputTracks();
  // To the end of the longest of those tracks.
  uint64_t Duration() const;
  HRESULT FinishChapterTrack();
  // Answers how many bytes of the file lie in front of the media data.
  uint64_t PlaceMediaData();

  CBox& FileType() { return m_fileType; }
  // Writing this box writes only its header.
  CBox& MediaData() { return m_mediaData; }
  // The profile box, if there is one, and 'moov'.
  HRESULT WriteDescription(CBoxStream* sink);
  // All that goes in front of the media data when the description does.
  HRESULT WriteAllHeaders(CBoxStream* sink);

 private:
  TrackContext Context();
  uint32_t TakeTrackId();
  void CoverTrack(const CMuxTrack& track);
  uint64_t SizeBeforeData() const;

  const bool m_dataFirst;
  const bool m_hasVideo;
  const SYSTEMTIME m_created;

  CFileTypeBox m_fileType;
  std::unique_ptr<CProfBox> m_profile;
  CMovieBox m_movie;
  CMovieHeaderBox* m_header;
  CMediaDataBox m_mediaData;

  std::vector<CMuxTrack*> m_inputTracks;
  std::unique_ptr<CMuxTrack> m_chapterTrack;
  uint32_t m_nextTrackId = 1;

  uint64_t m_sample_offset = 0;
  bool m_chunkBreak = false;
};
