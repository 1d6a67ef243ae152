// A file writer whose file is in memory, or on the disk when it is too large for that. Its one pin
// accepts any type. Samples of a byte stream go where their start time says; all others follow one
// another.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "baseclasses/input_pin.h"
#include "support/test_bytes.h"

struct SinkOptions {
  // IStream on the pin. It works in every state of the filter.
  bool offersStream = true;
  // Otherwise a stopped sink decommits the allocator and answers VFW_E_WRONG_STATE.
  bool takesSamplesWhenStopped = false;
  // Otherwise both answer E_NOTIMPL.
  bool hasSetSizeAndCommit = true;
  // What the file holds each time the sink leaves Stopped.
  Bytes initialContents = {};
  // Where the file is to be; in memory when empty.
  std::string path = {};
  // Called as each sample arrives, with no lock held: the place to block the streaming thread.
  std::function<void()> onSample = {};
};

// Something that the sink was asked to do, whether or not it then failed.
struct SinkCall {
  enum class Kind { Sample, Seek, Read, Write, SetSize, Commit, EndOfStream };

  Kind kind;
  uint64_t position = 0;  // for Seek the new position, for SetSize the new size
  size_t size = 0;

  bool operator==(const SinkCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SinkCall& call);

// Any thread may call. No allocation of the sink's own is ever hit by an AllocationFault.
class TestSink : public CBaseFilter, public IAMFilterMiscFlags {
 public:
  explicit TestSink(SinkOptions options = {});
  ~TestSink() override;

  CBaseInputPin* Input();

  Bytes Contents() const;
  // In order, since the sink last left Stopped. Samples refused for the pin's state are not there.
  std::vector<SinkCall> Calls() const;
  std::vector<SinkCall> Calls(SinkCall::Kind kind) const;
  // All of Calls but the end of stream, which the faults' indexes count.
  std::vector<SinkCall> Operations() const;

  // Faults. An index counts from 0 over the operations.
  void FailOperation(size_t index, HRESULT failure = STG_E_MEDIUMFULL);
  void FailOperationsFrom(size_t index, HRESULT failure = STG_E_MEDIUMFULL);
  // Counts only the stream's reads and writes. That one moves half its bytes and answers S_OK.
  void ShortenOperation(size_t index);
  bool FaultStruck() const;
  // The next time the pin is asked for its stream, it has none.
  void RefuseStreamOnce() { m_refusesStream = true; }

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int index) override { return index == 0 ? Input() : nullptr; }

 private:
  class File;
  class Pin;

  void CompleteWhenRunning();

  const SinkOptions m_options;
  const std::unique_ptr<File> m_file;
  const std::unique_ptr<Pin> m_pin;
  std::atomic<bool> m_completionDue = false;
  std::atomic<bool> m_refusesStream = false;
};
