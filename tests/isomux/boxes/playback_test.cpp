// Files put together from the box classes and the samples of real encoders, as ffmpeg reads them.
#include <algorithm>

#include "common/h264/h264_sample_parser.h"
#include "common/media/mpeg4_visual.h"
#include "isomux/boxes/audio_sample_entries.h"
#include "isomux/boxes/file_boxes.h"
#include "isomux/boxes/header_boxes.h"
#include "isomux/boxes/media_boxes.h"
#include "isomux/boxes/offset_converter.h"
#include "isomux/boxes/track_boxes.h"
#include "isomux/boxes/visual_sample_entries.h"
#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/memory_box_stream.h"
#include "support/scratch.h"

namespace {

// The side and the timescale have to agree with kPictures, and the sample rate with the sine clip
// of the first test.
constexpr uint16_t kSide = 64;
constexpr uint32_t kVideoTimescale = 90000;
constexpr uint32_t kSampleRate = 48000;
const std::string kPictures =
    "-f lavfi -i testsrc2=size=64x64:rate=25 -video_track_timescale 90000 -threads 1 ";
const std::string kX264 =
    "-c:v libx264 -x264-params bframes=2:b-adapt=0:b-pyramid=none:scenecut=0 ";
const std::string kMpeg4 = "-c:v mpeg4 -bf 2 ";

// Keeps the order of the packets, which is that of decoding, so the times need not rise.
std::vector<int64_t> PresentationTimes(const std::vector<Packet>& packets) {
  std::vector<int64_t> times;
  for (const Packet& packet : packets) times.push_back(packet.pts);
  return times;
}

struct Track {
  std::unique_ptr<CSampleEntry> entry;
  std::vector<Packet> packets;
  // One for each packet, in the same order. FileAssembler takes an empty list as the sign of a
  // sound track.
  std::vector<PictureType> types;  // none for sound
};

Track H264Track(const std::string& clip) {
  const Bytes file = LoadFile(clip);
  // A view into file, which therefore has to live until the entry is built.
  const ByteView config = FindBox(file, "moov/trak/mdia/minf/stbl/stsd/avc1/avcC");
  Track track = {std::make_unique<CGenericVisualSampleEntry>(FourCC("avc1"), kSide, kSide, config),
                 ProbePackets(clip, "v:0"),
                 {}};
  for (const Packet& packet : track.packets) {
    track.types.push_back(CH264SampleParser().GetPictureType(packet.data));
  }
  return track;
}

Track Mpeg4Track(const std::string& clip) {
  // The headers of the stream run from its first start code to the last descriptor.
  const Bytes file = LoadFile(clip);
  const ByteView esds = FindBox(file, "moov/trak/mdia/minf/stbl/stsd/mp4v/esds");
  // The last 6 bytes are that closing descriptor. The start code must be present, or the range
  // would begin behind its own end.
  const ByteView config(std::ranges::search(esds, Hex("000001B0")).begin(), esds.end() - 6);
  Track track = {std::make_unique<CMP4VisualSampleEntry>(kSide, kSide, 0, 0, 0, config),
                 ProbePackets(clip, "v:0"),
                 {}};
  for (const Packet& packet : track.packets) {
    track.types.push_back(GetMpeg4VisualPictureType(packet.data));
  }
  return track;
}

Track AacTrack(const std::string& clip) {
  // Written out here instead of read from the clip, so it has to suit the clip's sound.
  const Bytes lowComplexityMono = Hex("1188");
  return {
      std::make_unique<CMP4AudioSampleEntry>(1, 16, kSampleRate << 16, 0, 0, 0, lowComplexityMono),
      ProbePackets(clip, "a:0"),
      {}};
}

// Lays a file out as 'ftyp', 'mdat', 'moov', with one chunk for each track.
class FileAssembler {
 public:
  // Builds the whole branch for one track. The durations are known only after AddTimes has gone
  // through the packets, so the headers and the edit list are added first, to keep their places in
  // the file, and filled in at the end.
  void AddTrack(Track track) {
    const bool video = !track.types.empty();
    const uint32_t timescale = video ? kVideoTimescale : kSampleRate;
    const uint32_t side = video ? kSide << 16 : 0;
    auto* trak = m_movie.Add<CTrackBox>();
    // The volume is an 8.8 number, so 0x100 is full volume, and a picture track has none.
    auto* header =
        trak->Add<CTrackHeaderBox>(0, 7, m_nextId++, video ? 0 : 0x100, side, side, 0, 0);
    auto* edits = trak->Add<CEditBox>()->Add<CEditListBox>(0);
    auto* media = trak->Add<CMediaBox>();
    auto* mediaHeader = media->Add<CMediaHeaderBox>(0, timescale, 0, 0, nullptr);
    media->Add<CHandlerReferenceBox>(video ? FourCC("vide") : FourCC("soun"));
    auto* information = media->Add<CMediaInformationBox>();
    if (video) {
      information->Add<CVideoMediaHeaderBox>();
    } else {
      information->Add<CSoundMediaHeaderBox>();
    }
    information->Add<CDataInformationBox>()->Add<CDataReferenceBox>()->Add<CDataEntryUrlBox>(1);
    auto* table = information->Add<CSampleTableBox>();
    // Empties track.entry; just the packets and types are used from here on.
    table->Add<CSampleDescriptionBox>()->AddChild(std::move(track.entry));

    // These two calls add their tables in the order in which the file will have them, which the
    // first test checks.
    const Timing timing = AddTimes(table, track);
    AddSamples(table, track.packets);
    mediaHeader->SetDuration(timing.duration);
    // The track header counts in the movie's timescale, the media header in the track's own.
    // Multiplying first, in 64 bits, keeps the fraction from being lost early.
    header->SetDuration(timing.duration * CMovieHeaderBox::kTimescale / timescale);
    // Begins at the delay that the converter added, so the first picture shown is back at time
    // zero. Sound has no delay and starts at 0.
    EXPECT_EQ(edits->AddEntry(header->GetDuration(), timing.start), S_OK);
    // The movie lasts as long as its longest track.
    m_header->SetDuration(std::max(m_header->GetDuration(), header->GetDuration()));
    m_header->SetNextTrackId(m_nextId);
  }

