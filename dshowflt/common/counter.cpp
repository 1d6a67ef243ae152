/*
 * Lets many threads hold the lock shared or one hold it exclusive. A shared acquire passes through
 * m_gate, then records its thread under m_holdsLock, in a list of guard holds or a map of depths.
 * An exclusive acquire keeps m_gate, which stops new shared holds from other threads, and waits
 * until theirs have ended. Shared releases take m_holdsLock alone, so they get through while
 * m_gate is held.
 */
#include "common/counter.h"

#include "common/result.h"

namespace {

// One waiter may reset the event before another has seen it, so none relies on the event alone.
constexpr DWORD kRecheckMs = 5;

}  // namespace

CCounter::CCounter() : m_holdEnded(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

HRESULT CCounter::LockShared() {
  const CAutoLock gate(&m_gate);
  const CAutoLock holds(&m_holdsLock);
  return CatchOutOfMemory([this] { ++m_depthByThread[GetCurrentThreadId()]; });
}

HRESULT CCounter::UnlockShared() {
  const CAutoLock holds(&m_holdsLock);
  const auto own = m_depthByThread.find(GetCurrentThreadId());
  if (own == m_depthByThread.end()) return S_FALSE;
  if (--own->second == 0) {
    m_depthByThread.erase(own);
    SetEvent(m_holdEnded.Get());
  }
  return S_OK;
}

void CCounter::LockExclusive() {
  m_gate.Lock();
  while (HasOtherHolders()) {
    // The reset comes before the second look: a hold that ends after the reset sets the event
    // again, and one that ended earlier is missed by the look, which then skips the wait. Once the
    // loop ends, the thread still owns the gate.
    ResetEvent(m_holdEnded.Get());
    m_gate.Unlock();
    if (HasOtherHolders()) WaitForSingleObject(m_holdEnded.Get(), kRecheckMs);
    m_gate.Lock();
  }
}

bool CCounter::HasOtherHolders() const {
  const CAutoLock holds(&m_holdsLock);
  const DWORD self = GetCurrentThreadId();
  for (const GuardHold* hold = m_guardHolds; hold; hold = hold->next) {
    if (hold->thread != self) return true;
  }
  // The thread's own entry does not count: with entries for threads 7 and 9, thread 7 compares 2 >
  // 1; alone it compares 1 > 1.
  return m_depthByThread.size() > m_depthByThread.count(self);
}

void CCounter::Detach() {
  const CAutoLock holds(&m_holdsLock);
  m_guardHolds = nullptr;
  m_depthByThread.clear();
}

void CCounter::AddHold(GuardHold* hold) {
  const CAutoLock gate(&m_gate);
  const CAutoLock holds(&m_holdsLock);
  *hold = {GetCurrentThreadId(), m_guardHolds};
  m_guardHolds = hold;
}

void CCounter::RemoveHold(const GuardHold* hold) {
  const CAutoLock holds(&m_holdsLock);
  GuardHold** link = &m_guardHolds;
  while (*link && *link != hold) link = &(*link)->next;
  // After Detach the hold is no longer listed, so the walk ends at null and nothing is unlinked.
  if (*link) *link = hold->next;
  SetEvent(m_holdEnded.Get());
}

CCounterLock::CCounterLock(CCounter* lock, bool exclusive) : m_lock(lock), m_exclusive(exclusive) {
  if (m_lock) m_exclusive ? m_lock->LockExclusive() : m_lock->AddHold(&m_hold);
}

CCounterLock::~CCounterLock() {
  if (m_lock) m_exclusive ? m_lock->UnlockExclusive() : m_lock->RemoveHold(&m_hold);
}

void CCounterLock::Upgrade() {
  if (!m_lock || m_exclusive) return;
  m_lock->RemoveHold(&m_hold);
  // From here on the destructor has to release the gate, as the guard hold is already unlinked.
  m_exclusive = true;
  m_lock->LockExclusive();
}
