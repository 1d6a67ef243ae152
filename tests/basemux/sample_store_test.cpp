/*
 * Checks where the store puts its blocks, in memory or in a temporary file, and that a block
 * behaves the same in both places. The limit decides first, then a heap that refuses; after that
 * come the bounds of reads and writes, and finally three threads that share one store.
 */
#include "basemux/sample_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/result.h"
#include "support/allocation_faults.h"
#include "support/scratch.h"

namespace {

TEST(SampleStore, SpillsFromTheLimitUntilLessThanHalfOfItIsUsed) {
  CDiskOrMemoryAllocator store(1000);
  DiskOrMemoryBlock below, one, rest, block;
  EXPECT_EQ(store.AllocBuffer(&below, 499), S_OK);
  EXPECT_EQ(store.AllocBuffer(&one, 1), S_OK);
  EXPECT_EQ(store.AllocBuffer(&rest, 499), S_OK);
  EXPECT_EQ(store.MemoryUsed(), 999);
  // This byte would bring the use from 999 to the limit of 1000, so it goes to disk.
  EXPECT_EQ(store.AllocBuffer(&block, 1), QXMM_S_LOW_MEMORY_MODE);
  EXPECT_FALSE(block.InMemory());

  rest.Free();
  // 500 bytes are in use, which is not yet less than half, so the block goes to disk again. The
  // low memory code marked only the switch; this time the answer is plain S_OK.
  EXPECT_EQ(store.AllocBuffer(&block, 1), S_OK);
  EXPECT_FALSE(block.InMemory());
  EXPECT_EQ(store.MemoryUsed(), 500);

  one.Free();
  EXPECT_EQ(store.AllocBuffer(&block, 1), S_OK);
  EXPECT_TRUE(block.InMemory());
  // Reusing `block` gave up its range on disk, the last one, and the file went with it.
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST(SampleStore, SpillsWhenTheHeapRefuses) {
  CDiskOrMemoryAllocator store;
  DiskOrMemoryBlock block;
  const AllocationFault fault(0);
  EXPECT_EQ(store.AllocBuffer(&block, 100), QXMM_S_LOW_MEMORY_MODE);
  EXPECT_EQ(store.MemoryUsed(), 0);
}

TEST(SampleBlock, BehavesAlikeInMemoryAndOnDisk) {
  for (const int64_t limit : {1000, 0}) {
    CDiskOrMemoryAllocator store(limit);
    DiskOrMemoryBlock neighbour, block;
    Bytes read(5);
    EXPECT_EQ(block.Write(0, read), E_POINTER);
    // With a limit of 0 this first block answers the low memory code, hence the looser check. The
    // next one must answer S_OK in both rounds.
    ASSERT_TRUE(SUCCEEDED(store.AllocBuffer(&neighbour, 3)));
    ASSERT_EQ(store.AllocBuffer(&block, 6), S_OK);
    EXPECT_EQ(block.Write(1, Hex("'bcdef'")), S_OK);
    // Clears bytes 0 and 1, so the "b" written at 1 is lost and "cdef" stays.
    EXPECT_EQ(block.ZeroFill(2), S_OK);
    EXPECT_EQ(neighbour.Write(0, Hex("'xyz'")), S_OK);
    EXPECT_EQ(block.Read(1, read), S_OK);
    EXPECT_EQ(read, Hex("00 'cdef'"));
    EXPECT_EQ(block.Memory().size(), limit ? 6u : 0u);
    EXPECT_EQ(block.Read(2, read), E_INVALIDARG);
    // In 32 bits this offset plus 5 would wrap to 4 and seem to fit into 6 bytes.
    EXPECT_EQ(block.Write(UINT32_MAX, read), E_INVALIDARG);

    const std::string path = ScratchPath("copy");
    UniqueHandle copy(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_EQ(block.CopyToFile(copy.Get(), 4), S_OK);
    copy.Reset();
    EXPECT_EQ(LoadFile(path), Hex("0000 'cd'"));
  }
}

TEST(SampleStore, KeepsTheBlocksOfConcurrentThreadsApart) {
  CDiskOrMemoryAllocator store(2000);
  const auto work = [&](uint32_t seed) {
    for (uint32_t round = 0; round < 200; ++round) {
      const Bytes data = Noise(100 + round * 7 % 900, seed + round);
      DiskOrMemoryBlock blocks[3];
      for (auto& block : blocks) {
        ASSERT_TRUE(SUCCEEDED(store.AllocBuffer(&block, data.size())));
        ASSERT_EQ(block.Write(0, data), S_OK);
      }
      // Smaller than any block here, yet enough to move a whole one.
      uint32_t budget = 1;
      ASSERT_EQ(store.MoveToSpillFile(&blocks[0], data.size(), &budget), S_OK);
      for (const auto& block : blocks) {
        Bytes read(data.size());
        ASSERT_EQ(block.Read(0, read), S_OK);
        ASSERT_EQ(read, data);
      }
    }
  };
  std::thread threads[] = {std::thread(work, 0), std::thread(work, 1000), std::thread(work, 2000)};
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(store.MemoryUsed(), 0);
  // Leaves the spill mode that the threads may have ended in, after which no file may remain.
  store.SetMemoryMode(false);
  EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
