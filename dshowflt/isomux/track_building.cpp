// CMuxTrack: the boxes of a new track.

#include "common/result.h"
#include "isomux/boxes/media_boxes.h"
#include "isomux/mux_track.h"
#include "isomux/stream_types.h"
#include "isomux/timescale.h"

namespace {

constexpr uint32_t kMediaTrackFlags = 0x7;    // enabled, in movie, in preview
constexpr uint32_t kChapterTrackFlags = 0xE;  // not enabled, or players would show it as text
constexpr uint16_t kFullVolume = 0x0100;

// In the order of TrackKind.
constexpr uint32_t kHandlerTypes[] = {FourCC("vide"), FourCC("soun"), FourCC("sbtl"),
                                      FourCC("text")};

void AddMediaInformation(CMediaInformationBox* information, TrackKind kind) {
  // The information box of a chapter track gets nothing but the sample table that AddMediaBoxes
  // adds.
  if (kind == TrackKind::Chapter) return;
  if (kind == TrackKind::Video) information->Add<CVideoMediaHeaderBox>();
  if (kind == TrackKind::Audio) information->Add<CSoundMediaHeaderBox>();
  if (kind == TrackKind::Subtitle) information->Add<CNullMediaHeaderBox>();
  information->Add<CDataInformationBox>()->Add<CDataReferenceBox>()->Add<CDataEntryUrlBox>(
      CDataEntryUrlBox::kSameFile);
}

TableOptions ChooseTables(const TrackFormat& format, bool movieHasVideo) {
  const bool isVideo = format.kind == TrackKind::Video;
  // An audio track gets sync samples in a movie without video and none in a movie with it; a
  // chapter track gets none either way.
  return {.timescale = format.timescale,
          .compositionOffsets = isVideo,
          // Beside video, it is the video's sync samples that decide where a player may seek to.
          .syncSamples = isVideo || (!movieHasVideo && format.kind != TrackKind::Chapter),
          .pcmFrameSize = format.pcmFrameSize,
          .prolongLastSample = isVideo || format.kind == TrackKind::Audio,
          .catchUp = format.kind == TrackKind::Subtitle};
}

}  // namespace

HRESULT CMuxTrack::CreateTrack(const TrackContext& context, const CBaseMuxSampleQueueParent& input,
                               std::unique_ptr<CMuxTrack>* track) {
  const AM_MEDIA_TYPE& type = input.GetMediaType();
  TrackFormat format;
  // Reading the format comes first because the constructor adds boxes to the movie: a media type
  // that is refused here leaves the movie untouched.
  RETURN_IF_FAILED(ReadTrackFormat(type, input.GetAllocator(), &format));
  *track = TryMakeUnique<CMuxTrack>(context, input.GetTrackId(), std::move(format));
  if (!*track) return E_OUTOFMEMORY;
  // Only video has sample processors. If making them fails, the track is already in *track and its
  // boxes are already in the movie.
  if ((*track)->m_kind != TrackKind::Video) return S_OK;
  return (*track)->m_processors.CreateSampleProcessors(VideoCodeOf(type.subtype), type);
}

HRESULT CMuxTrack::CreateChapterTrack(const TrackContext& context, uint32_t trackId,
                                      std::unique_ptr<CMuxTrack>* track) {
  return CatchOutOfMemory(
      [&] { *track = std::make_unique<CMuxTrack>(context, trackId, ChapterTrackFormat()); });
}

// The profile and the track header read the format, so both come before AddMediaBoxes, which takes
// it over and moves the sample entry out of it.
CMuxTrack::CMuxTrack(const TrackContext& context, uint32_t trackId, TrackFormat format)
    : m_kind(format.kind), m_profile(context.profile), m_box(context.movie->Add<CTrackBox>()) {
  const bool isChapters = m_kind == TrackKind::Chapter;
  if (m_profile) DescribeInProfile(format);
  // Width and height are 16.16 fixed point, so 1920 goes in as 0x07800000. They are 0 for kinds
  // whose format sets no size.
  m_trackHeader = m_box->Add<CTrackHeaderBox>(
      0, isChapters ? kChapterTrackFlags : kMediaTrackFlags, trackId,
      m_kind == TrackKind::Audio ? kFullVolume : 0, uint32_t{format.width} << 16,
      uint32_t{format.height} << 16, context.creationTime, context.creationTime);
  // Chapter tracks get no edit list, so m_editList is not set for them here.
  if (!isChapters) m_editList = m_box->Add<CEditBox>()->Add<CEditListBox>(0);
  AddMediaBoxes(context, std::move(format));
  if (m_profile) m_box->Add<CPSPTrackBox>();
}

void CMuxTrack::AddMediaBoxes(const TrackContext& context, TrackFormat format) {
  auto* media = m_box->Add<CMediaBox>();
  m_mediaHeader = media->Add<CMediaHeaderBox>(0, format.timescale, context.creationTime,
                                              context.creationTime, format.language);
  media->Add<CHandlerReferenceBox>(kHandlerTypes[static_cast<int>(m_kind)]);
  auto* information = media->Add<CMediaInformationBox>();
  AddMediaInformation(information, m_kind);

  auto* tables = information->Add<CSampleTableBox>();
  // The pointer is taken before the move on the next line empties format.entry. From then on the
  // description box owns the entry and m_entry only refers to it.
  m_entry = format.entry.get();
  tables->Add<CSampleDescriptionBox>()->AddChild(std::move(format.entry));
  // The choice of tables is made once, here, so context.hasVideo must be settled before the first
  // track is built.
  m_recorder.emplace(tables, ChooseTables(format, context.hasVideo));
}

void CMuxTrack::DescribeInProfile(const TrackFormat& format) {
  if (m_kind == TrackKind::Video) {
    // A frame of 400,000 units lasts 1/25 s and gives 25 << 16, or 0x190000; an unknown duration
    // gives 0.
    m_profile->GetVideo().frameRate = FixedFrameRate(format.frameDuration);
    m_profile->GetVideo().width = format.width;
    m_profile->GetVideo().height = format.height;
  } else if (m_kind == TrackKind::Audio) {
    m_profile->GetAudio().sampleRate = format.timescale;
    m_profile->GetAudio().channels = format.channels;
  }
}
