// What a track is: the boxes from 'trak' down to 'minf', and its sample entry.

#include <algorithm>
#include <span>

#include "common/fourcc.h"
#include "common/isoread/audio_sample_entry.h"
#include "common/isoread/null_sample_entry.h"
#include "common/isoread/track.h"
#include "common/isoread/video_sample_entry.h"
#include "common/media/media_type.h"

namespace {

struct KindByCode {
  uint32_t code;
  MediaKind kind;
};

constexpr KindByCode kMediaHeaderKinds[] = {{FourCC("vmhd"), MediaKind::Video},
                                            {FourCC("smhd"), MediaKind::Audio},
                                            {FourCC("hint"), MediaKind::Hint},
                                            {FourCC("hmhd"), MediaKind::Hint},
                                            {FourCC("nmhd"), MediaKind::Null}};

// Some writers give a track no media header, and leave its kind to the handler alone.
constexpr KindByCode kHandlerKinds[] = {{FourCC("vide"), MediaKind::Video},
                                        {FourCC("soun"), MediaKind::Audio},
                                        {FourCC("text"), MediaKind::Null},
                                        {FourCC("sbtl"), MediaKind::Null},
                                        {FourCC("subt"), MediaKind::Null}};

// None means that the code is not in the table, which lets ReadMinf try it on every child box.
MediaKind KindOf(std::span<const KindByCode> table, uint32_t code) {
  const auto row = std::ranges::find(table, code, &KindByCode::code);
  return row == table.end() ? MediaKind::None : row->kind;
}

// The class depends on the kind alone, and the casts in FixPcmSizes and HasKnownVideoCodec rely on
// that. A null result means that memory ran out.
std::unique_ptr<SampleEntry> NewSampleEntry(trakBox* track, uint32_t type) {
  switch (track->Kind()) {
    case MediaKind::Video:
      return TryMakeUnique<VideoSampleEntry>(track, type);
    case MediaKind::Audio:
      return TryMakeUnique<AudioSampleEntry>(track, type);
    case MediaKind::Null:
      return TryMakeUnique<NullSampleEntry>(track, type);
    default:
      return TryMakeUnique<SampleEntry>(track, type);
  }
}

}  // namespace

HRESULT trakBox::ReadTrak(SourceCursor payload) {
  CAutoLock lock(&m_lock);
  m_table.emplace();
  RETURN_UNLESS_OK(ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    if (type == FourCC("tkhd")) return ReadTkhd(child);
    if (type == FourCC("tref")) return ReadTref(child);
    if (type == FourCC("edts")) return ReadEdts(child);
    if (type == FourCC("mdia")) return ReadMdia(child);
    return child.Result();
  }));
  // Needs the entry, the sizes and the times together, which may come from different children, so
  // it waits until all are read.
  FixPcmSizes();
  return S_OK;
}

HRESULT trakBox::ReadTkhd(SourceCursor payload) {
  // The width of the time fields depends on the box's version, and the fields behind them move
  // with it.
  const size_t timeSize = FullBox::Open(&payload).TimeSize();
  payload.Skip(2 * timeSize);  // creation and modification time
  m_trackId = payload.ReadU32();
  payload.Skip(4 + timeSize);  // reserved, duration
  payload.Skip(16);            // layer, alternate group and volume
  for (uint32_t& value : m_matrix) value = payload.ReadU32();
  payload.Skip(8);  // width and height
  // Reads after a failure give zeros, so one look at the end covers all the fields.
  return payload.Result();
}

HRESULT trakBox::ReadTref(SourceCursor payload) {
  return ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    if (type != FourCC("chap")) return S_OK;
    // Bytes behind the last whole number are ignored: 10 bytes give 2 track numbers.
    return child.ReadNumbers(child.Remaining() / 4, &m_chapterTracks);
  });
}

// Nothing else in the track depends on its edit list, so a damaged one is only left out.
HRESULT trakBox::ReadEdts(SourceCursor payload) {
  RETURN_UNLESS_OK(payload.Result());  // a box that overruns its parent may hide others
  const HRESULT hr = ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    if (type != FourCC("elst")) return S_OK;
    const size_t timeSize = FullBox::Open(&child).TimeSize();
    const uint64_t count = child.ReadU32();
    std::vector<uint8_t> rows;
    // A row is two times and a rate, 12 bytes with short times or 20 with long ones. Reading the
    // raw bytes first proves that the box really holds `count` rows before the list is sized by
    // it.
    RETURN_UNLESS_OK(child.ReadArray(count * (2 * timeSize + 4), &rows));
    return CatchOutOfMemory([&] {
      m_editList.resize(static_cast<size_t>(count));
      ByteCursor cursor(rows);
      for (Edit& edit : m_editList) {
        edit.duration = cursor.ReadUInt(timeSize);
        const uint64_t mediaTime = cursor.ReadUInt(timeSize);
        // A short time needs its sign extended: 0xFFFFFFFF must become -1, which is Edit::kEmpty,
        // and not 4294967295.
        edit.mediaTime = timeSize == 8 ? static_cast<int64_t>(mediaTime)
                                       : int64_t{static_cast<int32_t>(mediaTime)};
        edit.rate = static_cast<int32_t>(cursor.ReadU32());
      }
    });
  });
  // Lack of memory says nothing about the file, so it is passed on and not taken for a damaged
  // list.
  if (hr == S_OK || hr == E_OUTOFMEMORY) return hr;
  // An earlier 'elst' or the rows of this one may already be in the list, and a part of it must
  // not be used.
  m_editList.clear();
  return S_OK;
}

