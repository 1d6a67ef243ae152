/*
 * Tests the reader on whole files: against what ffprobe reports for generated clips, against
 * spelled boxes with odd or broken structure, and under failing allocations and damaged bytes. The
 * comparisons load a clip into memory, read its movie box, and then have each track read or seek
 * its fragments before samples are asked for, since these are known to the track only after that.
 * ReadEverything() runs this whole course in one call and serves the tests that need a single
 * result for a file.
 */
#include <random>

#include "common/fourcc.h"
#include "common/isoread/spelled_movie.h"
#include "common/media/media_type.h"
#include "support/allocation_faults.h"
#include "support/media_programs.h"
#include "support/scratch.h"

namespace {

// Video at an uneven rate with a sync sample every second, and sound.
std::string Clip(const std::string& flags, int seconds = 2) {
  // The filter drops the fourth picture, so that one duration differs from the rest and a constant
  // one would be noticed. At 10 pictures a second, -g 10 is what gives the sync sample each
  // second.
  return MakeClip(
      "tracks.mp4",
      "-f lavfi -i testsrc=s=32x32:r=10 -f lavfi -i sine=r=8000 -t " + std::to_string(seconds) +
          " -vf 'select=not(eq(n\\,3))' -fps_mode vfr -c:v libx264 -g 10 -bf 0 -c:a aac "
          "-metadata:s:a language=fra -use_editlist 0 -movflags " +
          flags);
}

// Video whose pictures are presented in another order than they are decoded.
std::string ReorderedClip(const std::string& flags) {
  return MakeClip("pictures.mp4",
                  "-f lavfi -i testsrc=s=32x32:r=10 -t 2 -c:v libx264 -x264-params "
                  "b-pyramid=none:b-adapt=0:bframes=2 -movflags " +
                      flags);
}

// Asks for everything that a demultiplexer would, and answers the first failure.
HRESULT ReadEverything(MemorySource* source) {
  MovieReader movie(source);
  RETURN_IF_FAILED(movie.Read());
  for (const auto& track : movie.Tracks()) {
    // The first round works from the start of the file, the second from the farthest point, so
    // that both reading on and the index are exercised.
    for (const int64_t time : {int64_t{0}, INT64_MAX}) {
      RETURN_IF_FAILED(track->SeekFragment(time));
      RETURN_IF_FAILED(track->ReadFragmentsUntilSample(INT64_MAX));
      CMediaType type;
      RETURN_IF_FAILED(track->GetMediaType(0, &type));
      SampleInfo info;
      // The clips have about 20 pictures, so this also asks for numbers past the end. These must
      // not give a failure code, or an intact file would not end in S_OK.
      for (int n = 0; n < 50; ++n) RETURN_IF_FAILED(track->GetSampleInfo(n, &info));
      int64_t sample = 0;
      RETURN_IF_FAILED(track->PrevSyncSampleAtTime(time, &sample));
    }
  }
  return S_OK;
}

TEST(MovieReader, FindsTheSamplesThatFfprobeFinds) {
  for (const std::string flags :
       {"faststart", "frag_keyframe", "frag_keyframe+empty_moov",
        "frag_keyframe+empty_moov+default_base_moof", "frag_keyframe+empty_moov+omit_tfhd_offset",
        "empty_moov+separate_moof -frag_duration 300000"}) {
    SCOPED_TRACE(flags);
    TestMovie movie(LoadFile(Clip(flags)));
    ASSERT_EQ(movie.result, S_OK);
    ASSERT_EQ(movie.reader.Tracks().size(), 2U);
    EXPECT_STREQ(movie.Track(1).Language(), "fra");
    EXPECT_EQ(movie.Track(1).HandlerType(), FourCC("soun"));
    for (const int stream : {0, 1}) {
      trakBox& track = movie.Track(stream);
      // A fragmented track runs into the end of the file, while one with a complete movie box has
      // nothing to look for. After this call the table covers the whole track.
      ASSERT_EQ(track.ReadFragmentsUntilSample(INT64_MAX), track.IsFragmented() ? S_FALSE : S_OK);
      const std::vector<Packet> packets = ProbePackets(Clip(flags), std::to_string(stream));
      ASSERT_EQ(track.SampleCount(), packets.size());
      for (size_t n = 0; n < packets.size(); ++n) {
        SampleInfo info;
        ASSERT_EQ(track.GetSampleInfo(n, &info), S_OK);
        EXPECT_EQ(static_cast<int64_t>(info.offset), packets[n].position) << n;
        EXPECT_EQ(info.size, packets[n].data.size()) << n;
        EXPECT_EQ(info.start, packets[n].dts) << n;
        // Durations in the file may be uneven, so the end is checked against the start of the next
        // packet. The last has no successor and must end with the track.
        EXPECT_EQ(info.end, n + 1 < packets.size() ? packets[n + 1].dts : track.TotalDuration());
        // Of a run only the first sample can be marked, which does not do justice to sound.
        if (track.IsFragmented() && stream == 1) continue;
        EXPECT_EQ(track.IsSyncSample(n), packets[n].sync) << n;
      }
    }
  }
}

TEST(MovieReader, SeeksToTheRightSampleThroughTheFragmentIndex) {
  const std::string clip = Clip("frag_keyframe+empty_moov", 20);
  TestMovie movie(LoadFile(clip));
  for (const int stream : {0, 1}) {
    trakBox& track = movie.Track(stream);
    const std::vector<Packet> packets = ProbePackets(clip, std::to_string(stream));
    // The order goes from the middle back to the start and then to the end, so the same track has
    // to seek in both directions.
    for (const size_t n : {packets.size() / 2, size_t{3}, packets.size() - 1}) {
      // One unit past the start lies within the sample, so rounding down must find it.
      const int64_t time = packets[n].dts + 1;
      int64_t sample = 0;
      SampleInfo info;
      ASSERT_EQ(track.SeekFragment(time), S_OK);
      ASSERT_EQ(track.ReadFragmentsUntilTime(time), S_OK);
      // The number counts within the present table and not within the file, which is why the
      // sample is checked by its offset and start.
      ASSERT_EQ(track.TimeToSampleNumber(time, &sample), S_OK);
      ASSERT_EQ(track.GetSampleInfo(sample, &info), S_OK);
      EXPECT_EQ(static_cast<int64_t>(info.offset), packets[n].position);
      EXPECT_EQ(info.start, packets[n].dts);
      // A fragment covers a second: up to 10 pictures, or about 8 frames of 1024 sound samples at
      // 8000 Hz. More than 12 would mean that the seek had read through neighbouring fragments.
      EXPECT_LE(track.SampleCount(), 12U) << "one fragment is enough";
    }
  }
}

TEST(MovieReader, FindsThePresentationTimesThatFfprobeFinds) {
  for (const std::string flags : {"faststart", "frag_keyframe+empty_moov"}) {
    const std::string clip = ReorderedClip(flags + " -use_editlist 0");
    // Makes sure that the encoder did reorder pictures. Otherwise the offsets would be constant
    // and the test would pass without showing anything.
    ASSERT_NE(ProbePictureTypes(clip).find('B'), std::string::npos);
    TestMovie movie(LoadFile(clip));
    trakBox& track = movie.Track();
    ASSERT_EQ(track.ReadFragmentsUntilSample(INT64_MAX), track.IsFragmented() ? S_FALSE : S_OK);
    const std::vector<Packet> packets = ProbePackets(clip, "0");
    ASSERT_EQ(track.SampleCount(), packets.size()) << flags;
    int64_t earliest = INT64_MAX;
    for (size_t n = 0; n < packets.size(); ++n) {
      EXPECT_EQ(track.CompositionOffset(n), packets[n].pts - packets[n].dts) << flags << n;
      // The earliest picture need not be the first to be decoded, so the minimum is taken over all
      // packets.
      earliest = std::min(earliest, packets[n].pts);
    }
    int64_t found = 0;
    EXPECT_EQ(track.EarliestPresentationTime(&found), S_OK);
    EXPECT_EQ(found, earliest) << flags;
  }
}

TEST(MovieReader, HandsOnTheEditListAsTheFileHasIt) {
  // Rates are in units of 1/65536, so 0001 8000 is 98304, or one and a half. In version 0 a media
  // time of -1 must keep its sign when widened. In version 1 duration and time have 64 bits, so #1
  // #0 is 4294967296. The damaged list announces two edits and holds one.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"[edts [elst #0 #2 #500 #-1 0001 0000 #1000 #20 0001 8000]]", "500/-1/65536 1000/20/98304 "},
      {"[edts [elst 01000000 #1 #1 #0 FFFFFFFF FFFFFFFF 0002 0000]]", "4294967296/-1/131072 "},
      // A damaged edit list is left out.
      {"[edts [elst #0 #2 #500 #-1 0001 0000]]", ""},
  };
  for (const auto& [edits, listed] : cases) {
    std::string trak = Trak("");
    trak.insert(trak.find("[mdia"), edits);
    const TestMovie movie("[moov " + trak + "]");
    ASSERT_EQ(movie.result, S_OK) << edits;
    std::string list;
    for (const Edit& edit : movie.reader.Tracks().at(0)->EditList()) {
      list += std::to_string(edit.duration) + "/" + std::to_string(edit.mediaTime) + "/" +
              std::to_string(edit.rate) + " ";
    }
    EXPECT_EQ(list, listed);
  }
}

