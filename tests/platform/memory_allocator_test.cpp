// What pins count on in the platform's allocator, on Linux as on Windows.

#include <gtest/gtest.h>

#include <future>

#include "common/com_ptr.h"

namespace {

// Each test gets a fresh allocator made through COM, so COM must already be initialised on the
// thread that runs SetUp.
class MemoryAllocator : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(m_allocator.CreateInstance(CLSID_MemoryAllocator), S_OK); }

  // SetProperties insists on somewhere to report what it settled on; the tests look at the result
  // code alone.
  HRESULT Size(ALLOCATOR_PROPERTIES request) {
    ALLOCATOR_PROPERTIES actual;
    return m_allocator->SetProperties(&request, &actual);
  }
  HRESULT Take(ComPtr<IMediaSample>& sample) {
    return m_allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0);
  }

  ComPtr<IMemAllocator> m_allocator;
};

TEST_F(MemoryAllocator, KeepsItsSizeWhileCommittedOrWhileABufferIsLent) {
  ComPtr<IMediaSample> sample;
  // Two buffers of 64 bytes, aligned to 4, with no prefix.
  ASSERT_EQ(Size({2, 64, 4, 0}), S_OK);
  EXPECT_EQ(Take(sample), VFW_E_NOT_COMMITTED);
  ASSERT_EQ(m_allocator->Commit(), S_OK);
  EXPECT_EQ(Size({1, 8, 1, 0}), VFW_E_ALREADY_COMMITTED);
  ASSERT_EQ(Take(sample), S_OK);
  ASSERT_EQ(m_allocator->Decommit(), S_OK);
  // Decommitting does not free a buffer that is still lent, so the size stays locked and all 64
  // bytes must remain writable below.
  EXPECT_EQ(Size({1, 8, 1, 0}), VFW_E_BUFFERS_OUTSTANDING);

  BYTE* bytes = nullptr;
  ASSERT_EQ(sample->GetPointer(&bytes), S_OK);
  std::fill_n(bytes, 64, 1);
  EXPECT_EQ(sample->SetActualDataLength(65), VFW_E_BUFFER_OVERFLOW);
  // The last outstanding sample goes back here, which is what lets the next resize succeed.
  sample.Reset();
  EXPECT_EQ(Size({1, 8, 1, 0}), S_OK);
}

TEST_F(MemoryAllocator, HandsAReturnedBufferToAWaitingThreadWithoutItsProperties) {
  // With a single buffer, a second Take has to wait until the first sample is released.
  ASSERT_EQ(Size({1, 64, 1, 0}), S_OK);
  ASSERT_EQ(m_allocator->Commit(), S_OK);
  ComPtr<IMediaSample> first, second;
  ASSERT_EQ(Take(first), S_OK);
  REFERENCE_TIME start = 1, stop = 2;
  first->SetTime(&start, &stop);
  first->SetSyncPoint(TRUE);

  auto taken = std::async(std::launch::async, [&] { return Take(second); });
  // A timeout shows that the thread is blocked inside GetBuffer and has not been refused.
  EXPECT_EQ(taken.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  first.Reset();
  ASSERT_EQ(taken.get(), S_OK);
  // The same buffer comes back, so the time and sync point set on it earlier must have been
  // cleared.
  EXPECT_EQ(second->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
  EXPECT_EQ(second->IsSyncPoint(), S_FALSE);
  EXPECT_EQ(m_allocator->Decommit(), S_OK);
}

}  // namespace