// Only at the end is the kind sure to be known: the handler may follow the media information, and
// the media header may follow the sample table.
HRESULT trakBox::ReadMdia(SourceCursor payload) {
  RETURN_UNLESS_OK(ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    if (type == FourCC("hdlr")) return ReadHdlr(child);
    if (type == FourCC("mdhd")) return ReadMdhd(child);
    if (type == FourCC("minf")) return ReadMinf(child);
    return S_OK;
  }));
  // A media header takes precedence, and the handler only fills in for a missing one.
  if (m_kind == MediaKind::None) m_kind = KindOf(kHandlerKinds, m_handlerType);
  return CreateSampleEntry();
}

HRESULT trakBox::ReadHdlr(SourceCursor payload) {
  FullBox::Open(&payload);
  payload.Skip(4);  // pre_defined
  m_handlerType = payload.ReadU32();
  return payload.Result();
}

HRESULT trakBox::ReadMdhd(SourceCursor payload) {
  const size_t timeSize = FullBox::Open(&payload).TimeSize();
  payload.Skip(2 * timeSize);  // creation and modification time
  m_timescale = payload.ReadU32();
  m_mediaDuration = payload.ReadUInt(timeSize);
  // Three letters of 5 bits each, the first in the highest bits, counted from 0x60. 0x55C4 splits
  // into 21, 14 and 4, which is "und". The fourth character of the array stays zero and ends the
  // string.
  const uint16_t letters = payload.ReadU16();
  for (int i = 0; i < 3; ++i)
    m_language[i] = static_cast<char>(0x60 + (letters >> 5 * (2 - i) & 31));
  return payload.Result();
}

HRESULT trakBox::ReadMinf(SourceCursor payload) {
  // An entry's class follows from the kind, so neither may outlast the other.
  m_kind = MediaKind::None;
  m_entry.reset();
  m_entryPayload.reset();
  return ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    // Children that are no media header leave the kind as it is, and of several headers the last
    // counts.
    if (const MediaKind kind = KindOf(kMediaHeaderKinds, type); kind != MediaKind::None) {
      m_kind = kind;
    }
    return type == FourCC("stbl") ? ReadStbl(child) : S_OK;
  });
}

HRESULT trakBox::CreateSampleEntry() {
  // A track without a stored entry is not an error here. Its Entry() stays null, and GetMediaType
  // answers E_UNEXPECTED.
  if (!m_entryPayload) return S_OK;
  m_entry = NewSampleEntry(this, m_entryType);
  if (!m_entry) return E_OUTOFMEMORY;
  // Works on a copy, so that the stored cursor keeps its place. The children are read from where
  // the header ends, so the order of the two calls matters.
  SourceCursor payload = *m_entryPayload;
  RETURN_UNLESS_OK(m_entry->ReadHeader(&payload));
  return m_entry->ReadChildren(&payload);
}

// By an old QuickTime convention, the sizes of a PCM track count frames and not bytes.
void trakBox::FixPcmSizes() {
  m_pcmFlags = 0;
  if (m_kind != MediaKind::Audio || !m_entry) return;
  // The cast holds because an entry made for an audio track is an AudioSampleEntry, and ReadMinf
  // drops the entry whenever it resets the kind.
  const auto& entry = static_cast<const AudioSampleEntry&>(*m_entry);
  if (!entry.IsPcm()) return;

  SampleLayout& layout = m_table->layout;
  const uint32_t frameSize = uint32_t{entry.BitsPerSample()} / 8 * entry.Channels();
  // Sizes are taken as bytes already when they add up to one frame for each unit of the duration.
  // With 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes: 1000 samples of size 1 that last 1000
  // units give 1000 and not 4000, so the sizes need fixing.
  const bool countBytes = TotalBytes() == static_cast<uint64_t>(TotalDuration()) * frameSize;
  if (layout.ConstantSize() == 0) {
    // Sizes of their own are scaled, so that 1024 frames of 4 bytes become 4096.
    if (!countBytes) layout.MultiplySizes(frameSize);
  } else {
    // A constant size is replaced by the frame size, whatever it was.
    if (!countBytes) layout.SetSizes(frameSize, {});
    // A single run of times means that the samples all have one duration, besides having one size.
    if (m_table->times.RunCount() == 1) m_pcmFlags |= kPcmReadByChunk;
  }
  if (entry.Type() == FourCC("twos") && entry.BitsPerSample() == 16) m_pcmFlags |= kPcmBigEndian16;
}

HRESULT trakBox::GetMediaType(int index, CMediaType* type) {
  CAutoLock lock(&m_lock);
  if (!m_table || !m_entry) return E_UNEXPECTED;
  // Without chunk runs or chunk offsets no sample could be located, so no type is offered.
  if (m_table->layout.ChunkRuns().empty() || m_table->layout.ChunkCount() == 0) return E_UNEXPECTED;
  // VFW_S_NO_MORE_ITEMS is a success code, and a test for failure alone would let it through to
  // the lines below.
  RETURN_UNLESS_OK(m_entry->GetMediaType(index, type));
  type->SetSampleSize(m_table->layout.ConstantSize());
  // Some samples depend on others unless all are sync samples.
  if (!m_table->AllSync()) type->SetTemporalCompression(true);
  return S_OK;
}

// The kind is tested before the cast, as only a video track's entry is a VideoSampleEntry.
bool trakBox::HasKnownVideoCodec() const {
  return m_kind == MediaKind::Video && m_entry &&
         static_cast<const VideoSampleEntry&>(*m_entry).IsKnownCodec();
}