TEST(MovieReader, NeedsAWholeMovieBox) {
  const std::string trak = Trak("");
  // A size of 0 means up to the end of the file: for 'moov' that is fine, but an 'mdat' of that
  // kind swallows the movie box behind it. The index of the second case promises 9 entries and has
  // none, which must not spoil the movie.
  const std::pair<std::string, HRESULT> cases[] = {
      {"[ftyp] #0 'moov'" + trak, S_OK},
      {"[moov " + trak + "[mvex]] [mfra [tfra #0 #1 #0 #9] [mfro #0 #48]]", S_OK},
      {"", VFW_E_INVALID_FILE_FORMAT},
      {"[ftyp] #0 'mdat' [moov " + trak + "]", VFW_E_INVALID_FILE_FORMAT},
      {"#9999 'moov'" + trak, VFW_E_INVALID_FILE_FORMAT},
      {"[moov #9999 'udta'" + trak + "]", VFW_E_INVALID_FILE_FORMAT},
  };
  for (const auto& [spelling, result] : cases) {
    const TestMovie movie(spelling);
    EXPECT_EQ(movie.result, result) << spelling;
    // A failed reading must not leave half-built tracks behind.
    EXPECT_EQ(movie.reader.Tracks().size(), result == S_OK ? 1U : 0U);
  }
}

