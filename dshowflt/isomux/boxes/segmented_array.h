#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "common/result.h"

// An array that grows for as long as a recording lasts without ever needing a large block of
// memory: when a segment is full, or cannot be enlarged, the values go on in a new one. Adding, and
// reaching the values near the end, take constant time. Nothing throws.
template <class T>
class CSegmentedArray {
 public:
  using Segment = std::vector<T>;

  // False, with nothing changed, when memory runs out.
  [[nodiscard]] bool Add(const T& value) {
    if (!MakeRoom(1)) return false;
    m_segments.back().push_back(value);
    ++m_count;
    return true;
  }

  // Makes sure that a few more values can be added. False when memory runs out.
  [[nodiscard]] bool MakeRoom(int32_t count) {
    if (count > INT32_MAX - m_count) return false;
    return MakeRoomInLastSegment(count) || AddSegment(count);
  }

  int32_t GetCount() const { return m_count; }

  // The index must lie below the count.
  T GetAt(int32_t index) const {
    const auto [segment, position] = Locate(index);
    return m_segments[segment][position];
  }

  // Null when the index is out of range; valid until the array next changes.
  T* GetPointer(int32_t index) {
    if (index < 0 || index >= m_count) return nullptr;
    const auto [segment, position] = Locate(index);
    return &m_segments[segment][position];
  }
  T* GetLast() { return GetPointer(m_count - 1); }

  // False when the index is out of range.
  bool RemoveAt(int32_t index) {
    if (!GetPointer(index)) return false;
    const auto [segment, position] = Locate(index);
    m_segments[segment].erase(m_segments[segment].begin() + position);
    --m_count;
    return true;
  }

  // All the values, in order.
  const std::vector<Segment>& GetSegments() const { return m_segments; }

 private:
  static constexpr size_t kSegmentLimit = 0x4000;

  bool MakeRoomInLastSegment(size_t count) {
    if (m_segments.empty()) return false;
    Segment& last = m_segments.back();
    const size_t needed = last.size() + count;
    if (needed <= last.capacity()) return true;
    if (needed > kSegmentLimit) return false;
    const size_t doubled = std::clamp(2 * last.capacity(), needed, kSegmentLimit);
    return SUCCEEDED(CatchOutOfMemory([&] { last.reserve(doubled); }));
  }

  bool AddSegment(size_t capacity) {
    return SUCCEEDED(CatchOutOfMemory([&] {
      Segment segment;
      segment.reserve(capacity);
      m_segments.push_back(std::move(segment));
    }));
  }

  // The segment of a value and its position there.
  std::pair<size_t, int32_t> Locate(int32_t index) const {
    size_t segment = m_segments.size();
    int32_t first = m_count;
    while (first > index) first -= static_cast<int32_t>(m_segments[--segment].size());
    return {segment, index - first};
  }

  std::vector<Segment> m_segments;
  int32_t m_count = 0;
};
