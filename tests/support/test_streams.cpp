/*
 * Makes streams in two ways: by encoding generated pictures and tones and reading the result back,
 * or by cutting up noise. EncodedStream looks a codec up in a map that lasts as long as the
 * program and calls Encode on a miss, so later callers share the stream. Media types are built by
 * hand, so the sizes, rates and codes here have to agree with the encoder options beside them.
 */
#include "support/test_streams.h"

#include <algorithm>
#include <map>

#include "common/byte_cursor.h"
#include "common/media_guids.h"
#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/scratch.h"
#include "support/video_types.h"

namespace {

// One picture at the r=25 of the generated sources: 1,000 / 25 = 40 ms, or 400,000 units.
constexpr REFERENCE_TIME kFrame = 40 * kMillisecond;
constexpr size_t kVisualEntryFields = 78;

std::string EncodeVideo(const std::string& size, const std::string& options) {
  return MakeClip("video.mov", "-f lavfi -i testsrc2=d=2:r=25:s=" + size + " " + options);
}

std::vector<TestSample> SamplesOf(const std::string& clip, int64_t timescale) {
  const std::vector<Packet> packets = ProbePackets(clip, "0", "-ignore_editlist 1");
  // The smallest time rather than the first packet's, as packets come in decode order. The clip
  // needs at least one packet, since an empty range has no minimum.
  const int64_t first = std::ranges::min(packets, {}, &Packet::pts).pts;
  std::vector<TestSample> samples;
  for (const Packet& packet : packets) {
    const int64_t start = packet.pts - first;
    // Both ends are scaled from ticks, so rounding does not add up. With 1,024 ticks a packet at
    // 48,000 a second, the third packet stops at 640,000; adding three rounded durations of
    // 213,333 would give 639,999.
    samples.push_back({packet.data, start * kSecond / timescale,
                       (start + packet.duration) * kSecond / timescale, packet.sync});
  }
  return samples;
}

// The boxes in the clip's sample entry.
Bytes EntryBoxes(const std::string& clip, const std::string& entry) {
  const Bytes file = LoadFile(clip);
  return ToBytes(
      FindPayload(file, "moov/trak/mdia/minf/stbl/stsd/" + entry).subspan(kVisualEntryFields));
}

TestStream VideoStream(const std::string& clip, const GUID& subtype, Ratio size,
                       const Bytes& extension = {}) {
  CMediaType type = MakeVideoType({.code = SubtypeCode(subtype),
                                   .size = size,
                                   .duration = kFrame,
                                   .headerSize = static_cast<DWORD>(40 + extension.size()),
                                   .tail = extension});
  // MakeVideoType derives a subtype from the code; this puts back the one asked for, which for
  // IsoTypedStream comes from IsoSubtype.
  type.SetSubtype(subtype);
  // The timescale has to be that of the clip's video track. A picture then lasts 512 ticks, and
  // 512 * 10,000,000 / 12,800 = 400,000, which is kFrame.
  return {std::move(type), SamplesOf(clip, 12'800), clip};
}

// The code gives the subtype and also names the sample entry to look up, so the options must make
// the muxer write that very entry; H.265 needs its -tag:v for this.
TestStream IsoTypedStream(const char (&code)[5], const std::string& options) {
  const std::string clip = EncodeVideo("64x48", options);
  return VideoStream(clip, IsoSubtype(FourCC(code)), {64, 48}, EntryBoxes(clip, code));
}

// As capture cards write it: every second picture becomes the other field of the one before it, and
// each field starts with an 'AVI1' marker.
TestStream TwoFieldStream() {
  // A field has half the lines, so the encoder gets 24 while the type states the full 48.
  const std::string clip = EncodeVideo("64x24", "-c:v mjpeg -huffman default");
  TestStream stream = VideoStream(clip, FourccSubtype(FourCC("MJPG")), {64, 48});
  const auto field = [](const Bytes& image, uint8_t polarity) {
    // The marker adds 18 bytes: 2 for FFE0, 2 for its length, 4 for 'AVI1', 2 for the polarity and
    // the zero, and 4 for each size. An image of 1,000 bytes becomes a field of 1,018. The image's
    // own FFD8 is cut off because the new start already has one.
    const auto size = BigEndian<4>(image.size() + 18);
    return Join(
        {Hex("FFD8 FFE0 0010 'AVI1'"), Bytes{polarity, 0}, size, size, ByteView(image).subspan(2)});
  };
  std::vector<TestSample> frames;
  // Takes pictures in pairs and drops an odd last one. The first frame runs from 0 to 800,000, the
  // stop of the second picture.
  for (size_t i = 0; i + 1 < stream.samples.size(); i += 2) {
    frames.push_back(
        {Join({field(stream.samples[i].data, 1), field(stream.samples[i + 1].data, 2)}),
         stream.samples[i].start, stream.samples[i + 1].stop});
  }
  stream.samples = frames;
  // Weaves the same pairs, the first picture on the top lines, so the clip matches the joined
  // frames.
  stream.clip = MakeClip("woven.nut", "-i " + clip + " -vf weave=top -c:v rawvideo");
  return stream;
}

TestStream UncompressedStream(const char (&code)[5], const std::string& pixelFormat) {
  const std::string source = "-f lavfi -i testsrc2=d=2:r=25:s=32x16 -pix_fmt " + pixelFormat;
  TestStream stream{MakeVideoType({.code = FourCC(code), .size = {32, 16}, .duration = kFrame})};
  stream.clip = MakeClip("raw.nut", source + " -c:v rawvideo");
  // The .yuv file is bare pictures without a container, so it can be cut every 32 * 16 * 2 = 1,024
  // bytes; both pixel formats take two bytes a pixel.
  const Bytes pictures = LoadFile(MakeClip("raw.yuv", source));
  REFERENCE_TIME start = 0;
  for (ByteCursor cursor(pictures); !cursor.AtEnd(); start += kFrame) {
    stream.samples.push_back({ToBytes(cursor.ReadBytes(32 * 16 * 2)), start, start + kFrame});
  }
  return stream;
}

TestStream AacStream() {
  // From ADTS, so that the clip has no edit to hide the encoder's first frame.
  const std::string adts = MakeClip("sound.aac", "-f lavfi -i sine=d=2:r=48000 -ac 2 -c:a aac");
  const std::string clip = MakeClip("sound.m4a", "-i " + adts + " -c copy");
  return {AudioType(FourccSubtype(FourCC("mp4a")), 48'000, 2, 16, Hex("1190")),
          SamplesOf(clip, 48'000), clip};
}

TestStream AmrStream() {
  const std::string amr = ScratchPath("sound.amr-nb");
  // sox does the encoding; the copy into 3GP below only adds a container with packet times for
  // SamplesOf.
  OutputOf("sox -R -n -r 8000 -c 1 " + amr + " synth 2 sine 440 vol 0.5");
  const std::string clip = MakeClip("sound.3gp", "-i " + amr + " -c copy");
  return {AudioType(FourccSubtype(FourCC("samr")), 8'000, 1), SamplesOf(clip, 8'000), clip};
}

TestStream PcmStream() {
  const std::string clip =
      MakeClip("sound.mov", "-f lavfi -i sine=d=2:r=44100 -ac 2 -c:a pcm_s16le");
  return {AudioType(MEDIASUBTYPE_PCM, 44'100), SamplesOf(clip, 44'100), clip};
}

TestStream Encode(Codec codec) {
  switch (codec) {
    case Codec::H264:
      // b-adapt=0 stops the encoder from choosing the number of B pictures by content, and
      // b-pyramid=0 keeps them from serving as references.
      return IsoTypedStream("avc1", "-c:v libx264 -g 12 -bf 2 -x264-params b-pyramid=0:b-adapt=0");
    case Codec::H265:
      return IsoTypedStream("hvc1",
                            "-c:v libx265 -tag:v hvc1 -x265-params "
                            "log-level=none:keyint=12:bframes=2:b-pyramid=0:b-adapt=0");
    case Codec::Mpeg4:
      return IsoTypedStream("mp4v", "-c:v mpeg4 -g 12 -bf 2");
    case Codec::H263:
      // Baseline H.263 allows only a few fixed picture sizes; 64x48 is not one of them, 128x96 is.
      return VideoStream(EncodeVideo("128x96", "-c:v h263"), FourccSubtype(FourCC("h263")),
                         {128, 96});
    case Codec::Mjpeg:
      return VideoStream(EncodeVideo("64x48", "-c:v mjpeg"), FourccSubtype(FourCC("MJPG")),
                         {64, 48});
    case Codec::TwoFieldMjpeg:
      return TwoFieldStream();
    case Codec::Yuy2:
      return UncompressedStream("YUY2", "yuyv422");
    case Codec::Uyvy:
      return UncompressedStream("UYVY", "uyvy422");
    case Codec::Aac:
      return AacStream();
    case Codec::Amr:
      return AmrStream();
    case Codec::Pcm:
      return PcmStream();
  }
  throw std::invalid_argument("no such codec");
}

}  // namespace

TestStream TestStream::Delayed(REFERENCE_TIME delay) const {
  // The clip keeps its own times, so it does not show the delay.
  TestStream later{{}, samples, clip};
  later.type.Set(type);
  for (TestSample& sample : later.samples) {
    if (sample.start) *sample.start += delay;
    if (sample.stop) *sample.stop += delay;
  }
  return later;
}

const TestStream& EncodedStream(Codec codec) {
  static std::map<Codec, TestStream> streams;
  // If Encode throws, nothing is stored and the next call tries again. References handed out
  // earlier stay valid, as a map does not move its elements.
  if (!streams.contains(codec)) streams.emplace(codec, Encode(codec));
  return streams.at(codec);
}

CMediaType AudioType(const GUID& subtype, DWORD rate, WORD channels, WORD bits,
                     const Bytes& extra) {
  // Two channels of 16 bits make 4 bytes a frame, and at 44,100 frames 176,400 bytes a second.
  const auto frameSize = static_cast<WORD>(channels * bits / 8);
  const WAVEFORMATEX wave{
      static_cast<WORD>(subtype.Data1), channels, rate, rate * frameSize, frameSize, bits,
      static_cast<WORD>(extra.size())};
  CMediaType type;
  type.SetType(MEDIATYPE_Audio);
  type.SetSubtype(subtype);
  type.SetFormatType(FORMAT_WaveFormatEx);
  type.SetFormat(Join({BytesOfObject(wave), extra}));
  return type;
}

CMediaType SubtitleType(const char* language) {
  SUBTITLEINFO info{};
  // The copy stops at the field's size and adds no terminator; a shorter code is ended by the
  // zeroed structure.
  std::string_view(language).copy(info.IsoLang, sizeof info.IsoLang);
  CMediaType type;
  type.SetType(MEDIATYPE_Subtitle);
  type.SetSubtype(MEDIASUBTYPE_UTF8);
  type.SetFormatType(FORMAT_SubtitleInfo);
  type.SetFormat(BytesOfObject(info));
  return type;
}

TestStream NoiseStream(CMediaType type, int count, REFERENCE_TIME duration, size_t size) {
  TestStream stream{std::move(type)};
  // Each sample is a window one byte further on, so count extra bytes are enough. Three samples of
  // 128 bytes take 131, and the last covers bytes 2 to 129.
  const Bytes noise = Noise(size + count, size);
  for (int i = 0; i < count; ++i) {
    stream.samples.push_back(
        {ToBytes(ByteView(noise).subspan(i, size)), i * duration, (i + 1) * duration});
  }
  return stream;
}

TestStream PlainVideo(REFERENCE_TIME duration) {
  return NoiseStream(MakeVideoType({.size = {8, 8}, .duration = kFrame}), duration / kFrame, kFrame,
                     8 * 8 * 2);
}

TestStream PlainSound(REFERENCE_TIME duration) {
  constexpr REFERENCE_TIME kPiece = 100 * kMillisecond;
  // 100 ms at 8,000 frames a second and 2 bytes a frame is 1,600 bytes. A remainder is dropped:
  // 250 ms gives two samples.
  return NoiseStream(AudioType(MEDIASUBTYPE_PCM, 8'000, 1), duration / kPiece, kPiece, 1'600);
}

TestSample Text(std::string_view text, REFERENCE_TIME start, std::optional<REFERENCE_TIME> stop) {
  return {ToBytes(BytesOfText(text)), start, stop};
}
