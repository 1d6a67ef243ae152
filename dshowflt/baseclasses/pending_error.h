// An error met while streaming, kept from where it is found to where the streaming call answers.
// The thread that records one takes it again within the same call, so there is no lock.
#pragma once

#include <utility>

#include "common/result.h"

class PendingError {
 public:
  // For an error that came from downstream and is only to be passed back.
  HRESULT RecordForReturn(HRESULT hr) {
    m_toReturn = hr;
    return hr == S_OK ? S_OK : E_ABORTED_BY_DOWNSTREAM_FILTER;
  }

  // For an error that the graph must learn of.
  HRESULT RecordForReport(HRESULT hr) {
    m_toReport = hr;
    return hr == S_OK ? S_OK : E_ABORTED_BY_THIS_FILTER;
  }

  // Clears both records and answers the error, or `otherwise` when there is none. An error to
  // return wins; one to report is given to `report` first.
  template <class Report>
  HRESULT Take(HRESULT otherwise, Report&& report) {
    const PendingError taken = std::exchange(*this, {});
    if (taken.m_toReturn != S_OK) return taken.m_toReturn;
    if (taken.m_toReport == S_OK) return otherwise;
    report(taken.m_toReport);
    return taken.m_toReport;
  }

 private:
  HRESULT m_toReturn = S_OK;
  HRESULT m_toReport = S_OK;
};
