// The box and track reader. The input is a file, plain or fragmented.

#include <sanitizer/allocator_interface.h>

#include <algorithm>

#include "common/isoread/movie_reader.h"
#include "common/media/media_type_text.h"
#include "fuzz/fuzz_input.h"
#include "support/memory_source.h"

namespace {

// A few bytes of table can describe billions of samples.
constexpr int kSamplesToRead = 24;
constexpr int kMostMediaTypes = 32;
constexpr int64_t kPlaces[] = {0,          1,         20'000, 1'000'000, INT32_MAX,
                               UINT32_MAX, INT64_MAX, -1,     INT64_MIN};

// However few bytes its samples take, a file may not cost the reader more than a fixed multiple of
// its size, all of an input's allocations together. The rest is for the smallest inputs.
constexpr size_t kHeapPerFileByte = 128;
constexpr size_t kHeapBesides = 1 << 20;

// The most that the heap has held since it was last set.
size_t g_heapPeak = 0;

void NoteAllocation(const volatile void*, size_t) {
  g_heapPeak = std::max(g_heapPeak, __sanitizer_get_current_allocated_bytes());
}

void NoteRelease(const volatile void*) {}

void ReadMediaTypes(trakBox& track) {
  CMediaType type;
  for (int index = 0; track.GetMediaType(index, &type) == S_OK; ++index) {
    REQUIRE(index < kMostMediaTypes);
    Touch(FormatBytes(type));
    MediaTypeText(&type);
  }
  track.HasKnownVideoCodec();
}

void ReadSamples(trakBox& track, ByteView file) {
  SampleInfo info;
  int64_t sample = 0;
  for (int i = 0; i < kSamplesToRead && track.GetSampleInfo(sample, &info) == S_OK; ++i) {
    REQUIRE(info.count > 0);
    CBuffer bytes;
    if (track.AppendSample(sample, &bytes) == S_OK && info.size > 0) {
      REQUIRE(info.offset <= file.size() && info.size <= file.size() - info.offset);
      REQUIRE(std::ranges::equal(bytes.View(), file.subspan(info.offset, info.size)));
    }
    sample += info.count;
  }
}

void LookUp(trakBox& track, int64_t place) {
  int64_t sample = 0;
  REFERENCE_TIME start = 0, stop = 0;
  SampleInfo info;
  ChunkPlace chunk;
  track.GetSampleInfo(place, &info);
  track.SampleToChunk(place, &chunk);
  track.SampleTimes(place, &start, &stop);
  track.SampleAtTime(place, &sample);
  track.IsSyncSample(place);
  track.NextSyncSampleAtTime(place, &sample);
  track.PrevSyncSampleAtTime(place, &sample);
}

void Question(trakBox& track, ByteView file) {
  ReadSamples(track, file);
  for (const int64_t place : kPlaces) LookUp(track, place);
  LookUp(track, int64_t{track.SampleCount()} - 1);
  track.AverageSampleSize();
  track.AverageBytesPerSecond();
  track.AverageSampleDuration();
  track.MaxSampleSize();
}

void ReadTrack(trakBox& track, ByteView file) {
  track.ReadFragmentsUntilSample(0);
  ReadMediaTypes(track);
  Question(track, file);
  if (!track.IsFragmented()) return;

  track.ReadNextFragment();
  track.DropTableAtNextRun();
  track.ReadFragmentsUntilTime(INT64_MAX);
  Question(track, file);
  for (const int64_t time : {int64_t{0}, int64_t{1'000'000}, INT64_MAX, INT64_MIN}) {
    track.SeekFragment(time);
    LookUp(track, time);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  REQUIRE(__sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteRelease));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t heapBefore = __sanitizer_get_current_allocated_bytes();
  g_heapPeak = heapBefore;
  {
    MemorySource source(ToBytes({data, size}));
    MovieReader reader(&source);
    if (reader.Read() == S_OK) {
      for (const auto& track : reader.Tracks()) ReadTrack(*track, source.bytes);
    }
  }
  REQUIRE(g_heapPeak - heapBefore <= kHeapPerFileByte * size + kHeapBesides);
  return 0;
}
