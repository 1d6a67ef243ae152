// How many samples the tables of one file's tracks may spell out between them. A sample of a run
// may take no byte of the file, yet each costs the reader memory; allowing no more of them than the
// file has bytes keeps what all the tables take within a fixed multiple of the file's size.
#pragma once

#include <atomic>
#include <cstdint>

// Any thread may draw on it.
class SampleAllowance {
 public:
  // Samples taken from an allowance, which go back to it when the share ends.
  class Share {
   public:
    Share() = default;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() {
      if (m_from) m_from->m_left.fetch_add(m_count);
    }

    // Takes `count` more samples; false, taking none, when fewer are left. A share draws on one
    // allowance only.
    bool Take(SampleAllowance* from, uint64_t count);

   private:
    SampleAllowance* m_from = nullptr;
    uint64_t m_count = 0;
  };

  explicit SampleAllowance(uint64_t samples = 0) : m_left(samples) {}
  SampleAllowance(const SampleAllowance&) = delete;
  SampleAllowance& operator=(const SampleAllowance&) = delete;

  // While no share is taken from it.
  void Reset(uint64_t samples) { m_left = samples; }

 private:
  std::atomic<uint64_t> m_left;
};

inline bool SampleAllowance::Share::Take(SampleAllowance* from, uint64_t count) {
  uint64_t left = from->m_left.load();
  do {
    if (left < count) return false;
  } while (!from->m_left.compare_exchange_weak(left, left - count));
  m_from = from;
  m_count += count;
  return true;
}
