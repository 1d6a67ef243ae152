// Movies spelled box by box, and read back.
#pragma once

#include <gtest/gtest.h>

#include "common/isoread/movie_reader.h"
#include "support/memory_source.h"
#include "support/spelled_boxes.h"

// A track of timescale 90,000 whose language is "eng". An empty media header leaves the box out.
inline std::string Trak(const std::string& tables, const std::string& mediaHeader = "vmhd",
                        int id = 1, const std::string& handler = "test") {
  return "[trak [tkhd #0 *8 #" + std::to_string(id) +
         " *68] [mdia [mdhd #0 *8 #90000 #5000 15C7 0000]" + "[hdlr #0 #0 '" + handler +
         "'] [minf " + (mediaHeader.empty() ? "" : "[" + mediaHeader + "] ") + "[stbl " + tables +
         "]]]]";
}

inline std::string AudioEntry(const std::string& type, const std::string& channelsAndBits,
                              uint32_t rate, const std::string& children = "") {
  return "[" + type + " *6 0001 *8 " + channelsAndBits + " #0 #" + std::to_string(rate << 16) +
         " " + children + "]";
}

struct TestMovie {
  explicit TestMovie(Bytes file) : source(std::move(file)), result(reader.Read()) {}
  explicit TestMovie(const std::string& spelling) : TestMovie(Boxes(spelling)) {}

  trakBox& Track(size_t index = 0) { return *reader.Tracks().at(index); }

  MemorySource source;
  MovieReader reader{&source};
  HRESULT result;
};

// "offset+size@start-end" for each sample of the table, with a * behind the sync samples.
inline std::string ListSamples(trakBox& track) {
  std::string list;
  SampleInfo info;
  for (int64_t n = 0; track.GetSampleInfo(n, &info) == S_OK; n += info.count) {
    list += (list.empty() ? "" : " ") + std::to_string(info.offset) + "+" +
            std::to_string(info.size) + "@" + std::to_string(info.start) + "-" +
            std::to_string(info.end) + (track.IsSyncSample(n) ? "*" : "");
  }
  return list;
}
