#include "common/isoread/mpeg_audio_header.h"

#include "common/fourcc.h"
#include "common/media/bit_reader.h"

namespace {

// By the ID bit: MPEG-2's lower rates, then MPEG-1.
constexpr uint32_t kSampleRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

// In kbit/s, by the ID bit and the layer. 0 is the free format.
constexpr uint16_t kBitRates[2][3][15] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};

constexpr uint32_t kSingleChannelMode = 3;

struct FrameHeader {
  uint32_t layer;  // 1 to 3
  uint32_t bitRate;
  uint32_t sampleRate;
  uint32_t mode;
  uint32_t modeExtension;
  uint32_t emphasis;
  bool protection, privateBit, copyright, original;
};

// The reads follow the header's bit order and add up to 32 bits, so skipped fields must still be
// stepped over.
std::optional<FrameHeader> ReadFrameHeader(ByteView bytes) {
  BitReader bits(bytes);
  FrameHeader header{};
  bits.SkipBits(12);  // sync
  const bool id = bits.ReadBit();
  header.layer = 4 - bits.ReadBits(2);
  header.protection = bits.ReadBit();
  const uint32_t bitRateIndex = bits.ReadBits(4);
  const uint32_t sampleRateIndex = bits.ReadBits(2);
  bits.SkipBits(1);  // padding
  header.privateBit = bits.ReadBit();
  header.mode = bits.ReadBits(2);
  header.modeExtension = bits.ReadBits(2);
  header.copyright = bits.ReadBit();
  header.original = bits.ReadBit();
  header.emphasis = bits.ReadBits(2);
  // Has to come before the lookups: each of these values would index past the end of a table.
  if (!bits.Ok() || header.layer == 4 || bitRateIndex == 15 || sampleRateIndex == 3) return {};
  // For MPEG-1 layer III, index 9 selects 128, giving 128000 bit/s.
  header.bitRate = kBitRates[id][header.layer - 1][bitRateIndex] * 1000;
  header.sampleRate = kSampleRates[id][sampleRateIndex];
  return header;
}

WAVEFORMATEX MakeWaveFormat(const FrameHeader& header, WORD tag, size_t structureSize) {
  const uint32_t frameSize = header.layer == 1 ? 12 * header.bitRate / header.sampleRate * 4
                                               : 144 * header.bitRate / header.sampleRate;
  WAVEFORMATEX format{};
  format.wFormatTag = tag;
  format.nChannels = header.mode == kSingleChannelMode ? 1 : 2;
  format.nSamplesPerSec = header.sampleRate;
  format.nAvgBytesPerSec = header.bitRate / 8;
  // The free format has no known bit rate, and its computed frame size of 0 would be no usable
  // alignment, so 1 stands in.
  format.nBlockAlign = static_cast<WORD>(header.bitRate == 0 ? 1 : frameSize);
  // Counts only the bytes that follow the WAVEFORMATEX, so the size passed in must be that of the
  // whole structure.
  format.cbSize = static_cast<WORD>(structureSize - sizeof format);
  return format;
}

MPEGLAYER3WAVEFORMAT MakeLayer3Format(const FrameHeader& header) {
  MPEGLAYER3WAVEFORMAT format{};
  format.wfx = MakeWaveFormat(header, WAVE_FORMAT_MPEGLAYER3, sizeof format);
  format.wID = 1;       // MPEG
  format.fdwFlags = 2;  // no padding
  format.nBlockSize = 1152;
  format.nFramesPerBlock = 1;
  format.nCodecDelay = 1393;
  return format;
}

MPEG1WAVEFORMAT MakeLayer1Or2Format(const FrameHeader& header) {
  constexpr int kIsMpeg1 = 16;
  MPEG1WAVEFORMAT format{};
  format.wfx = MakeWaveFormat(header, WAVE_FORMAT_MPEG, sizeof format);
  format.fwHeadLayer = static_cast<WORD>(header.layer);
  format.dwHeadBitrate = header.bitRate;
  // The structure wants one bit per mode instead of the mode's number: single channel, mode 3,
  // becomes 8.
  format.fwHeadMode = static_cast<WORD>(1 << header.mode);
  format.fwHeadModeExt = static_cast<WORD>(1 << header.modeExtension);
  format.wHeadEmphasis = static_cast<WORD>(header.emphasis);
  format.fwHeadFlags = static_cast<WORD>(kIsMpeg1 | header.protection << 3 | header.original << 2 |
                                         header.copyright << 1 | int{header.privateBit});
  return format;
}

}  // namespace

std::optional<MpegAudioFormat> ParseMpegAudioHeader(ByteView bytes) {
  const std::optional<FrameHeader> header = ReadFrameHeader(bytes);
  if (!header) return {};
  if (header->layer == 3) return MakeLayer3Format(*header);
  return MakeLayer1Or2Format(*header);
}

HRESULT MpegAudioMediaType(const MpegAudioFormat& format, CMediaType* type) {
  // The visitor sees the concrete structure, so the format block holds all of it, including the
  // fields behind the WAVEFORMATEX.
  return std::visit(
      [type](const auto& structure) {
        type->InitMediaType();
        type->SetType(MEDIATYPE_Audio);
        type->SetSubtype(WaveFormatSubtype(structure.wfx.wFormatTag));
        type->SetFormatType(FORMAT_WaveFormatEx);
        type->SetTemporalCompression(true);
        return type->SetFormat(BytesOfObject(structure));
      },
      format);
}
