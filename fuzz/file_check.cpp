/*
 * Parses an MP4 file from its bytes and stops the program at the first contradiction. For each
 * track, the tables of sizes, durations, sync samples and chunks are held against one another,
 * then chunk offsets and sizes are turned into views of the samples. The views point into the
 * file, which lets the last step sort them by address across tracks to find overlaps and samples
 * outside the media data. The file therefore has to outlive the result.
 */
#include "fuzz/file_check.h"

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "support/box_finder.h"

namespace {

using Words = std::vector<uint32_t>;

// The rows of a box that counts them.
Words ReadTable(ByteView tables, const char* type, size_t wordsPerRow) {
  // The first word is version and flags, the second the number of rows: 3 rows of 2 words make 8
  // words in all.
  const Words words = BoxWords(tables, std::string("stbl/") + type);
  REQUIRE(words.size() >= 2 && words.size() == 2 + words[1] * wordsPerRow);
  return {words.begin() + 2, words.end()};
}

bool HasTable(ByteView tables, const char* type) {
  return ChildTypes(tables, "stbl").find(type) != std::string::npos;
}

struct RunTotals {
  uint64_t samples = 0;
  uint64_t sum = 0;
};

// Takes pairs of a count and a value: (3, 100) and (2, 50) give 5 samples and a sum of 400.
RunTotals AddUpRuns(const Words& runs) {
  RunTotals totals;
  for (size_t i = 0; i < runs.size(); i += 2) {
    totals.samples += runs[i];
    totals.sum += uint64_t{runs[i]} * runs[i + 1];
  }
  return totals;
}

// Passes over the version and flags, and answers the size of a time in that version.
size_t ReadTimeSize(ByteCursor* box) { return box->ReadU32() >> 24 == 1 ? 8 : 4; }

// In 'mvhd' and 'mdhd' the timescale lies between the dates and the duration; in 'tkhd' the track's
// number and a reserved field do.
uint64_t ReadDuration(ByteView payload, size_t reserved = 0) {
  ByteCursor header(payload);
  const size_t timeSize = ReadTimeSize(&header);
  header.Skip(2 * timeSize);
  // This is the timescale, or the track's number in 'tkhd'; neither may be 0.
  REQUIRE(header.ReadU32() != 0);
  header.Skip(reserved);
  const uint64_t duration = header.ReadUInt(timeSize);
  REQUIRE(header.Ok());
  return duration;
}

void CheckEdits(ByteView file, ByteView track) {
  const uint64_t duration = ReadDuration(FindPayload(track, "trak/tkhd"), 4);
  REQUIRE(duration <= ReadDuration(FindPayload(file, "moov/mvhd")));
  if (ChildTypes(track, "trak").find("edts") == std::string::npos) return;

  ByteCursor edits(FindPayload(track, "trak/edts/elst"));
  const size_t timeSize = ReadTimeSize(&edits);
  uint64_t sum = 0;
  for (uint32_t count = edits.ReadU32(); count > 0; --count) {
    sum += edits.ReadUInt(timeSize);
    // Read without a sign, so a negative time shows in the top bit, which is bit 31 or 63
    // depending on the version.
    const uint64_t mediaTime = edits.ReadUInt(timeSize);
    // Only an edit in front of another may be empty, which a negative time says.
    REQUIRE(count > 1 || mediaTime >> (8 * timeSize - 1) == 0);
    edits.Skip(4);  // rate
  }
  // The edits, empty ones included, have to fill the track's duration exactly and leave no bytes
  // over.
  REQUIRE(edits.Ok() && edits.AtEnd() && sum == duration);
}

void CheckTimes(ByteView track, ByteView tables, uint32_t sampleCount) {
  const RunTotals times = AddUpRuns(ReadTable(tables, "stts", 2));
  REQUIRE(times.samples == sampleCount);
  // The sample durations have to add up to the media's duration, both in the media's timescale.
  REQUIRE(times.sum == ReadDuration(FindPayload(track, "trak/mdia/mdhd")));
  if (HasTable(tables, "ctts")) {
    REQUIRE(AddUpRuns(ReadTable(tables, "ctts", 2)).samples == sampleCount);
  }
}

void CheckSyncSamples(ByteView tables, uint32_t sampleCount) {
  if (!HasTable(tables, "stss")) return;
  uint32_t previous = 0;
  for (const uint32_t number : ReadTable(tables, "stss", 1)) {
    // Sample numbers count from 1 and rise strictly, so a 0 or a duplicate fails here too.
    REQUIRE(number > previous && number <= sampleCount);
    previous = number;
  }
}

// The number of samples in each chunk.
Words ExpandChunkRuns(const Words& runs, size_t chunkCount) {
  Words counts;
  for (size_t i = 0; i < runs.size(); i += 3) {
    // A row holds its first chunk, the samples per chunk and the sample entry, and lasts until the
    // next row's first chunk. With 5 chunks, rows (1, 10, 1) and (4, 7, 1) give 10, 10, 10, 7, 7.
    // A next first chunk of 0 wraps to a huge number, which the check below stops before the
    // resize.
    const size_t last = i + 3 < runs.size() ? runs[i + 3] - 1 : chunkCount;
    REQUIRE(runs[i] == counts.size() + 1 && runs[i] <= last && last <= chunkCount);
    REQUIRE(runs[i + 1] > 0 && runs[i + 2] == 1);
    counts.resize(last, runs[i + 1]);
  }
  REQUIRE(counts.size() == chunkCount);
  return counts;
}

uint64_t PcmFrameSize(ByteView tables) {
  ByteCursor entry(FindPayload(tables, "stbl/stsd"));
  // Passes over version, entry count, the entry's size and type, and 16 more bytes up to the
  // channel count. Two channels of 16 bits then make 2 * 16 / 8 = 4 bytes.
  entry.Skip(32);
  const uint64_t channels = entry.ReadU16();
  return channels * entry.ReadU16() / 8;
}

// A length, the text, and perhaps boxes about it.
void CheckText(ByteView sample) {
  ByteCursor cursor(sample);
  cursor.Skip(cursor.ReadU16());
  REQUIRE(cursor.Ok());
  ChildTypes(cursor.Rest());  // throws unless they fit
}

TrackSamples CheckTrack(ByteView file, ByteView track) {
  const ByteView tables = FindBox(track, "trak/mdia/minf/stbl");
  const Words sizes = BoxWords(tables, "stbl/stsz");
  // A common size of 1 is taken to mean PCM. The table then has no rows, and the real frame size
  // comes from the sample entry.
  const bool isPcm = sizes.at(1) == 1;
  const uint32_t sampleCount = sizes.at(2);
  REQUIRE(sizes.size() == (isPcm ? 3 : 3 + size_t{sampleCount}));
  CheckEdits(file, track);
  CheckTimes(track, tables, sampleCount);
  CheckSyncSamples(tables, sampleCount);

  const Words offsets = ReadTable(tables, "stco", 1);
  const Words counts = ExpandChunkRuns(ReadTable(tables, "stsc", 3), offsets.size());
  TrackSamples samples;
  uint64_t placed = 0;
  for (size_t chunk = 0; chunk < offsets.size(); ++chunk) {
    ByteCursor data(file);
    data.Skip(offsets[chunk]);
    // With 100 frames of 4 bytes, the chunk becomes one view of 400 bytes, while placed still goes
    // up by 100.
    if (isPcm) samples.push_back(data.ReadBytes(counts[chunk] * PcmFrameSize(tables)));
    placed += counts[chunk];
    while (!isPcm && samples.size() < placed) {
      // The number of samples so far is also the index of the next size, which runs on from chunk
      // to chunk.
      samples.push_back(data.ReadBytes(sizes.at(3 + samples.size())));
    }
    REQUIRE(data.Ok());
  }
  REQUIRE(placed == sampleCount);
  const std::string entry = ChildTypes(tables, "stbl/stsd");
  if (entry == "tx3g" || entry == "text") std::ranges::for_each(samples, CheckText);
  return samples;
}

void CheckPlaces(const std::vector<TrackSamples>& tracks, ByteView mediaData) {
  TrackSamples all;
  for (const TrackSamples& track : tracks) all.insert(all.end(), track.begin(), track.end());
  std::ranges::sort(all, {}, &ByteView::data);
  const uint8_t* position = mediaData.data();
  for (const ByteView sample : all) {
    // Gaps are allowed, overlap is not. As position starts at the media data, a sample in front of
    // it fails here as well.
    REQUIRE(sample.data() >= position);
    position = sample.data() + sample.size();
  }
  REQUIRE(position <= mediaData.data() + mediaData.size());
}

}  // namespace

std::vector<TrackSamples> CheckFile(ByteView file) {
  REQUIRE(ChildTypes(file).starts_with("ftyp"));
  const std::string children = ChildTypes(file, "moov");
  std::vector<TrackSamples> tracks;
  // The number of tracks checked so far is the index of the next one. Stepping on by one keeps the
  // same 'trak' from being found again.
  for (size_t at = 0; (at = children.find("trak", at)) != std::string::npos; ++at) {
    const std::string path = "moov/trak[" + std::to_string(tracks.size()) + "]";
    tracks.push_back(CheckTrack(file, FindBox(file, path)));
  }
  CheckPlaces(tracks, FindPayload(file, "mdat"));
  return tracks;
}