TEST(MovieReader, ReportsEveryFailedAllocation) {
  for (const std::string& file :
       {Clip("frag_keyframe"), Clip("frag_keyframe+empty_moov"), ReorderedClip("faststart"),
        ReorderedClip("frag_keyframe+empty_moov")}) {
    MemorySource source(LoadFile(file));
    // Each round lets one later allocation fail and reads from the beginning. The first round in
    // which the fault no longer strikes has passed all allocations, and ends the loop.
    for (size_t index = 0;; ++index) {
      // The fault lives only inside this lambda. The source is created before it and the assertion
      // runs after it, so neither uses up the count or is struck itself.
      const auto [hr, struck] = [&] {
        const AllocationFault fault(index);
        const HRESULT result = ReadEverything(&source);
        return std::pair(result, fault.Struck());
      }();
      ASSERT_EQ(hr, struck ? E_OUTOFMEMORY : S_OK) << index;
      if (!struck) break;
    }
  }
}

// Under the sanitizers this also finds overflows and stray reads.
TEST(MovieReader, NeverNeedsMuchMemoryForADamagedFile) {
  constexpr uint32_t kExtremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (const char* flags : {"faststart", "frag_keyframe", "frag_keyframe+empty_moov"}) {
    const Bytes file = LoadFile(Clip(flags));
    // The fixed seed makes a failure repeatable, so that the reported position can be looked into
    // again.
    std::mt19937 random(1);
    int refused = 0;
    for (size_t at = 0; at + 4 <= file.size(); ++at) {
      if (ByteCursor next(ByteView(file).subspan(at)); next.ReadU32() == FourCC("mdat")) {
        // Here at stands on the type, 4 bytes into the box. For a box from 100 to 1100 it goes
        // from 104 to 1096, so the next write hits the last four bytes of the payload and the walk
        // continues with the box behind.
        at += ByteCursor(ByteView(file).subspan(at - 4)).ReadU32() - 8;  // nobody reads samples
      }
      // A fresh copy for each position, so that there is one damaged number at a time and errors
      // do not pile up.
      MemorySource source(file);
      std::ranges::copy(BigEndian<4>(kExtremes[random() % 5]), &source.bytes[at]);
      const HRESULT hr = ReadEverything(&source);
      ASSERT_NE(hr, E_OUTOFMEMORY) << flags << " at " << at;
      refused += FAILED(hr);
    }
    // Guards against a test that proves nothing: if the damage missed the fields that matter,
    // hardly any reading would fail.
    EXPECT_GT(refused, 100);
  }
}

}  // namespace