  std::string Save() {
    MemoryBoxStream dataHeader;
    m_dataBox.SetPayloadSize(m_data.size());
    EXPECT_EQ(m_dataBox.Write(&dataHeader), S_OK);
    const std::string path = ScratchPath("assembled.mp4");
    // The movie box comes last, but the chunk offsets in it were settled while the tracks were
    // added, so this order must match the base offset in AddSamples.
    SaveFile(path, Join({Written(m_fileType), dataHeader.bytes, m_data, Written(m_movie)}));
    return path;
  }

 private:
  static constexpr uint32_t kBrands[] = {FourCC("mp42"), FourCC("isom")};

  struct Timing {
    uint32_t start;
    uint64_t duration;
  };

  // Knows the presentation times only in sorted order, so that the types alone decide the order.
  static Timing AddTimes(CBox* table, const Track& track) {
    std::vector<int64_t> times = PresentationTimes(track.packets);
    std::ranges::sort(times);
    // Gives the last packet a duration by repeating the one before: after 0, 3600 and 7200 comes
    // 10800. It takes at least two packets.
    times.push_back(2 * times.back() - times[times.size() - 2]);

    auto* durations = table->Add<CTimeToSampleBox>();
    auto* offsets = table->Add<CCompositionTimeToSampleBox>();
    CPictureTypeToOffsetConverter converter;
    for (size_t i = 0; i < track.packets.size(); ++i) {
      // The duration at place i in order of showing goes to the packet at place i in order of
      // decoding.
      const auto duration = static_cast<uint32_t>(times[i + 1] - times[i]);
      EXPECT_EQ(durations->AddDelta(duration), S_OK);
      // For sound the offsets box stays unused and is not written.
      if (track.types.empty()) continue;
      EXPECT_EQ(converter.Convert(offsets, track.types[i], duration), S_OK);
    }
    // An anchor's offset depends on the B pictures after it, so the last one is settled here,
    // before the smallest time is read.
    converter.Finish(offsets);
    return {converter.GetSmallestCompositionTime(), static_cast<uint64_t>(times.back() - times[0])};
  }

