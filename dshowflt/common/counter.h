// The shared/exclusive lock and its scoped guard.
#pragma once

#include <map>

#include "common/crit_sec.h"
#include "common/unique_handle.h"

// Any number of threads may hold it shared; one holds it exclusive while no other holds it at all.
// Both holds nest, and an exclusive holder may also take it shared. A shared holder that asks for
// it exclusive waits until it is the only holder, so two must never do that at once: see Upgrade.
class CCounter {
 public:
  CCounter();

  // E_OUTOFMEMORY leaves the thread without a hold.
  HRESULT LockShared();
  // S_FALSE when the thread has no hold from LockShared.
  HRESULT UnlockShared();
  void LockExclusive();
  void UnlockExclusive() { m_gate.Unlock(); }

  // Whether another thread holds it shared. Does not wait for an exclusive holder.
  bool HasOtherHolders() const;
  // Forgets every shared hold, as if none had been taken.
  void Detach();

 private:
  friend class CCounterLock;

  // The shared hold of a guard. It lives inside the guard, so taking it cannot fail.
  struct GuardHold {
    DWORD thread = 0;
    GuardHold* next = nullptr;
  };

  void AddHold(GuardHold* hold);
  void RemoveHold(const GuardHold* hold);

  // Passed by every shared acquire and kept by the exclusive holder. Comes before m_holdsLock.
  CCritSec m_gate;
  mutable CCritSec m_holdsLock;
  GuardHold* m_guardHolds = nullptr;
  std::map<DWORD, int> m_depthByThread;
  UniqueHandle m_holdEnded;
};

// Holds a CCounter for a scope, and needs no memory to do so. A null lock makes it do nothing.
class CCounterLock {
 public:
  CCounterLock(CCounter* lock, bool exclusive);
  ~CCounterLock();
  CCounterLock(const CCounterLock&) = delete;
  CCounterLock& operator=(const CCounterLock&) = delete;

  // Gives up the shared hold, then takes the exclusive one: other threads may run in between.
  void Upgrade();

 private:
  CCounter* m_lock;
  bool m_exclusive;
  CCounter::GuardHold m_hold;
};
