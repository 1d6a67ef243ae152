/*
 * Keeps the tables of the file in step with its data. Each recorded sample gets the running byte
 * count as its offset, relative to the start of the media data. Once recording ends, the input
 * tracks are finished against a common start, the chapter track follows, and PlaceMediaData gives
 * the tracks the position of the data in the file. The description is written after that, when its
 * size has settled.
 */
#include "isomux/movie.h"

#include "common/result.h"
#include "isomux/timescale.h"

namespace {

SYSTEMTIME Now() {
  SYSTEMTIME time;
  GetSystemTime(&time);
  return time;
}

uint64_t SecondsSince1904(const SYSTEMTIME& time) {
  constexpr int64_t kFileTimeOf1904 = 95'616'288'000'000'000;
  FILETIME parts{};
  SystemTimeToFileTime(&time, &parts);
  const int64_t fileTime = int64_t{parts.dwHighDateTime} << 32 | parts.dwLowDateTime;
  // The clamp comes before the conversion to unsigned, where a date before 1904 would wrap to a
  // huge number.
  return std::max<int64_t>(fileTime - kFileTimeOf1904, 0) / kUnitsPerSecond;
}

}  // namespace

CMovie::CMovie(const FileStyle& style, const InputCodes& codes, bool dataFirst)
    : m_dataFirst(dataFirst),
      m_hasVideo(codes.video != 0),
      m_created(Now()),
      m_fileType(style.brands.front(), style.minorVersion, style.brands),
      m_profile(style.flavour == Flavour::Psp ? std::make_unique<CProfBox>(codes.video) : nullptr),
      m_header(m_movie.Add<CMovieHeaderBox>(0, SecondsSince1904(m_created),
                                            SecondsSince1904(m_created))),
      m_mediaData(0, /*largeHeader=*/dataFirst) {
  // m_nextTrackId is declared behind m_header, so it has no value yet in the initializer list and
  // is passed on here.
  m_header->SetNextTrackId(m_nextTrackId);
}

TrackContext CMovie::Context() {
  return {&m_movie, m_profile.get(), m_hasVideo, SecondsSince1904(m_created)};
}

uint32_t CMovie::TakeTrackId() {
  m_header->SetNextTrackId(m_nextTrackId + 1);
  return m_nextTrackId++;
}

HRESULT CMovie::AddTrack(CBaseMuxSampleQueueParent& input) {
  input.SetTrackId(TakeTrackId());
  std::unique_ptr<CMuxTrack> track;
  RETURN_IF_FAILED(CMuxTrack::CreateTrack(Context(), input, &track));
  // The list entry comes before the change of owner: if it fails, the track dies here and the
  // input never gets it.
  RETURN_IF_FAILED(CatchOutOfMemory([&] { m_inputTracks.push_back(track.get()); }));
  input.SetUserObject(std::move(track));
  return S_OK;
}

HRESULT CMovie::AddChapterTrack() {
  return CMuxTrack::CreateChapterTrack(Context(), TakeTrackId(), &m_chapterTrack);
}

HRESULT CMovie::AddPspMetadata(WideStringView title) {
  return CatchOutOfMemory([&] { m_movie.Add<CPSPMovieBox>(m_created)->SetTitle(title); });
}

HRESULT CMovie::Record(CMuxTrack& track, const TrackSample& sample) {
  // The exchange spends the chunk mark on this one sample. Samples of 100 and 50 bytes get offsets
  // 0 and 100, and DataSize() is then 150. When the track refuses a sample the count stays, so the
  // caller must not write its bytes.
  RETURN_IF_FAILED(track.Record(sample, m_sample_offset, std::exchange(m_chunkBreak, false)));
  m_sample_offset += sample.size;
  return S_OK;
}

HRESULT CMovie::FinishInputTracks() {
  REFERENCE_TIME start = INT64_MAX;
  for (const CMuxTrack* track : m_inputTracks) {
    start = std::min(start, track->FirstStart().value_or(start));
  }
  // Players look for the chapters beside the pictures, or beside the sound when there are none.
  const TrackKind chaptered = m_hasVideo ? TrackKind::Video : TrackKind::Audio;
  HRESULT result = S_OK;
  for (CMuxTrack* track : m_inputTracks) {
    const CMuxTrack* chapters = track->Kind() == chaptered ? m_chapterTrack.get() : nullptr;
    const HRESULT hr = track->Finish(start, chapters);
    if (SUCCEEDED(result)) result = hr;
    CoverTrack(*track);
  }
  return result;
}

uint64_t CMovie::Duration() const {
  uint64_t duration = 0;
  for (const CMuxTrack* track : m_inputTracks) duration = std::max(duration, track->EndTime());
  return duration;
}

HRESULT CMovie::FinishChapterTrack() {
  if (!m_chapterTrack) return S_OK;
  RETURN_IF_FAILED(m_chapterTrack->Finish(0, nullptr));
  CoverTrack(*m_chapterTrack);
  return S_OK;
}

void CMovie::CoverTrack(const CMuxTrack& track) {
  m_header->SetDuration(std::max(m_header->GetDuration(), track.EndInMovieTicks()));
}

uint64_t CMovie::PlaceMediaData() {
  m_mediaData.SetPayloadSize(m_sample_offset);
  // Moving the data can take a track's offsets past 32 bits. Its table then grows, which moves the
  // data again; each track can do that once.
  uint64_t offset = 0;
  // Suppose 1000 bytes lie in front and one table then grows by 400: the sizes differ, so the
  // offsets are set again with 1400, and the loop ends once the size stays there. With the
  // description behind the data, table growth does not count here and one pass is enough.
  while (offset != SizeBeforeData()) {
    offset = SizeBeforeData();
    for (CMuxTrack* track : m_inputTracks) track->SetDataOffset(offset);
    if (m_chapterTrack) m_chapterTrack->SetDataOffset(offset);
  }
  return offset;
}

uint64_t CMovie::SizeBeforeData() const {
  const uint64_t description = (m_profile ? m_profile->GetSize() : 0) + m_movie.GetSize();
  return m_fileType.GetSize() + (m_dataFirst ? 0 : description) + m_mediaData.GetHeaderSize();
}

HRESULT CMovie::WriteDescription(CBoxStream* sink) {
  if (m_profile) RETURN_IF_FAILED(m_profile->Write(sink));
  return m_movie.Write(sink);
}

HRESULT CMovie::WriteAllHeaders(CBoxStream* sink) {
  RETURN_IF_FAILED(m_fileType.Write(sink));
  RETURN_IF_FAILED(WriteDescription(sink));
  return m_mediaData.Write(sink);
}
