// The pins of one direction: slots of which a growing number is in use, each filled when its pin is
// first asked for. Pins never move. The array does no locking.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "common/result.h"

template <class Pin>
class PinArray {
 public:
  // The connected pins, for a range-based loop.
  class ConnectedPins {
   public:
    ConnectedPins(const std::unique_ptr<Pin>* slot, const std::unique_ptr<Pin>* end)
        : m_slot(slot), m_end(end) {
      while (m_slot != m_end && !IsConnected(*m_slot)) ++m_slot;
    }

    ConnectedPins begin() const { return *this; }
    ConnectedPins end() const { return {m_end, m_end}; }
    Pin* operator*() const { return m_slot->get(); }
    void operator++() { *this = {m_slot + 1, m_end}; }
    bool operator==(const ConnectedPins&) const = default;

   private:
    const std::unique_ptr<Pin>* m_slot;
    const std::unique_ptr<Pin>* m_end;
  };

  // After a failure no slot is in use.
  HRESULT Init(int count, int maximum) {
    RETURN_IF_FAILED(CatchOutOfMemory([&] { m_slots.resize(std::max({0, count, maximum})); }));
    m_count = std::max(0, count);
    return S_OK;
  }

  int Count() const { return m_count; }
  bool Contains(int index) const { return index >= 0 && index < m_count; }
  std::unique_ptr<Pin>& Slot(int index) { return m_slots[index]; }
  // Null for a slot that is empty or not in use.
  Pin* Existing(int index) const { return Contains(index) ? m_slots[index].get() : nullptr; }
  ConnectedPins Connected() const { return {m_slots.data(), m_slots.data() + m_count}; }

  // Takes one more slot into use when pin `index` is the last one to be connected.
  bool GrowOnConnect(int index) {
    if (m_count == std::ssize(m_slots)) return false;
    for (int other = 0; other < m_count; ++other) {
      if (other != index && !IsConnected(m_slots[other])) return false;
    }
    ++m_count;
    return true;
  }

 private:
  static bool IsConnected(const std::unique_ptr<Pin>& pin) { return pin && pin->IsConnected(); }

  std::vector<std::unique_ptr<Pin>> m_slots;
  int m_count = 0;
};
