// A source connected to a sink.
#pragma once

#include <gtest/gtest.h>

#include "common/fourcc.h"
#include "support/test_filters.h"

// A byte stream, whose subtype and format block tell it from others.
inline CMediaType StreamType(const char (&code)[5] = "test") {
  CMediaType type;
  type.SetType(MEDIATYPE_Stream);
  type.SetSubtype(FourccSubtype(FourCC(code)));
  type.SetFormatType(FORMAT_None);
  EXPECT_EQ(type.SetFormat(BytesOfText(code)), S_OK);
  return type;
}

struct Stream {
  explicit Stream(SinkOptions options = {}) : sink(graph.Add<TestSink>(std::move(options))) {
    EXPECT_EQ(graph.Connect(source.Get(), sink.Get()), S_OK);
  }

  TestGraph graph;
  ComPtr<TestSource> source = graph.Add<TestSource>(StreamType(), 64);
  ComPtr<TestSink> sink;
};