  void AddSamples(CBox* table, const std::vector<Packet>& packets) {
    auto* syncSamples = table->Add<CSyncSampleBox>();
    // A single chunk holds all the packets and uses the first sample description; both are
    // numbered from 1.
    EXPECT_EQ(table->Add<CSampleToChunkBox>()->AddChunk(1, packets.size(), 1), S_OK);
    auto* sizes = table->Add<CSampleSizeBox>();
    auto* chunks = table->Add<CChunkOffsetBox>();
    chunks->SetBaseOffset(m_fileType.GetSize() + m_dataBox.GetHeaderSize());
    // Must come before the loop below, while the size of the data is still the place where this
    // track begins.
    EXPECT_EQ(chunks->AddChunkOffset(m_data.size()), S_OK);
    for (const Packet& packet : packets) {
      EXPECT_EQ(sizes->AddSampleSize(packet.data.size()), S_OK);
      if (packet.sync) {
        // Samples are numbered from 1, so after its size is added the count is the number of this
        // very sample.
        EXPECT_EQ(syncSamples->AddSyncSample(sizes->GetSampleCount()), S_OK);
      }
      m_data.insert(m_data.end(), packet.data.begin(), packet.data.end());
    }
  }

  CFileTypeBox m_fileType{kBrands[0], 0, kBrands};
  // The large header is asked for from the start, so its length, and with it the offsets already
  // taken, does not change as the data grows.
  CMediaDataBox m_dataBox{0, true};
  Bytes m_data;
  CMovieBox m_movie;
  // Owned by m_movie, which has to be declared first because members are initialized in order.
  CMovieHeaderBox* m_header = m_movie.Add<CMovieHeaderBox>(0, 0, 0);
  uint32_t m_nextId = 1;
};

TEST(AssembledFile, OfH264AndAacDecodesWithoutAWarning) {
  const std::string video = MakeClip("video.mp4", kPictures + kX264 + "-frames:v 11");
  // Without an edit list the clip decodes to all of its samples, as the assembled file does, whose
  // edit starts at 0.
  const std::string sound =
      MakeClip("sound.mp4", "-f lavfi -i sine=sample_rate=48000:duration=0.4 -use_editlist 0");
  FileAssembler assembler;
  assembler.AddTrack(H264Track(video));
  assembler.AddTrack(AacTrack(sound));
  const std::string file = assembler.Save();

  const std::vector<std::string> pictures = DecodePictures(file);
  EXPECT_EQ(pictures.size(), 11u);
  EXPECT_EQ(pictures, DecodePictures(video));
  const Bytes samples = DecodeSound(file);
  // At least 0.4 seconds of 16-bit mono sound, which is 38400 bytes.
  EXPECT_GE(samples.size(), 0.4 * kSampleRate * 2);
  EXPECT_EQ(samples, DecodeSound(sound));

  const Bytes bytes = LoadFile(file);
  EXPECT_EQ(ChildTypes(bytes, "moov/trak[1]/mdia/minf/stbl"), "stsd stts stss stsc stsz stco");
}

TEST(AssembledFile, ShowsEveryPictureWhenItsEncoderMeantIt) {
  // Gives the times 0 1 2 4 6 8 11 and so on, and passthrough keeps ffmpeg from evening them out.
  const std::string uneven = "-vf 'setpts=N+floor(N*N/7)' -fps_mode passthrough ";
  const struct {
    Track (*read)(const std::string& clip);
    std::string options;
    bool endsOnB;
  } cases[] = {
      {H264Track, kX264 + "-frames:v 11", false},
      {H264Track, kX264 + "-frames:v 10", true},
      {H264Track, kX264 + uneven + "-frames:v 10", true},
      {Mpeg4Track, kMpeg4 + "-frames:v 11", false},
      {Mpeg4Track, kMpeg4 + "-g 6 -frames:v 13", true},  // open groups
      {Mpeg4Track, kMpeg4 + uneven + "-frames:v 11", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Track track = c.read(MakeClip("video.mp4", kPictures + c.options));
    // Makes sure that the encoder did reorder pictures and ended as the case says, or the
    // comparison would show little.
    ASSERT_GE(std::ranges::count(track.types, PictureType::B), 6);
    ASSERT_EQ(track.types.back() == PictureType::B, c.endsOnB);
    const std::vector<int64_t> meant = PresentationTimes(track.packets);

    FileAssembler assembler;
    assembler.AddTrack(std::move(track));
    // Compared in packet order, so each picture has to return to its own time, not just to one
    // from the same set.
    EXPECT_EQ(PresentationTimes(ProbePackets(assembler.Save(), "v:0")), meant);
  }
}

}  // namespace
