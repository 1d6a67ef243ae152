#pragma once

#include <algorithm>
#include <span>
#include <type_traits>

#include "common/buffer.h"
#include "common/counter.h"
#include "common/result.h"

// A packed array of plain records in a buffer, with a lock beside it. Only RemoveAt takes the lock;
// the user holds it around everything else.
template <class Buffer, class Record>
class CBufferStructArray : public Buffer, public CCounter {
  static_assert(std::is_trivially_copyable_v<Record>);

 public:
  int32_t Count() const { return this->Used() / kRecordSize; }
  std::span<Record> Records() {
    return {reinterpret_cast<Record*>(this->Data()), static_cast<size_t>(Count())};
  }
  Record& operator[](int32_t index) { return Records()[index]; }

  // Both answer DISP_E_BADINDEX for a place that does not exist.
  HRESULT InsertAt(int32_t index, Record record) {
    if (index < 0 || index > Count()) return DISP_E_BADINDEX;
    RETURN_IF_FAILED(this->Append(&record, kRecordSize));
    const std::span<Record> tail = Records().subspan(index);
    std::shift_right(tail.begin(), tail.end(), 1);
    tail.front() = record;
    return S_OK;
  }

  HRESULT RemoveAt(int32_t index) {
    const CCounterLock lock(this, true);
    if (index < 0 || index >= Count()) return DISP_E_BADINDEX;
    const std::span<Record> tail = Records().subspan(index);
    std::shift_left(tail.begin(), tail.end(), 1);
    this->SetUsed(this->Used() - kRecordSize);
    return S_OK;
  }

 private:
  static constexpr int32_t kRecordSize = sizeof(Record);
};
