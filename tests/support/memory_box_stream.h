// Boxes written to memory, for tests that link the box writer.
#pragma once

#include <gtest/gtest.h>

#include "isomux/boxes/box.h"
#include "support/allocation_faults.h"
#include "support/test_bytes.h"

struct MemoryBoxStream : CBoxStream {
  static constexpr HRESULT kFailure = E_ABORTED_BY_DOWNSTREAM_FILTER;

  HRESULT Write(ByteView piece) override {
    if (writeCount++ == failingWrite) return kFailure;
    const AllocationFaultPause pause;
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return S_OK;
  }

  Bytes bytes;
  size_t writeCount = 0;
  size_t failingWrite = SIZE_MAX;  // counted from 0
};

// The bytes of a box. Fails the test unless they are as many as the box announces.
inline Bytes Written(CBox& box) {
  MemoryBoxStream stream;
  const uint64_t size = box.GetSize();
  EXPECT_EQ(box.Write(&stream), S_OK);
  EXPECT_EQ(stream.bytes.size(), size);
  return stream.bytes;
}
inline Bytes Written(CBox&& box) { return Written(box); }
