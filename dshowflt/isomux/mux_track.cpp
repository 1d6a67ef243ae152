/*
 * Takes one track from its first sample to its completed boxes. Record hands each sample to the
 * recorder, which fills the sample tables. Finish comes after the last Record and closes those
 * tables first, because the bit rates and durations that it copies into the boxes hold only from
 * then on.
 */
#include "isomux/mux_track.h"

#include "common/result.h"
#include "isomux/boxes/visual_sample_entries.h"
#include "isomux/timescale.h"

HRESULT CMuxTrack::Record(const TrackSample& sample, uint64_t offset, bool startsChunk) {
  // The first picture knows the frame rate better than the media type does.
  if (m_profile && m_kind == TrackKind::Video && m_entry->GetType() != FourCC("s263") &&
      !FirstStart() && sample.duration > 0) {
    // FirstStart stays empty until the recorder has taken a sample, so this has to run before the
    // call below.
    m_profile->GetVideo().frameRate = FixedFrameRate(sample.duration);
  }
  return m_recorder->Record(sample, offset, startsChunk);
}

HRESULT CMuxTrack::Finish(REFERENCE_TIME movieStart, const CMuxTrack* chapters) {
  RETURN_IF_FAILED(m_recorder->Finish());
  // A track without samples counts as starting with the movie and gets no delay.
  m_delay = TimeBetween(movieStart, FirstStart().value_or(movieStart));
  SetBitRates();
  RETURN_IF_FAILED(SetDurations());
  // Each box that cannot be had is missed alone: a lost chapter reference keeps the field order.
  const HRESULT referred = CatchOutOfMemory([&] {
    if (chapters) {
      m_box->Add<CBox>(FourCC("tref"))->Add<CChapterReferenceBox>(chapters->Id());
    }
  });
  const HRESULT marked = CatchOutOfMemory([&] { MarkInterlacedJpeg(); });
  return FAILED(referred) ? referred : marked;
}

void CMuxTrack::SetBitRates() {
  const uint32_t maximum = m_recorder->MaxBitRate();
  const uint32_t average = m_recorder->AverageBitRate();
  m_entry->SetBitRates(maximum, average);
  const auto describe = [&](auto& record) {
    record.maxBitRate = maximum;
    record.averageBitRate = average;
  };
  if (m_profile && m_kind == TrackKind::Video) describe(m_profile->GetVideo());
  if (m_profile && m_kind == TrackKind::Audio) describe(m_profile->GetAudio());
}

HRESULT CMuxTrack::SetDurations() {
  const uint64_t delay = ToTimescale(m_delay, CMovieHeaderBox::kTimescale);
  const uint64_t duration = ToTimescale(m_recorder->Duration(), CMovieHeaderBox::kTimescale);
  m_mediaHeader->SetDuration(m_recorder->DurationInTicks());
  // Adding the two converted values, rather than converting their sum, makes the header agree with
  // the edits to the tick. A track that starts 2 s late and plays for 10 s gets 12 s here, then an
  // empty edit of 2 s and one of 10 s.
  m_trackHeader->SetDuration(delay + duration);
  if (!m_editList) return S_OK;
  if (delay > 0) RETURN_IF_FAILED(m_editList->AddEntry(delay, CEditListBox::kEmptyEdit));
  // The edit starts at the earliest composition time, so that composition offsets do not delay the
  // first picture.
  return m_editList->AddEntry(duration, m_recorder->FirstPresentationTick());
}

// Only the samples tell whether motion JPEG comes as two fields.
void CMuxTrack::MarkInterlacedJpeg() {
  const CJPEGConverter* converter = m_processors.JpegConverter();
  bool hasFields = false;
  bool oddFieldFirst = false;
  // Only S_OK will do: another success code means that the field info is not to be used.
  if (converter && converter->GetFieldInfo(&hasFields, &oddFieldFirst) == S_OK && hasFields) {
    m_entry->SetType(FourCC("mjpa"));
    m_entry->Add<CFieldInformation>(oddFieldFirst);
  }
}
