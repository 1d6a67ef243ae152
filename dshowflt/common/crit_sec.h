// The re-entrant lock and its scoped guard.
#pragma once

#include "platform/platform.h"

// Wraps a Windows critical section, which one thread may enter repeatedly if it leaves as often,
// and ties entering and leaving to a scope through CAutoLock.
class CCritSec {
 public:
  CCritSec() { InitializeCriticalSection(&m_section); }
  ~CCritSec() { DeleteCriticalSection(&m_section); }
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;

  void Lock() { EnterCriticalSection(&m_section); }
  // Answers false at once when another thread is inside; only after true is an Unlock due.
  bool TryLock() { return TryEnterCriticalSection(&m_section); }
  void Unlock() { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

class CAutoLock {
 public:
  explicit CAutoLock(CCritSec* lock) : m_lock(lock) { m_lock->Lock(); }
  ~CAutoLock() { m_lock->Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CCritSec* m_lock;
};
