// Streams as an encoder delivers them: in decode order, with presentation times.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/media/media_type.h"
#include "support/test_bytes.h"

inline constexpr REFERENCE_TIME kSecond = 10'000'000;
inline constexpr REFERENCE_TIME kMillisecond = 10'000;

struct TestSample {
  Bytes data;
  std::optional<REFERENCE_TIME> start;
  std::optional<REFERENCE_TIME> stop;
  bool sync = true;
};

struct TestStream {
  CMediaType type;
  std::vector<TestSample> samples = {};
  // A file that decodes to the same content; empty for a made-up stream.
  std::string clip = {};

  // The same stream, that much later.
  TestStream Delayed(REFERENCE_TIME delay) const;
};

enum class Codec { H264, H265, Mpeg4, H263, Mjpeg, TwoFieldMjpeg, Yuy2, Uyvy, Aac, Amr, Pcm };

// Two seconds from a real encoder, starting at 0. Video has 25 pictures a second; H.264, H.265 and
// MPEG-4 Visual have B pictures.
const TestStream& EncodedStream(Codec codec);

// `extra` follows the WAVEFORMATEX.
CMediaType AudioType(const GUID& subtype, DWORD rate, WORD channels = 2, WORD bits = 16,
                     const Bytes& extra = {});
CMediaType SubtitleType(const char* language = "");

// `count` samples of `size` bytes of noise, end to end from 0.
TestStream NoiseStream(CMediaType type, int count, REFERENCE_TIME duration, size_t size);
// Streams that need no encoder and still decode: 8 by 8 pixels of YUY2 at 25 pictures a second, and
// 8,000 frames a second of mono PCM in samples of 100 ms.
TestStream PlainVideo(REFERENCE_TIME duration);
TestStream PlainSound(REFERENCE_TIME duration);

TestSample Text(std::string_view text, REFERENCE_TIME start, std::optional<REFERENCE_TIME> stop);
